// Pulled in by the standard C++ library's headers (the references in their
// configuration header): a program that uses the standard library starts
// with every floating-point exception masked, the IEEE default that
// standard C++ code is written for (std::to_chars and the like compute
// through underflows and inexact steps).  The same word as the drivers'
// -vxieee; a program can still ask for the classic word with _fpreset().
extern "C" const int _VxMaskedStart = 1;
