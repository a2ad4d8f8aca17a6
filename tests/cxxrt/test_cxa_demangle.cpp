// abi::__cxa_demangle against what g++'s own gives for the same names
// (typeid names of fundamental, class, template, qualified and pointer
// types with back-references and the standard abbreviations; functions,
// member functions, objects and function templates), the names it does not
// read (status -2), and the buffer and status contract.
#include "tests/harness/harness.h"
#include <cxxabi.h>
#include <stdlib.h>
#include <string.h>

namespace {

// One expected result of a demangling call. The text counts only when the status is 0; rows that
// expect a failure leave it empty, and the loop then wants a null pointer instead.
struct Case {
    const char *mangled;
    // 0 when the name is demangled, -2 when it is refused as not a name the demangler reads.
    int status;
    const char *text;
};

// Numbers before identifiers are lengths, and S_, S0_, S1_ refer back to components already seen,
// in order. In 3TwoIS_IicES0_E, 3Two becomes S_, then S_IicE gives Two<int, char> and becomes S0_,
// so the second argument S0_ repeats it: Two<Two<int, char>, Two<int, char> >. Nested closing
// brackets are printed with a space between them, and the comparison is exact, so expected texts
// must keep it.
const Case kCases[] = {
    {"i", 0, "int"},
    {"y", 0, "unsigned long long"},
    {"PKc", 0, "char const*"},
    {"PPc", 0, "char**"},
    {"NSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", 0, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >"},
    {"St6vectorIiSaIiEE", 0, "std::vector<int, std::allocator<int> >"},
    {"St3mapINSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEiSt4lessIS5_ESaISt4pairIKS5_iEEE", 0, "std::map<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >, int, std::less<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > >, std::allocator<std::pair<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const, int> > >"},
    {"N5outer5inner4LeafE", 0, "outer::inner::Leaf"},
    {"N5outer5inner3ArrIiLi3EEE", 0, "outer::inner::Arr<int, 3>"},
    {"N5outer5ColorE", 0, "outer::Color"},
    {"N12_GLOBAL__N_16HiddenE", 0, "(anonymous namespace)::Hidden"},
    {"4LitsILb1ELln5ELj7EE", 0, "Lits<true, -5l, 7u>"},
    {"3TwoIS_IicES0_E", 0, "Two<Two<int, char>, Two<int, char> >"},
    {"N5Plain6MemberE", 0, "Plain::Member"},
    {"St4pairIKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEESt6vectorIS5_SaIS5_EEE", 0, "std::pair<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const, std::vector<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >, std::allocator<std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > > > >"},
    {"So", 0, "std::ostream"},
    {"PKPKi", 0, "int const* const*"},
    {"i", 0, "int"},
    {"Dn", 0, "decltype(nullptr)"},
    {"3TwoIDswE", 0, "Two<char16_t, wchar_t>"},
    {"St6vectorIS_IiSaIiEESaIS1_EE", 0, "std::vector<std::vector<int, std::allocator<int> >, std::allocator<std::vector<int, std::allocator<int> > > >"},
    {"PV5Plain", 0, "Plain volatile*"},
    {"3TwoIP5PlainPKS0_E", 0, "Two<Plain*, Plain const*>"},
    {"NSt8ios_base7failureB5cxx11E", 0, "std::ios_base::failure[abi:cxx11]"},
    {"PSi", 0, "std::istream*"},
    {"_Z5plainicd", 0, "plain(int, char, double)"},
    {"_Z6noargsv", 0, "noargs()"},
    {"_ZN2ns1K1vE", 0, "ns::K::v"},
    {"_ZN2ns1fERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEPSt6vectorIiSaIiEEz", 0, "ns::f(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&, std::vector<int, std::allocator<int> >*, ...)"},
    {"_ZN2ns1gE", 0, "ns::g"},
    {"_ZN2ns1tIlEEiiT_", 0, "int ns::t<long>(int, long)"},
    {"_ZNK2ns1K1mEi", 0, "ns::K::m(int) const"},
    {"3FooIN3BarILi4EEEE", 0, "Foo<Bar<4> >"},
    {"N3FooIiE3barIlEE", 0, "Foo<int>::bar<long>"},
    {"_ZN3FooIiE3barIlEEvT_", 0, "void Foo<int>::bar<long>(long)"},
    {"Ss", 0, "std::string"},
    {"Sd", 0, "std::iostream"},
    {"Si", 0, "std::istream"},
    {"St6vectorIbSaIbEE", 0, "std::vector<bool, std::allocator<bool> >"},
    {"N3FooIcE4ItemE", 0, "Foo<char>::Item"},
    {"_Z1fPKcRKSsOS_", 0, "f(char const*, std::string const&, char const&&)"},
    {"_ZSt4cout", 0, "std::cout"},
    {"NSt6vectorIiSaIiEE8iteratorE", 0, "std::vector<int, std::allocator<int> >::iterator"},
    {"Lj3E", -2, ""},
    {"", -2, ""},
    {"i", 0, "int"},
    {"x", 0, "long long"},
    {"3TwoIcLc65EE", 0, "Two<char, (char)65>"},
    // Constructors and destructors.
    {"_ZN3FooC1Ev", 0, "Foo::Foo()"},
    {"_ZN3FooC2Ei", 0, "Foo::Foo(int)"},
    {"_ZN2ns3BarD2Ev", 0, "ns::Bar::~Bar()"},
    {"_ZN2ns3BarIiED0Ev", 0, "ns::Bar<int>::~Bar()"},
    {"_ZNSt6vectorIiSaIiEEC2ERKS1_", 0,
     "std::vector<int, std::allocator<int> >::vector(std::vector<int, std::allocator<int> > const&)"},
    // Not read by this demangler: function, array and member-pointer
    // types, local names, operators.
    {"PFviE", -2, ""},
    {"A3_i", -2, ""},
    {"M3Fooi", -2, ""},
    {"PKZ4mainE1L", -2, ""},
    {"_ZN3FooplERKS_", -2, ""},
    // Malformed: a name longer than the text, a dangling back-reference,
    // an unclosed template.
    {"9abc", -2, ""},
    {"3FooIS3_E", -2, ""},
    {"St6vectorIi", -2, ""},
};

// Passes neither buffer nor length, so each successful call returns storage from malloc that the
// loop has to free.
TEST(demangles_as_gxx_does) {
    for (const Case &c : kCases) {
        // 99 is no status the table expects, so a call that leaves the status unwritten fails the
        // comparison instead of passing on an old value.
        int status = 99;
        char *text = abi::__cxa_demangle(c.mangled, nullptr, nullptr, &status);
        EXPECT_EQ(status, c.status);
        if (c.status == 0) {
            EXPECT_TRUE(text != nullptr);
            // Keeps a null result, already reported by the check above, out of the string
            // comparison.
            if (text) EXPECT_STREQ(text, c.text);
        } else {
            EXPECT_TRUE(text == nullptr);
        }
        // The rows have no label of their own, so a wrong status also prints the mangled name to
        // identify the row.
        if (status != c.status) {
            vxh::Out("  for ");
            vxh::Out(c.mangled);
            vxh::Out("\n");
        }
        // Serves both branches, since free accepts the null pointer of a refused name.
        free(text);
    }
}

// The buffer handed in must come from malloc, because the call may reallocate it. After each call
// only the returned pointer is used, as the old one may no longer be valid.
TEST(buffer_is_used_or_grown) {
    // The first result needs 19 bytes with its terminator, so it fits in 64 and the same pointer
    // must come back.
    size_t len = 64;
    char *buf = (char *)malloc(len);
    int status;
    char *r = abi::__cxa_demangle("N5outer5inner4LeafE", buf, &len, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(r == buf);
    EXPECT_STREQ(r, "outer::inner::Leaf");
    // The next result needs 39 bytes with its terminator, so a 4-byte buffer forces the call to
    // grow it.
    len = 4;
    buf = (char *)realloc(r, len);
    r = abi::__cxa_demangle("St6vectorIiSaIiEE", buf, &len, &status);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(r, "std::vector<int, std::allocator<int> >");
    // On growth the call stores the new size through the length pointer, so it must now cover the
    // text and its terminator.
    EXPECT_TRUE(len >= strlen(r) + 1);
    free(r);
    // Invalid arguments.
    EXPECT_TRUE(abi::__cxa_demangle(nullptr, nullptr, nullptr, &status) == nullptr);
    EXPECT_EQ(status, -3);
    // A buffer without a length is an invalid argument. An array on the stack will do here because
    // the call must refuse it before trying to write or reallocate.
    char one[8];
    EXPECT_TRUE(abi::__cxa_demangle("i", one, nullptr, &status) == nullptr);
    EXPECT_EQ(status, -3);
    // The status may be left out.
    r = abi::__cxa_demangle("PKc", nullptr, nullptr, nullptr);
    // With no status pointer, the returned pointer alone tells success from failure.
    EXPECT_STREQ(r, "char const*");
    free(r);
}

} // namespace
