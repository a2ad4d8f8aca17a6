#include <iomanip>
#include <iostream>
using namespace std;
