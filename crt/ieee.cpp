// Linked by the drivers' -vxieee: the program starts with every
// floating-point exception masked, so that overflow, division by zero and
// invalid operations give infinities and NaNs instead of signals.
extern "C" const int _VxMaskedStart = 1;
