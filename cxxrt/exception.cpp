// The exception classes of the language-support headers.  Their texts are
// the classes' names, as programs compiled with g++ expect to print them.
#include <new>
#include <typeinfo>
#include <cxxabi.h>

namespace std {

exception::~exception() noexcept {}
const char *exception::what() const noexcept { return "std::exception"; }
bad_exception::~bad_exception() noexcept {}
const char *bad_exception::what() const noexcept { return "std::bad_exception"; }
bad_cast::~bad_cast() noexcept {}
const char *bad_cast::what() const noexcept { return "std::bad_cast"; }
bad_typeid::~bad_typeid() noexcept {}
const char *bad_typeid::what() const noexcept { return "std::bad_typeid"; }
bad_alloc::~bad_alloc() noexcept {}
const char *bad_alloc::what() const noexcept { return "std::bad_alloc"; }
bad_array_new_length::~bad_array_new_length() noexcept {}
const char *bad_array_new_length::what() const noexcept { return "std::bad_array_new_length"; }
nested_exception::~nested_exception() noexcept {}

} // namespace std

// Gives back the storage the exception runtime keeps for itself, for leak
// checkers: this runtime's reserve for thrown objects is static, so there
// is nothing to give back.
namespace __gnu_cxx {
void __freeres() noexcept;
void __freeres() noexcept {}
}

// Here for its type descriptor, which catch clauses naming it refer to.
__cxxabiv1::__forced_unwind::~__forced_unwind() throw() {}
