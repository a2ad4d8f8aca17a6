// The demangler: a table of encoded names with their options, kind, text and
// accessor results; rest positions; kept lists and qualifiers; long names;
// the identifier entry points and their buffer rules; the accessor
// assertions (in a child); and a seeded fuzz run that checks the heap comes
// back to its starting level after every name.
#include "tests/harness/harness.h"
#include "cpplib/demangle_int.h"
#include "memory/heap.h"
#include "host/host.h"
#include <demangle.h>

// Feeds encoded names to the demangler and checks the name object, its text, its accessors and the
// position where reading stopped. Inputs sit in writable buffers, because a long name has its
// suffix cut off in place, and the returned names are heap objects released with erase. The tests
// share process-wide state: the arena, which a parse rewinds and may grow but does not shrink, and
// the heap's free lists, which a census counts. Two censuses can therefore be compared only while
// the arena has the same number of blocks. Calls that are meant to kill the process run in a
// child.
extern "C" void _DemanglerStaticInit(void);
#include <stdlib.h>
#include <string.h>

namespace {

// NONE and END are both -1 but belong to different columns, NONE to kind and END to rest, so they
// never meet in one comparison. A new row must put each in its own column.
const int NONE = -1;   // no result
const int END = -1;    // rest at the end of the input

// One expected parse. Columns that do not apply to the row's kind are left 0 and are not compared,
// because the test calls an accessor only for the kinds that accept it.
struct Row {
    const char *in;
    // Bits that can be combined. In the rows, 1 admits functions and members, 2 classes and 4
    // special names, so "3Foo" reads with 2 and is refused with 1. The later tests add 8 to keep
    // argument lists and 16 to keep qualifier components.
    unsigned long opts;
    int kind;
    const char *text;
    const char *qual;      // qualifier(), or null when it does not apply
    const char *var;       // varName()
    const char *fn;        // functionName()
    int c, s, v;           // isConstant, isStatic, isVolatile (member names)
    // Counted in the string as written in the row. For a long name END still means the full
    // original length, although the caller's buffer has been shortened by then.
    int rest;              // offset of rest, or END
};

// In an argument list T followed by a digit repeats an earlier argument, and N takes a repeat
// count and then an argument number. "g__FiN91" is one int and nine repeats of argument 1, ten in
// all. "g__FicdT3T12_" reads int, char, double and a second double; argument 12 does not exist, so
// reading stops at offset 9 and the four arguments read so far are kept.
const Row kRows[] = {
    // functions
    {"f__Fi", 1, Function, "f(int)", 0, 0, "f", 0, 0, 0, END},
    {"f__Fv", 1, Function, "f()", 0, 0, "f", 0, 0, 0, END},
    {"f__F", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"g__FiT1", 1, Function, "g(int,int)", 0, 0, "g", 0, 0, 0, END},
    {"g__FPcN21", 1, Function, "g(char*,char*,char*)", 0, 0, "g", 0, 0, 0, END},
    {"g__FiN91", 1, Function, "g(int,int,int,int,int,int,int,int,int,int)", 0, 0, "g", 0, 0, 0, END},
    {"g__FicdT3T12_", 1, Function, "g(int,char,double,double)", 0, 0, "g", 0, 0, 0, 9},   // T12_ past the list ends it
    {"g__FicdN2T1", 1, Function, "g(int,char,double)", 0, 0, "g", 0, 0, 0, 7},   // N2 needs a digit 1-9 then a number
    {"g__FiT0", 1, Function, "g(int)", 0, 0, "g", 0, 0, 0, 5},
    {"f__FiPFc_v", 1, Function, "f(int,void(*)(char))", 0, 0, "f", 0, 0, 0, END},
    {"f__FPFc_vT1", 1, Function, "f(void(*)(char),void(*)(char))", 0, 0, "f", 0, 0, 0, END},
    {"f__FPFc_i", 1, Function, "f(int(*)(char))", 0, 0, "f", 0, 0, 0, END},
    {"f__FPCc", 1, Function, "f(const char*)", 0, 0, "f", 0, 0, 0, END},
    {"f__FCPc", 1, Function, "f(char* const)", 0, 0, "f", 0, 0, 0, END},
    {"f__FCPCc", 1, Function, "f(const char* const)", 0, 0, "f", 0, 0, 0, END},
    {"f__FRC3Foo", 1, Function, "f(const Foo&)", 0, 0, "f", 0, 0, 0, END},
    {"f__FPA10_i", 1, Function, "f(int(*)[10])", 0, 0, "f", 0, 0, 0, END},
    {"f__FPA_c", 1, Function, "f(char(*)[])", 0, 0, "f", 0, 0, 0, END},
    {"f__FPA01_c", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__FM3Fooi", 1, Function, "f(int Foo::*)", 0, 0, "f", 0, 0, 0, END},
    {"f__FM3FooFi_v", 1, Function, "f(void(Foo::*)(int))", 0, 0, "f", 0, 0, 0, END},
    // a pointer to a const or volatile member function keeps the marks
    {"f__FM3FooCFi_v", 1, Function, "f(void(Foo::*)(int) const)", 0, 0, "f", 0, 0, 0, END},
    {"f__FM3FooVFi_v", 1, Function, "f(void(Foo::*)(int) volatile)", 0, 0, "f", 0, 0, 0, END},
    {"f__FM3FooCVFi_v", 1, Function, "f(void(Foo::*)(int) const volatile)", 0, 0, "f", 0, 0, 0, END},
    {"f__FM3FooVCFi_v", 1, Function, "f(void(Foo::*)(int) const volatile)", 0, 0, "f", 0, 0, 0, END},
    {"f__FPM3FooCFi_v", 1, Function, "f(void(Foo::**)(int) const)", 0, 0, "f", 0, 0, 0, END},
    {"f__FM3FooCFi_vM3FooFi_v", 1, Function, "f(void(Foo::*)(int) const,void(Foo::*)(int))", 0, 0, "f", 0, 0, 0, END},
    {"g__3BarFM3FooCFPFc_i_v", 1, MemberFunction, "Bar::g(void(Foo::*)(int(*)(char)) const)", "Bar", 0, "g", 0, 0, 0, END},
    {"x__3BarXTM3FooCFi_v_", 1, MemberVar, "Bar<void(Foo::*)(int) const>::x", "Bar<void(Foo::*)(int) const>", "x", 0, 0, 0, 0, END},
    {"f__FMP3Fooi", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__FPOc", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},        // the mark belongs on the pointer
    {"f__FOPc", 1, Function, "f(char* _Seg16)", 0, 0, "f", 0, 0, 0, END},
    {"f__FOc", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__FScUsUlSUi", 1, Function, "f(signed char,unsigned short,unsigned long,signed int)", 0, 0, "f", 0, 0, 0, END},
    {"f__FUd", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__FUPc", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__FCCi", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},        // a modifier twice
    {"f__FCA5_i", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},      // a const array
    {"f__FVv", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__FCv", 1, Function, "f(const void)", 0, 0, "f", 0, 0, 0, END},
    {"f__FRv", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__FPCv", 1, Function, "f(const void*)", 0, 0, "f", 0, 0, 0, END},
    {"f__FPce", 1, Function, "f(char*,...)", 0, 0, "f", 0, 0, 0, END},
    {"f__Fe", 1, Function, "f(...)", 0, 0, "f", 0, 0, 0, END},
    {"f__FeT1", 1, Function, "f(...)", 0, 0, "f", 0, 0, 0, 5},   // nothing after the ellipsis
    {"f__FPe", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__Fiv", 1, Function, "f(int)", 0, 0, "f", 0, 0, 0, 5},   // a later void is not read
    {"f__Fwrfdls", 1, Function, "f(wchar_t,long double,float,double,long,short)", 0, 0, "f", 0, 0, 0, END},
    {"f__FPFPFv_i_v", 1, Function, "f(void(*)(int(*)()))", 0, 0, "f", 0, 0, 0, END},
    {"f__FPFv_e", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},      // a function returning the ellipsis
    {"f__FPF_v", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},       // a function type with an empty list
    {"f__FCFv_i", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},      // const function outside a member pointer
    {"f__FM3FooCFv_i", 1, Function, "f(int(Foo::*)() const)", 0, 0, "f", 0, 0, 0, END},
    {"f__Fi_garbage", 1, Function, "f(int)", 0, 0, "f", 0, 0, 0, 5},
    {"___Fi", 1, Function, "_(int)", 0, 0, "_", 0, 0, 0, END},
    {"__tf3abcf__Fi", 1, Function, "f(int)", 0, 0, "f", 0, 0, 0, END},
    {"__tf9abcf__Fi", 1, Function, "__tf9abcf(int)", 0, 0, "__tf9abcf", 0, 0, 0, END},   // too few characters: kept
    // operators and conversions
    {"__pl__Fii", 1, Function, "operator+(int,int)", 0, 0, "operator+", 0, 0, 0, END},
    {"__nw__FUi", 1, Function, "operator new(unsigned int)", 0, 0, "operator new", 0, 0, 0, END},
    {"__dl__FPv", 1, Function, "operator delete(void*)", 0, 0, "operator delete", 0, 0, 0, END},
    {"__apl__Fi", 1, Function, "operator+=(int)", 0, 0, "operator+=", 0, 0, 0, END},
    {"__ap__Fi", 1, Function, "operator+=(int)", 0, 0, "operator+=", 0, 0, 0, END},   // first code starting "ap"
    {"__rm__Fi", 1, Function, "operator->*(int)", 0, 0, "operator->*", 0, 0, 0, END},
    {"__mlx__Fi", 1, Function, "__mlx(int)", 0, 0, "__mlx", 0, 0, 0, END},   // two-letter codes only match two
    {"__zz__Fi", 1, Function, "__zz(int)", 0, 0, "__zz", 0, 0, 0, END},
    {"__ct__Fv", 1, Function, "__ct()", 0, 0, "__ct", 0, 0, 0, END},
    {"__opPc__Fv", 1, Function, "operator char*()", 0, 0, "operator char*", 0, 0, 0, END},
    {"__opPc__3FooCFv", 1, MemberFunction, "Foo::operator char*() const", "Foo", 0, "operator char*", 1, 0, 0, END},
    {"__ope__Fv", 1, Function, "__ope()", 0, 0, "__ope", 0, 0, 0, END},
    {"__as__3FooFRC3Foo", 1, MemberFunction, "Foo::operator=(const Foo&)", "Foo", 0, "operator=", 0, 0, 0, END},
    {"__vc__3FooFi", 1, MemberFunction, "Foo::operator[](int)", "Foo", 0, "operator[]", 0, 0, 0, END},
    // members
    {"x__3Foo", 1, MemberVar, "Foo::x", "Foo", "x", 0, 0, 0, 0, END},
    {"x__3FooS", 1, MemberVar, "static Foo::x", "Foo", "x", 0, 0, 1, 0, END},
    {"x__3FooCSV", 1, MemberVar, "static const volatile Foo::x", "Foo", "x", 0, 1, 1, 1, END},
    {"x__3FooVC", 1, MemberVar, "volatile Foo::x", "Foo", "x", 0, 0, 0, 1, 8},   // the letters in order only
    {"x__3FooF", 1, MemberVar, "Foo::x", "Foo", "x", 0, 0, 0, 0, 7},
    {"x__3Foo3Bar", 1, MemberVar, "Foo::x", "Foo", "x", 0, 0, 0, 0, 7},
    {"x__5Foo", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},       // a length past the end
    {"x__4294967299abc", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},   // a length past 32 bits
    {"x__Q999999999_3Foo", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"x__Q2_3Foo3Bar", 1, MemberVar, "Foo::Bar::x", "Foo::Bar", "x", 0, 0, 0, 0, END},
    {"x__Q3_3Foo3Bar", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"x__L1A_3Foo", 1, MemberVar, "Foo::x", "Foo", "x", 0, 0, 0, 0, END},
    {"x__L_3Foo", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"a__b__3Foo", 1, MemberVar, "Foo::a__b", "Foo", "a__b", 0, 0, 0, 0, END},   // the first pair that reads
    {"___3FooFv", 1, MemberFunction, "Foo::_()", "Foo", 0, "_", 0, 0, 0, END},
    {"__ct__3FooFRC3Foo", 1, MemberFunction, "Foo::Foo(const Foo&)", "Foo", 0, "Foo", 0, 0, 0, END},
    {"__dt__3FooFv", 1, MemberFunction, "Foo::~Foo()", "Foo", 0, "~Foo", 0, 0, 0, END},
    {"f__3FooCVFv", 1, MemberFunction, "Foo::f() const volatile", "Foo", 0, "f", 1, 0, 1, END},
    {"f__3FooSFi", 1, MemberFunction, "Foo::f(int)", "Foo", 0, "f", 0, 1, 0, END},
    {"__ct__Q2_5Outer5InnerFv", 1, MemberFunction, "Outer::Inner::Inner()", "Outer::Inner", 0, "Inner", 0, 0, 0, END},
    // templates
    {"x__3FooXTiT3BarXTi__", 1, MemberVar, "Foo<int,Bar<int> >::x", "Foo<int,Bar<int> >", "x", 0, 0, 0, 0, END},
    {"__ct__3FooXTiT3BarXTi__Fv", 1, MemberFunction, "Foo<int,Bar<int> >::Foo()", "Foo<int,Bar<int> >", 0, "Foo", 0, 0, 0, END},
    {"x__3FooXSMSN5SP7U9_", 1, MemberVar, "Foo<-2147483648,-5,7,9>::x", "Foo<-2147483648,-5,7,9>", "x", 0, 0, 0, 0, END},
    {"x__3FooXA5f__Fi_", 1, MemberVar, "Foo<&f(int)>::x", "Foo<&f(int)>", "x", 0, 0, 0, 0, END},
    {"x__3FooXA3abc_", 1, MemberVar, "Foo<&abc>::x", "Foo<&abc>", "x", 0, 0, 0, 0, END},
    {"x__3FooXA6f__Fiv_", 1, MemberVar, "Foo::x", "Foo", "x", 0, 0, 0, 0, 7},   // the name leaves a character
    {"x__3FooXTi", 1, MemberVar, "Foo::x", "Foo", "x", 0, 0, 0, 0, 7},      // a list that never closes
    {"x__3FooX_", 1, MemberVar, "Foo::x", "Foo", "x", 0, 0, 0, 0, 7},
    {"x__3FooXTPCc_", 1, MemberVar, "Foo<const char*>::x", "Foo<const char*>", "x", 0, 0, 0, 0, END},
    {"x__3FooXSN_", 1, MemberVar, "Foo::x", "Foo", "x", 0, 0, 0, 0, 7},
    // classes
    {"Q2_3Foo3Bar", 2, Class, "Foo::Bar", "Foo::Bar", 0, 0, 0, 0, 0, END},
    {"3Foo", 2, Class, "Foo", "Foo", 0, 0, 0, 0, 0, END},
    {"3Foo", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"f__Fi", 2, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"3FooXTi_rest", 2, Class, "Foo<int>", "Foo<int>", 0, 0, 0, 0, 0, 8},
    // special names
    {"__vft3Foo", 4, Special, "Foo::virtual-fn-table-ptr", 0, 0, 0, 0, 0, 0, END},
    {"__vft3Foo", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"__vft12FunctionName4Name", 4, Special, "{FunctionName}Name::virtual-fn-table-ptr", 0, 0, 0, 0, 0, 0, END},
    {"__vft3Foo3Bar_3Baz4Quux", 4, Special, "{Foo}Bar[Baz][Quux]::cons-virtual-fn-table-ptr", 0, 0, 0, 0, 0, 0, END},
    {"__vft3Foo_3Baz!", 4, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"__vft3Foo!", 4, Special, "Foo::virtual-fn-table-ptr", 0, 0, 0, 0, 0, 0, 9},
    {"__vft", 4, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"__vtt3Foo", 4, Special, "Foo::virtual-fn-table-ptr-table", 0, 0, 0, 0, 0, 0, END},
    {"__vbaseL12_3Foo", 4, Special, "Foo(12)::virtual-base-instance", 0, 0, 0, 0, 0, 0, END},
    {"__base3Foo", 4, Special, "Foo::base-instance", 0, 0, 0, 0, 0, 0, END},
    {"__vbp3Foo", 4, Special, "Foo::virtual-base-ptr", 0, 0, 0, 0, 0, 0, END},
    {"__vbpcf3Foo3Bar", 4, Special, "Foo::base-conversion-fn::Bar", 0, 0, 0, 0, 0, 0, END},
    {"__vbpcf3Foo", 4, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"__sinit_main_c", 4, Special, "static-initialization-fn", 0, 0, 0, 0, 0, 0, END},
    {"__sinit", 4, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"__sterm_x", 4, Special, "static-termination-fn", 0, 0, 0, 0, 0, 0, END},
    {"__temp12x", 4, Special, "temp-12", 0, 0, 0, 0, 0, 0, 8},
    {"__temp", 4, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"__copy7", 4, Special, "copy-region-7", 0, 0, 0, 0, 0, 0, END},
    // long names: the caller's string loses its suffix
    {"abcdefgh__Fi__123", 1, Long, "abcdefgh([long name])", 0, 0, 0, 0, 0, 0, END},
    {"f__3FooFi__123", 1, Long, "Foo::f([long name])", 0, 0, 0, 0, 0, 0, END},
    {"x__3Foobar__123", 1, Long, "[long name]::x", 0, 0, 0, 0, 0, 0, END},
    {"Q2_3Foo3Bar__123", 2, Long, "Foo::Bar[long name]", 0, 0, 0, 0, 0, 0, END},
    {"__vft3Foo__456", 4, Long, "Foo::virtual-fn-table-ptr[long name]", 0, 0, 0, 0, 0, 0, END},
    {"abcdefghij__123", 1, Long, "abcdefghij[longname]", 0, 0, 0, 0, 0, 0, END},
    {"ab__cdefgh__123", 1, Long, "ab[longname]", 0, 0, 0, 0, 0, 0, END},
    {"__abcdefgh__123", 1, Long, "[longname]", 0, 0, 0, 0, 0, 0, END},
    {"abcdefgh__123__456", 1, Long, "abcdefgh[longname]", 0, 0, 0, 0, 0, 0, END},
    {"abcd__123", 1, NONE, 0, 0, 0, 0, 0, 0, 0, END},     // 9 characters: not a long name
    // the library's own names
    {"__ct__7istreamFP9streambuf", 1, MemberFunction, "istream::istream(streambuf*)", "istream", 0, "istream", 0, 0, 0, END},
    {"getline__7istreamFPUcic", 1, MemberFunction, "istream::getline(unsigned char*,int,char)", "istream", 0, "getline", 0, 0, 0, END},
    {"ignore__7istreamFiT1", 1, MemberFunction, "istream::ignore(int,int)", "istream", 0, "ignore", 0, 0, 0, END},
    {"__vft9Qualifier", 4, Special, "Qualifier::virtual-fn-table-ptr", 0, 0, 0, 0, 0, 0, END},
    {"__vft13MemberVarName4Name", 4, Special, "{MemberVarName}Name::virtual-fn-table-ptr", 0, 0, 0, 0, 0, 0, END},
    {"__vft18MemberFunctionName4Name", 4, Special, "{MemberFunctionName}Name::virtual-fn-table-ptr", 0, 0, 0, 0, 0, 0, END},
    {"__ct__9ClassNameFP9Qualifier", 1, MemberFunction, "ClassName::ClassName(Qualifier*)", "ClassName", 0, "ClassName", 0, 0, 0, END},
    {"__ct__12FunctionNameFPcUlP8TypeListUc", 1, MemberFunction,
     "FunctionName::FunctionName(char*,unsigned long,TypeList*,unsigned char)", "FunctionName", 0, "FunctionName", 0, 0, 0, END},
    {"__ct__18MemberFunctionNameFPcUlP9QualifierP8TypeListUcN35", 1, MemberFunction,
     "MemberFunctionName::MemberFunctionName(char*,unsigned long,Qualifier*,TypeList*,unsigned char,unsigned char,unsigned char,unsigned char)",
     "MemberFunctionName", 0, "MemberFunctionName", 0, 0, 0, END},
    {"__ct__13MemberVarNameFPcUlP9QualifierUcN24", 1, MemberFunction,
     "MemberVarName::MemberVarName(char*,unsigned long,Qualifier*,unsigned char,unsigned char,unsigned char)",
     "MemberVarName", 0, "MemberVarName", 0, 0, 0, END},
    {"__dt__13MemberVarNameFv", 1, MemberFunction, "MemberVarName::~MemberVarName()", "MemberVarName", 0, "~MemberVarName", 0, 0, 0, END},
    {"Text__9QualifierFv", 1, MemberFunction, "Qualifier::Text()", "Qualifier", 0, "Text", 0, 0, 0, END},
    {"__dt__9QualifierFv", 1, MemberFunction, "Qualifier::~Qualifier()", "Qualifier", 0, "~Qualifier", 0, 0, 0, END},
    {"Demangle__FPcRPcUl", 1, Function, "Demangle(char*,char*&,unsigned long)", 0, 0, "Demangle", 0, 0, 0, END},
    // C names of the compiler support are no encoding
    {"__vec__new", 7, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"__vec__debug__delete", 7, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"main", 7, NONE, 0, 0, 0, 0, 0, 0, 0, END},
    {"", 7, NONE, 0, 0, 0, 0, 0, 0, 0, END},
};


// Runs each row through demangle on a fresh copy. A row must be shorter than 128 characters to fit
// the copy, and adding one needs no other change, since the loop takes its bound from the size of
// the array.
TEST(table_of_names) {
    for (unsigned i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        const Row &r = kRows[i];
        CASE(r.in, (long)i);
        char buf[128];
        // The copy is needed because demangle may write a terminator into its input when it cuts a
        // long name, and the row's literal must not be written to.
        strcpy(buf, r.in);
        char *rest = nullptr;
        Name *n = demangle(buf, &rest, r.opts);
        if (r.kind == NONE) {
            EXPECT_TRUE(n == nullptr);
            if (n) vxh::OutStr(text(n)), vxh::Out("\n");
            // A refused name leaves rest at the terminator and not at the place where reading
            // failed, so the row's own rest value is not looked at here.
            EXPECT_TRUE(rest == buf + strlen(buf));
            // The name is normally null here, which erase accepts. If a name came back against
            // expectation, this still releases it before the next row.
            erase(n);
            continue;
        }
        // The checks below cast or query the name, so a row that fails to parse is reported once
        // and skipped.
        if (!EXPECT_TRUE(n != nullptr)) continue;
        EXPECT_EQ((int)kind(n), r.kind);
        EXPECT_STREQ(text(n), r.text);
        // The length comes from r.in and not from buf: after "abcdefgh__Fi__123" buf holds 12
        // characters while rest stands at offset 17.
        EXPECT_EQ((long)(rest - buf), r.rest == END ? (long)strlen(r.in) : (long)r.rest);
        // The accessors assert on the kind and end the process on a wrong one, as the child tests
        // below show. These conditions must therefore list just the kinds that each accessor
        // accepts.
        if (r.kind == MemberVar || r.kind == MemberFunction || r.kind == Class) EXPECT_STREQ(qualifier(n), r.qual);
        if (r.kind == MemberVar) EXPECT_STREQ(varName(n), r.var);
        if (r.kind == Function || r.kind == MemberFunction) EXPECT_STREQ(functionName(n), r.fn);
        if (r.kind == MemberVar || r.kind == MemberFunction) {
            EXPECT_EQ((int)isConstant(n), r.c);
            EXPECT_EQ((int)isStatic(n), r.s);
            EXPECT_EQ((int)isVolatile(n), r.v);
        }
        erase(n);
    }
    CASE(nullptr, -1);
}

// A long name is demangled without its suffix, which is cut off the caller's
// string; the long name keeps the kind it stands for.
TEST(long_names_shorten_the_string_and_keep_the_kind) {
    // The input has 17 characters. Cutting the five of "__123" leaves 12, and rest points at the
    // old end, buf + 17, beyond the new terminator.
    char buf[] = "abcdefgh__Fi__123";
    char *rest;
    Name *n = Demangle(buf, rest, 1);
    EXPECT_TRUE(n != nullptr);
    EXPECT_EQ(strlen(buf), 12u);
    EXPECT_TRUE(rest == buf + 17);
    // The object's kind is Long, so RealKind is what tells that "abcdefgh__Fi" was read as a
    // function underneath.
    EXPECT_EQ((int)static_cast<LongName *>(n)->RealKind(), (int)Function);
    erase(n);
    // "abcdefghij" without its suffix is no encoding, so there is no inner name and RealKind gives
    // 0, the value that kind also gives for a null name.
    char raw[] = "abcdefghij__123";
    n = Demangle(raw, rest, 1);
    EXPECT_EQ((int)static_cast<LongName *>(n)->RealKind(), 0);
    erase(n);
    // without any option a long name is still one
    char none[] = "abcdefghij__123";
    // Option 0 admits none of the other kinds, yet the suffix alone is enough to produce a Long
    // name.
    n = Demangle(none, rest, 0);
    EXPECT_EQ((int)kind(n), (int)Long);
    erase(n);
}

// Null is a valid argument throughout: no name comes back, the accessors answer null or 0, and
// erase does nothing that the test could trip over.
TEST(null_and_empty_inputs) {
    // A start value that is neither null nor a real position, so that the check below proves
    // Demangle stored null itself.
    char *rest = (char *)1;
    EXPECT_TRUE(Demangle(nullptr, rest, 7) == nullptr);
    EXPECT_TRUE(rest == nullptr);
    // The pointer form also accepts a null address for rest, for callers that do not want the
    // position.
    EXPECT_TRUE(demangle(nullptr, nullptr, 7) == nullptr);
    EXPECT_TRUE(text(nullptr) == nullptr);
    EXPECT_EQ((int)kind(nullptr), 0);
    EXPECT_TRUE(qualifier(nullptr) == nullptr);
    EXPECT_TRUE(varName(nullptr) == nullptr);
    EXPECT_TRUE(functionName(nullptr) == nullptr);
    EXPECT_EQ((int)isConstant(nullptr), 0);
    erase(nullptr);
}

// Kept argument lists own their texts (one per argument, repeats expanded);
// otherwise the list belongs to the parse.  Kept qualifiers own their
// components.
TEST(kept_lists_and_qualifiers) {
    char a[] = "g__FPcN21";
    char *rest;
    // Bit 8 asks for a list that the name owns. N21 means two repeats of argument 1, so the single
    // encoded char* becomes three separate texts.
    Name *n = Demangle(a, rest, 1 | 8);
    FunctionName *f = static_cast<FunctionName *>(n);
    EXPECT_EQ((int)f->mOwnsArgs, 1);
    EXPECT_EQ((int)f->mArgs->mTemporary, 0);
    EXPECT_EQ(f->mArgs->mCount, 3ul);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(f->mArgs->mArgTexts[i], "char*");
    EXPECT_STREQ(f->mArgs->Text(), "char*,char*,char*");
    erase(n);

    char b[] = "g__FPcN21";
    n = Demangle(b, rest, 1);
    f = static_cast<FunctionName *>(n);
    // Without bit 8 the list is marked temporary and the name does not own it. The erase below
    // must leave it alone, because destroying a temporary list trips the "!temporary" assertion
    // that the child tests provoke.
    EXPECT_EQ((int)f->mOwnsArgs, 0);
    EXPECT_EQ((int)f->mArgs->mTemporary, 1);
    erase(n);

    char v[] = "f__Fv";
    n = Demangle(v, rest, 1 | 8);
    f = static_cast<FunctionName *>(n);
    // A void list is stored as one argument with the text "void", although the function's own text
    // prints empty brackets. Code that counts arguments has to allow for this.
    EXPECT_EQ(f->mArgs->mCount, 1ul);
    EXPECT_STREQ(f->mArgs->mArgTexts[0], "void");
    erase(n);

    // the marks of a member function pointed to are in each argument's text
    char m[] = "f__FM3FooCVFi_vM3FooFi_v";
    n = Demangle(m, rest, 1 | 8);
    f = static_cast<FunctionName *>(n);
    EXPECT_EQ(f->mArgs->mCount, 2ul);
    EXPECT_STREQ(f->mArgs->mArgTexts[0], "void(Foo::*)(int) const volatile");
    EXPECT_STREQ(f->mArgs->mArgTexts[1], "void(Foo::*)(int)");
    EXPECT_STREQ(functionName(n), "f");
    erase(n);

    // The "__rPc" between F and the argument v is read as a return type. It sets mReturnType but
    // is left out of the text, which stays "Foo::f()".
    char r[] = "f__3FooF__rPcv";
    n = Demangle(r, rest, 1 | 8);
    EXPECT_STREQ(text(n), "Foo::f()");
    EXPECT_EQ((int)static_cast<MemberFunctionName *>(n)->mReturnType, 1);
    erase(n);

    char q[] = "x__Q2_3FooXTi_3Bar";
    // Bit 16 keeps one component for each level of the Q2 qualifier. In a component, name is the
    // bare class name and text includes the template arguments, so the first level has "Foo" and
    // "Foo<int>".
    n = Demangle(q, rest, 1 | 16);
    Qualifier *qq = static_cast<MemberVarName *>(n)->mQualifier;
    EXPECT_EQ((int)qq->mOwnsComponents, 1);
    EXPECT_EQ(qq->mCount, 2ul);
    EXPECT_STREQ(qq->mComponents[0].name, "Foo");
    EXPECT_STREQ(qq->mComponents[0].text, "Foo<int>");
    EXPECT_STREQ(qq->mComponents[1].text, "Bar");
    EXPECT_STREQ(qq->Text(), "Foo<int>::Bar");
    erase(n);
    // the texts of a kept name outlive later calls
    char k1[] = "x__Q2_3FooXTi_3Bar", k2[] = "g__FPcN21";
    Name *keep = Demangle(k1, rest, 1 | 16);
    // This second call rewinds the arena and writes over what the first parse built there. The
    // checks on keep must come after it, or they would pass even if the kept texts still lay in
    // the arena.
    Name *other = Demangle(k2, rest, 1);
    EXPECT_STREQ(static_cast<MemberVarName *>(keep)->mQualifier->mComponents[0].text, "Foo<int>");
    EXPECT_STREQ(text(keep), "Foo<int>::Bar::x");
    erase(other);
    erase(keep);
}

// The exported constructors build the same texts as the parse.
TEST(constructors_of_the_interface) {
    // The component array and its strings come from malloc and strdup because the qualifier is
    // told to own them, so their memory must be of a kind that it can free. Literals would not do
    // here.
    QualifierComponent *c = (QualifierComponent *)malloc(sizeof(QualifierComponent));
    c->name = strdup("Foo");
    c->text = strdup("Foo<int>");
    Qualifier *q = new Qualifier(1, c, strdup("Foo<int>"), 1);
    char nm[] = "__ct";
    // "__ct" is replaced by the last component's bare name, so the text ends in Foo() and not
    // Foo<int>(). A null argument list prints as empty brackets, and the first of the four flags
    // is what adds " const".
    MemberFunctionName *m = new MemberFunctionName(nm, 4, q, nullptr, 1, 0, 0, 0);
    EXPECT_STREQ(m->Text(), "Foo<int>::Foo() const");
    erase(m);
    char v[] = "count";
    Qualifier *q2 = new Qualifier(0, nullptr, strdup("Bar"), 0);
    // The second argument is the length of the name, and 0 takes the whole string, here "count".
    // The three flags stand in the order constant, static, volatile, so 0, 1, 0 gives the "static"
    // prefix.
    MemberVarName *mv = new MemberVarName(v, 0, q2, 0, 1, 0);
    EXPECT_STREQ(mv->Text(), "static Bar::count");
    erase(mv);
    char op[] = "__opRC3Foo";
    // 10 is the length of "__opRC3Foo". The constructor decodes the conversion type itself,
    // reading RC3Foo as const Foo&, and does not need a parse before it.
    FunctionName *fn = new FunctionName(op, 10, nullptr, 0);
    EXPECT_STREQ(fn->Text(), "operator const Foo&()");
    erase(fn);
}

// Free blocks per order once the heap is merged and its wholly free roots
// are given back: the same census means the same blocks are in use.
struct Census { unsigned long free[HEAP_ORDERS]; };

// Counts the free blocks of each order by walking the heap's own lists. Nothing may allocate or
// free between _heapmin and the end of the walk, or the counts would mix two states of the heap.
void TakeCensus(Census *c) {
    // Without this step blocks that have been freed but not merged would be counted under smaller
    // orders, and two equal states of use could give different censuses.
    _heapmin();
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) {
        unsigned long n = 0;
        // In a free block size_or_next holds the link to the next free block, which is why it is
        // cast to a header pointer here.
        for (_HeapBlockHeader *h = _HeapFreeList[k]; h; h = (_HeapBlockHeader *)h->size_or_next) ++n;
        c->free[k] = n;
    }
}

// A byte comparison is exact because Census is a single array of unsigned long and has no padding.
bool SameCensus(const Census &a, const Census &b) { return memcmp(&a, &b, sizeof a) == 0; }

// Declared as arrays so that the bare name gives the table's address. The names with two parts are
// the tables for the Name base within each class, while Qualifier has a table of its own.
extern "C" void *__vft9Qualifier[], *__vft12FunctionName4Name[], *__vft13MemberVarName4Name[],
    *__vft18MemberFunctionName4Name[];

// The exported tables are the ones the objects point at.
TEST(exported_virtual_tables) {
    char f[] = "f__Fi", m[] = "x__3Foo", mf[] = "f__3FooFv";
    char *rest;
    Name *a = Demangle(f, rest, 1);
    // Reads the first word of the object, where the compiler places the virtual table pointer. The
    // check depends on that layout and on the pointer addressing the start of the exported symbol.
    EXPECT_TRUE(*(void **)a == (void *)__vft12FunctionName4Name);
    erase(a);
    a = Demangle(m, rest, 1);
    EXPECT_TRUE(*(void **)a == (void *)__vft13MemberVarName4Name);
    EXPECT_TRUE(*(void **)static_cast<MemberVarName *>(a)->mQualifier == (void *)__vft9Qualifier);
    erase(a);
    a = Demangle(mf, rest, 1);
    EXPECT_TRUE(*(void **)a == (void *)__vft18MemberFunctionName4Name);
    erase(a);
}

// The arena: a first block of 256 bytes, a block of twice a request that
// does not fit, every call starting again at the first block, nothing given
// back; the static-initialisation record makes the next call start afresh.
TEST(arena_growth_and_rewind) {
    char small[] = "f__Fi";
    char *rest;
    // A parse must have run before the arena is inspected, since its first block is set up by a
    // call and not in advance.
    erase(Demangle(small, rest, 1));
    _ArenaBlock *first = _DemangleArena.first;
    EXPECT_EQ(first->size, 256ul);
    static char big[1200];
    // Builds a member of a class whose name is 600 characters long: six characters of prefix, then
    // 600 letters, with the terminator at index 606. Such a name cannot fit the first block of 256
    // bytes.
    strcpy(big, "x__600");
    for (int i = 0; i < 600; ++i) big[6 + i] = 'a';
    big[606] = 0;
    erase(Demangle(big, rest, 1));
    _ArenaBlock *grown = first->next;
    EXPECT_TRUE(grown != nullptr);
    // A block of twice the request must hold at least 2 x 600 = 1200 bytes.
    if (grown) EXPECT_TRUE(grown->size >= 1200ul);
    // A short name after the long one shows the rewind: cur is back at the first block, and the
    // grown block stays linked behind it for reuse.
    erase(Demangle(small, rest, 1));
    EXPECT_TRUE(_DemangleArena.first == first && _DemangleArena.cur == first);
    EXPECT_TRUE(first->next == grown);

    _DemanglerStaticInit();
    EXPECT_EQ((int)_DemangleArena.ready, 0);
    erase(Demangle(small, rest, 1));
    // The old chain must still be allocated when this is checked. If it were freed earlier, the
    // heap could hand out the same address again and the comparison would prove nothing.
    EXPECT_TRUE(_DemangleArena.first != first);
    EXPECT_EQ(_DemangleArena.first->size, 256ul);
    // The static initialisation dropped the arena's only reference to the old chain, so it is
    // freed from the saved pointer. The next link is read before each block is released.
    for (_ArenaBlock *b = first, *n; b; b = n) {   // the old chain is the test's to free
        n = b->next;
        free(b);
    }
}

// ---- identifier entry points ---------------------------------------------------

TEST(demangle_id_buffer_rules) {
    Census before, after;
    TakeCensus(&before);
    // The literal is split after the count because a hex escape takes in all hex digits that
    // follow it, and the f of the name would otherwise become part of the number.
    const unsigned char name[] = "\x05" "f__Fixyz";   // the count takes 5 characters
    char buf[16];
    memset(buf, '#', sizeof buf);
    // "f(int)" has six characters, so 7 is the smallest size that works; the call with 6 below
    // tests the other side of that limit.
    EXPECT_EQ(DemangleID32(name, buf, 7), 1);
    EXPECT_STREQ(buf, "f(int)");
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(DemangleID32(name, buf, 6), 0);   // no room for the terminator
    EXPECT_EQ(buf[0], '#');
    const unsigned char bad[] = "\x04" "f__F";
    EXPECT_EQ(DemangleID32(bad, buf, 16), 0);
    EXPECT_EQ(buf[0], '#');
    const unsigned char special[] = "\x09" "__vft3Foo";
    EXPECT_EQ(DemangleID32(special, buf, 16), 0);   // 25 characters
    char big[64];
    EXPECT_EQ(DemangleID32(special, big, 64), 1);
    EXPECT_STREQ(big, "Foo::virtual-fn-table-ptr");
    const unsigned char cls[] = "\x04" "3Foo";     // classes are not among its options
    EXPECT_EQ(DemangleID32(cls, big, 64), 0);
    EXPECT_EQ(DemangleID32(name, nullptr, 64), 0);
    EXPECT_EQ(DemangleID32(nullptr, big, 64), 0);
    EXPECT_EQ(InitDemangleID32(nullptr), 1);
    EXPECT_EQ(MangleID32(nullptr, nullptr), 0);
    EXPECT_EQ(InitMangleID32(nullptr), 1);
    TakeCensus(&after);
    EXPECT_TRUE(SameCensus(before, after));   // the copy and the name are released
}

// ---- assertions ----------------------------------------------------------------

struct Misuse { const char *in; unsigned long opts; int which; const char *text; };
// Each name parses under its options, so that the failure comes from the accessor and not from a
// null name. The text need only be part of the message: isConstant also accepts member functions,
// so its full condition is longer than the words given here.
const Misuse kMisuse[] = {
    {"f__Fi", 1, 0, "name->Kind() == MemberVar"},                                  // varName
    {"x__3Foo", 1, 1, "name->Kind() == Function || name->Kind() == MemberFunction"}, // functionName
    {"f__Fi", 1, 2, "name->Kind() == Class"},                                      // qualifier
    {"3Foo", 2, 3, "name->Kind() == MemberVar"},                                   // isConstant
    {"__vft3Foo", 4, 4, "name->Kind() == MemberVar"},                              // isVolatile
    {"f__Fi", 1, 5, "!temporary"},                                                 // a parse's list destroyed
};

// Runs in the child and is not expected to return from the switch, so it does not erase the name.
// If an assertion fails to fire, the child ends normally and the parent notices by the exit code.
void MisuseChild(void *arg) {
    const Misuse *m = (const Misuse *)arg;
    char buf[64];
    strcpy(buf, m->in);
    char *rest;
    Name *n = Demangle(buf, rest, m->opts);
    switch (m->which) {
    case 0: varName(n); break;
    case 1: functionName(n); break;
    case 2: qualifier(n); break;
    case 3: isConstant(n); break;
    case 4: isVolatile(n); break;
    case 5: delete static_cast<FunctionName *>(n)->mArgs; break;
    }
}

// The assertion ends the process, which is why each misuse gets its own child. The exit code, the
// condition's text and the source path in the error output are checked separately, so that a crash
// of another sort does not pass.
TEST(accessor_assertions_in_a_child) {
    for (unsigned i = 0; i < sizeof kMisuse / sizeof kMisuse[0]; ++i) {
        CASE(kMisuse[i].text, (long)i);
        vxh::Child c;
        vxh::RunChild(&c, MisuseChild, (void *)&kMisuse[i]);
        EXPECT_EQ(c.exit_code, 3);
        EXPECT_TRUE(strstr(c.err, kMisuse[i].text) != nullptr);
        EXPECT_TRUE(strstr(c.err, "CPPLIB\\DEMANGLE") != nullptr);
        if (!strstr(c.err, kMisuse[i].text)) vxh::OutStr(c.err), vxh::Out("\n");
    }
    CASE(nullptr, -1);
}

// ---- robustness -----------------------------------------------------------------


unsigned long ArenaBlocks() {
    unsigned long n = 0;
    for (_ArenaBlock *b = _DemangleArena.first; b; b = b->next) ++n;
    return n;
}

unsigned long g_seed;
char *g_guarded;
// A linear congruential generator. The low bits of such a generator repeat after a few steps, so
// the bottom 8 are dropped and the next 24 returned. Those depend on the low 32 bits of the state
// alone, so the sequence is the same whether unsigned long has 32 or 64 bits.
unsigned long Rand() {
    g_seed = g_seed * 1103515245ul + 12345ul;
    return (g_seed >> 8) & 0xFFFFFF;
}

const char *const kSeeds[] = {
    "__ct__7istreamFP9streambuf", "getline__7istreamFPUcic", "f__FiPFc_v", "g__FPcN21",
    "x__3FooXTiT3BarXTi__", "__vft3Foo3Bar_3Baz", "__vbpcf3Foo3Bar", "f__3FooCVFv",
    "x__Q2_3Foo3Bar", "__opPc__3FooCFv", "f__FM3FooFi_v", "x__3FooXA5f__Fi_",
    "abcdefgh__Fi__123", "__vbaseL12_3Foo", "f__FPA10_i", "x__L1A_3Foo", "f__3FooF__rPcv",
};
// The underscore stands at both ends and so is drawn twice as often as the other characters, which
// makes separators more likely. Users take the size minus one to leave out the terminator.
const char kAlphabet[] = "_0123456789ACFLMNOPQRSTUVXcdefilrsvwxyz_";

// Builds one hostile name in buf (at most cap - 1 characters).
unsigned long MakeName(char *buf, unsigned long cap) {
    unsigned long n = 0;
    // Eight values for five branches: 0 to 3 pick one special shape each, and 4 to 7 all fall
    // through to the mutated real names, which make up about half of the run.
    unsigned mode = Rand() % 8;
    if (mode == 0) {   // random characters
        unsigned long len = Rand() % 60;
        for (; n < len; ++n) buf[n] = kAlphabet[Rand() % (sizeof kAlphabet - 1)];
    } else if (mode == 1) {   // deep nesting
        const char *open[] = {"PF", "PA3_", "RC", "M3Foo", "T3FooX", "Q1_3FooX", "A9f__FPFi_v"};
        strcpy(buf, "f__F");
        n = 4;
        unsigned long depth = Rand() % 400;
        // The longest opener, "A9f__FPFi_v", has 11 characters, so a margin of 12 leaves room for
        // it and the terminator.
        for (unsigned long i = 0; i < depth && n + 12 < cap; ++i) {
            const char *o = open[Rand() % 7];
            memcpy(buf + n, o, strlen(o));
            n += strlen(o);
        }
        // Adds closing characters until a one in four chance stops it, about three on average.
        // Most of the nesting thus stays open, and the parser has to give up while many levels
        // deep.
        for (; n + 2 < cap && Rand() % 4; ++n) buf[n] = "_iv"[Rand() % 3];
    } else if (mode == 2) {   // huge numbers
        strcpy(buf, Rand() % 2 ? "x__" : "f__FT");
        n = strlen(buf);
        // 5 to 24 digits, so the numbers run from ones that merely exceed the name's length to
        // ones far beyond 32 bits.
        unsigned long digits = 5 + Rand() % 20;
        for (unsigned long i = 0; i < digits; ++i) buf[n++] = (char)('0' + Rand() % 10);
        buf[n++] = "_3FooQ"[Rand() % 6];
    } else if (mode == 3) {   // repeats past the list, long repeats
        strcpy(buf, "f__Fi");
        n = 5;
        unsigned long k = Rand() % 40;
        for (unsigned long i = 0; i < k && n + 6 < cap; ++i) {
            const char *r[] = {"T1", "N91", "T9", "T12_", "N09", "PFN91_v", "T0"};
            const char *o = r[Rand() % 7];
            memcpy(buf + n, o, strlen(o));
            n += strlen(o);
        }
    } else {   // a real name, mutated: cut, characters changed, inserted, repeated
        const char *s = kSeeds[Rand() % (sizeof kSeeds / sizeof kSeeds[0])];
        n = strlen(s);
        memcpy(buf, s, n);
        unsigned edits = Rand() % 4;
        // The loop stops once a cut has emptied the name, because the position is taken modulo n
        // and a zero n would divide by zero. With no edits drawn the seed goes through unchanged.
        for (unsigned e = 0; e < edits && n; ++e) {
            unsigned long at = Rand() % n;
            switch (Rand() % 4) {
            case 0: n = at; break;
            case 1: buf[at] = kAlphabet[Rand() % (sizeof kAlphabet - 1)]; break;
            case 2:
                if (n + 1 < cap) {
                    memmove(buf + at + 1, buf + at, n - at);
                    buf[at] = kAlphabet[Rand() % (sizeof kAlphabet - 1)];
                    ++n;
                }
                break;
            case 3: {
                // Appends a copy of the tail. For "g__FPcN21" with at = 5 the tail "cN21" is
                // repeated, giving "g__FPcN21cN21". The source ends where the target begins, so
                // memcpy is enough here, while the insertion above needs memmove.
                unsigned long len = n - at;
                if (n + len < cap) {
                    memcpy(buf + n, buf + at, len);
                    n += len;
                }
                break;
            }
            }
        }
    }
    // No branch stores a zero byte within the name, so the returned length equals strlen and the
    // caller can copy that many characters plus one.
    buf[n] = 0;
    return n;
}

// Volatile, so that the compiler cannot remove the malloc and free pair whose effect on the census
// is being tested.
void *volatile g_leak;

void ReadPastGuard(void *) {
    // The first byte of the second page. The volatile access makes the read happen although its
    // value is thrown away.
    volatile char *p = g_guarded + 4096;
    (void)*p;
}

// Every name ends at the last byte of a page whose successor is inaccessible:
// a read past the terminator faults.
TEST(fuzz_never_crashes_and_frees_everything) {
    // A fixed seed makes each run try the same names, so a failure can be repeated.
    g_seed = 19;
    void *pages;
    EXPECT_EQ(HostAllocMem(&pages, 8192, HOST_PAG_READ | HOST_PAG_WRITE), 0ul);
    // Two pages were reserved above and just the first is committed here. The second stays
    // inaccessible and serves as the guard.
    EXPECT_EQ(HostSetMem(pages, 4096, HOST_PAG_COMMIT | HOST_PAG_READ | HOST_PAG_WRITE), 0ul);
    g_guarded = (char *)pages;
    vxh::Child c;
    vxh::RunChild(&c, ReadPastGuard);
    EXPECT_NE(c.signal, 0);   // the guard page is really there
    static char buf[2048];
    unsigned long names = 0, results = 0, regrown = 0;
    Census before, after;
    char first[] = "f__Fi";
    char *rest;
    erase(Demangle(first, rest, 1));   // the arena's first block
    TakeCensus(&before);
    // Tests the census itself before relying on it: one block in use must change the count, and
    // freeing the block must bring the count back. Otherwise the leak checks below could pass
    // without noticing anything.
    g_leak = malloc(40);   // the census sees one block more
    TakeCensus(&after);
    EXPECT_FALSE(SameCensus(before, after));
    free(g_leak);
    TakeCensus(&after);
    EXPECT_TRUE(SameCensus(before, after));
    for (int iter = 0; iter < 3000; ++iter) {
        unsigned long len = MakeName(buf, 1500);
        // Goes through all 32 combinations of the five option bits for each name, 96000 calls in
        // total.
        for (unsigned long opts = 0; opts < 32; ++opts) {
            // Puts the terminator at offset 4095, the last byte of the page. A name of 5
            // characters starts at offset 4090. MakeName's cap of 1500 keeps the whole copy within
            // the page.
            char *copy = g_guarded + 4096 - (len + 1);
            // Copied again for each option set, because the call before may have cut a long name's
            // suffix off this copy.
            memcpy(copy, buf, len + 1);
            unsigned long arena = ArenaBlocks();
            Name *n = Demangle(copy, rest, opts);
            ++names;
            // Rest must lie within the name or at its original end. The bound uses len from before
            // the call, so it also holds when a long name has been shortened.
            if (!(rest >= copy && rest <= copy + len)) {
                CASE(buf, (long)opts);
                EXPECT_TRUE(rest >= copy && rest <= copy + len);
            }
            if (n) {
                ++results;
                const char *t = text(n);
                // Nesting and repeats can multiply the text, so its length is bounded here as well
                // as its presence.
                if (!t || strlen(t) > 40000) {
                    CASE(buf, (long)opts);
                    EXPECT_TRUE(t && strlen(t) <= 40000);
                }
            }
            erase(n);
            TakeCensus(&after);
            // A new arena block stays allocated after erase and would look like a leak. Such a
            // step takes the new census as its base and is not compared; the limit on regrown
            // after the loop keeps these exceptions few.
            if (ArenaBlocks() != arena) {
                ++regrown;   // the arena keeps a new block: a new starting level
                before = after;
            } else if (!SameCensus(before, after)) {
                CASE(buf, (long)opts);
                EXPECT_TRUE(SameCensus(before, after));
                // Starts again from the changed state, so that one lost block is reported once and
                // not for all the names that follow.
                before = after;
            }
        }
    }
    CASE(nullptr, -1);
    // With 96000 calls this asks for more than 4800 readable names. If the generator produced
    // almost nothing but refused names, the run would test little beyond the first characters.
    EXPECT_TRUE(results > names / 20);   // the mutations keep many names readable
    EXPECT_TRUE(regrown < 50);
    vxh::Out("fuzz: ");
    vxh::OutUInt(names);
    vxh::Out(" names, ");
    vxh::OutUInt(results);
    vxh::Out(" results, arena grew ");
    vxh::OutUInt(regrown);
    vxh::Out(" times\n");
}

// Nesting far past the limit is refused, not a stack overflow; the limit is
// well above what real names need.
TEST(deep_nesting_is_bounded) {
    // The string needs 4 + 60000 + 1 + 60000 characters and a terminator, which fits in 200000. It
    // is static to keep that size off the test's own stack.
    static char buf[200000];
    strcpy(buf, "f__F");
    unsigned long n = 4;
    for (int i = 0; i < 30000; ++i) {
        memcpy(buf + n, "PF", 2);
        n += 2;
    }
    buf[n++] = 'i';
    for (int i = 0; i < 30000; ++i) {
        memcpy(buf + n, "_v", 2);
        n += 2;
    }
    buf[n] = 0;
    char *rest;
    // All five options are on, so no option set is a way around the depth limit.
    EXPECT_TRUE(Demangle(buf, rest, 31) == nullptr);
    char ok[] = "f__FPFPFPFPFPFPFPFPFPFPFi_v_v_v_v_v_v_v_v_v_v";
    Name *nm = Demangle(ok, rest, 1);
    EXPECT_TRUE(nm != nullptr);
    erase(nm);
    // The nesting allowed follows the length of the name: templates 200 and
    // 400 levels deep read whole (with their text and kept components),
    // 600 levels pass the text bounds and 2000 the bound of the stack.
    static char want[8192];
    // How many template levels to nest and whether the name must still be read. The values lie on
    // both sides of the limits, so changing a limit in the demangler can require changing this
    // table.
    static const struct { int levels; bool reads; } deep[] = {
        {200, true}, {400, true}, {600, false}, {2000, false},
    };
    for (unsigned c = 0; c < sizeof deep / sizeof deep[0]; ++c) {
        CASE("template levels", deep[c].levels);
        // Two levels would give "x__3FooXT3FooXTi__", which reads as Foo<Foo<int> >::x: each level
        // opens with 3FooXT, and one underscore at the end closes it.
        strcpy(buf, "x__");
        n = 3;
        for (int i = 0; i < deep[c].levels; ++i) {
            memcpy(buf + n, "3FooXT", 6);
            n += 6;
        }
        buf[n++] = 'i';
        for (int i = 0; i < deep[c].levels; ++i) buf[n++] = '_';
        buf[n] = 0;
        nm = Demangle(buf, rest, 1 | 16);
        EXPECT_EQ(nm != nullptr, deep[c].reads);
        if (!nm) continue;
        unsigned long w = 0;
        for (int i = 0; i < deep[c].levels; ++i) {
            memcpy(want + w, "Foo<", 4);
            w += 4;
        }
        memcpy(want + w, "int>", 4);
        w += 4;
        // Starts at 1 because the innermost level was already closed by the "int>" above. The
        // others close with a space before the bracket, as the demangler writes nested templates.
        for (int i = 1; i < deep[c].levels; ++i) {
            memcpy(want + w, " >", 2);
            w += 2;
        }
        // Four bytes take the terminator of the literal along, so want is a complete string from
        // here on.
        memcpy(want + w, "::x", 4);
        EXPECT_STREQ(text(nm), want);
        EXPECT_TRUE(rest == buf + n);
        Qualifier *q = static_cast<MemberVarName *>(nm)->mQualifier;
        // One component despite hundreds of levels: the nesting is inside the template arguments,
        // not in the qualifier, which has the single level Foo.
        EXPECT_EQ(q->mCount, 1ul);
        // Cuts the "::x" off want, leaving the expected text of the component. This must come
        // after the comparison with the full text above.
        want[w] = 0;
        EXPECT_STREQ(q->mComponents[0].text, want);
        EXPECT_STREQ(q->mComponents[0].name, "Foo");
        erase(nm);
    }
    CASE(nullptr, -1);
    // Types nest as deep: pointers to functions 150 levels down.
    static char padded[4096];
    strcpy(padded, "f__F");
    n = 4;
    // Nests pointer types by the same scheme as the refused name of 30000 levels, but at 150
    // levels, which has to be read.
    for (int i = 0; i < 150; ++i) {
        memcpy(padded + n, "PF", 2);
        n += 2;
    }
    padded[n++] = 'i';
    for (int i = 0; i < 150; ++i) {
        memcpy(padded + n, "_v", 2);
        n += 2;
    }
    padded[n] = 0;
    nm = Demangle(padded, rest, 1);
    EXPECT_TRUE(nm != nullptr);
    erase(nm);
    // text that grows tenfold per level is cut off by the text limit
    static char wide[4096];
    strcpy(wide, "f__F");
    n = 4;
    for (int i = 0; i < 12; ++i) {
        memcpy(wide + n, "PF", 2);
        n += 2;
    }
    wide[n++] = 'i';
    for (int i = 0; i < 12; ++i) {
        // "N91" extends the list of one argument to ten copies and "_v" ends it with a void return
        // type. Twelve levels would multiply out to 10 to the power 12 arguments from a name of 89
        // characters, so the parse must stop on the size of the text and not on depth.
        memcpy(wide + n, "N91_v", 5);
        n += 5;
    }
    wide[n] = 0;
    nm = Demangle(wide, rest, 1);
    EXPECT_TRUE(nm == nullptr);
    // Cuts the string back to "f__FPFPF", two pointer levels inside the outer list, and the strcat
    // below then closes all three lists with ten arguments each.
    wide[4 + 2 * 2] = 0;   // three lists of ten
    strcat(wide, "iN91_vN91_vN91");
    nm = Demangle(wide, rest, 1);
    // The length is built from the inside out. Ten ints with commas take 39 characters and
    // "void(*)()" around them 9, giving 48. Ten of those take 489, plus 9 is 498. Ten of those
    // take 4989, and "f()" adds 3, giving 4992.
    EXPECT_TRUE(nm != nullptr && strlen(text(nm)) == 4992);   // f(10 x void(*)(10 x void(*)(10 x int)))
    erase(nm);
}

} // namespace

