// g++'s registration of a thread_local object's destructor.  Kept apart
// from the C library's own registration so that a C++ library providing
// its own __cxa_thread_atexit over it links without a clash.
extern "C" int __cxa_thread_atexit_impl(void (*fn)(void *), void *obj, void *dso);

extern "C" int __cxa_thread_atexit(void (*fn)(void *), void *obj, void *dso) {
    return __cxa_thread_atexit_impl(fn, obj, dso);
}
