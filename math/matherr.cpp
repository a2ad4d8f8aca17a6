// The library's math-error hook: it declines every error, so the math
// functions' default results and errno apply.
extern "C" int _matherr(void *) { return 0; }
