// The classic header on the system's C++ library: the standard streams.
#include <iostream>
using namespace std;
