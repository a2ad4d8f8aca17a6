// The system's string streams over char arrays (a deprecated header there).
#undef __DEPRECATED
#include <strstream>
#include <iostream>
using namespace std;
