/* Parameterised manipulators: setw, setfill, setprecision, setiosflags,
   resetiosflags, setbase, and the templates to make one's own. */
#ifndef _IOMANIP_H_VX
#define _IOMANIP_H_VX
#include <iostream.h>

/* A function to apply to a stream and its argument. */
template <class T> class smanip {
public:
    /* Only stores the function and a copy of the argument; nothing happens to a stream until an
       operator below is applied. In cout << setw(8), the temporary object lives to the end of the
       full expression, long enough for fn(s, 8) to run. */
    smanip(ios &(*f)(ios &, T), T a) : fn(f), arg(a) {}
    ios &(*fn)(ios &, T);
    T arg;
};
/* The result of fn is an ios reference, which doesn't convert back to istream, so the operator
   returns s itself. */
template <class T> inline istream &operator>>(istream &s, const smanip<T> &m) {
    m.fn(s, m.arg);
    return s;
}
template <class T> inline ostream &operator<<(ostream &s, const smanip<T> &m) {
    m.fn(s, m.arg);
    return s;
}

template <class T> class imanip {
public:
    imanip(istream &(*f)(istream &, T), T a) : fn(f), arg(a) {}
    istream &(*fn)(istream &, T);
    T arg;
};
/* Here fn already returns an istream, and its result is passed on, so the next operation in the
   chain acts on whatever stream fn returned. */
template <class T> inline istream &operator>>(istream &s, const imanip<T> &m) { return m.fn(s, m.arg); }

template <class T> class omanip {
public:
    omanip(ostream &(*f)(ostream &, T), T a) : fn(f), arg(a) {}
    ostream &(*fn)(ostream &, T);
    T arg;
};
template <class T> inline ostream &operator<<(ostream &s, const omanip<T> &m) { return m.fn(s, m.arg); }

template <class T> class iomanip {
public:
    iomanip(iostream &(*f)(iostream &, T), T a) : fn(f), arg(a) {}
    iostream &(*fn)(iostream &, T);
    T arg;
};
/* Matches only where the expression has type iostream or a class derived from it, so these
   manipulators can't be applied to a plain istream or ostream. */
template <class T> inline iostream &operator>>(iostream &s, const iomanip<T> &m) { return m.fn(s, m.arg); }
template <class T> inline iostream &operator<<(iostream &s, const iomanip<T> &m) { return m.fn(s, m.arg); }

/* Applicators: sapp<T>(f) makes f(x) a manipulator. */
template <class T> class sapp {
public:
    sapp(ios &(*f)(ios &, T)) : fn(f) {}
    /* With sapp<int> indent(f), the expression s << indent(4) builds an smanip<int> and ends in
       f(s, 4). */
    smanip<T> operator()(T a) const { return smanip<T>(fn, a); }
    ios &(*fn)(ios &, T);
};
template <class T> class iapp {
public:
    iapp(istream &(*f)(istream &, T)) : fn(f) {}
    imanip<T> operator()(T a) const { return imanip<T>(fn, a); }
    istream &(*fn)(istream &, T);
};
template <class T> class oapp {
public:
    oapp(ostream &(*f)(ostream &, T)) : fn(f) {}
    omanip<T> operator()(T a) const { return omanip<T>(fn, a); }
    ostream &(*fn)(ostream &, T);
};
template <class T> class ioapp {
public:
    ioapp(iostream &(*f)(iostream &, T)) : fn(f) {}
    iomanip<T> operator()(T a) const { return iomanip<T>(fn, a); }
    iostream &(*fn)(iostream &, T);
};

/* The older spelling of the same templates. */
#define SMANIP(T) smanip<T>
#define IMANIP(T) imanip<T>
#define OMANIP(T) omanip<T>
#define IOMANIP(T) iomanip<T>
#define SAPP(T) sapp<T>
#define IAPP(T) iapp<T>
#define OAPP(T) oapp<T>
#define IOAPP(T) ioapp<T>
/* Expands to nothing because the templates are instantiated on use, so code that still declares
   its types this way compiles. */
#define IOMANIPdeclare(T)

/* These work on ios, so the same object can be used with both << and >>. */
smanip<int> setw(int n);
smanip<int> setfill(int c);
smanip<int> setprecision(int n);
smanip<int> setbase(int b);
smanip<long> setiosflags(long f);
smanip<long> resetiosflags(long f);

#endif
