#include <fstream>
#include <iostream>
using namespace std;
