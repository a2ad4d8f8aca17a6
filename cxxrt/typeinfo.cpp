// Run-time type identification for g++-compiled programs: the descriptor
// classes the compiler's type_info objects belong to, the catch-matching
// rules of exception handlers, and dynamic_cast.
//
// Defining the destructor of __fundamental_type_info here makes the compiler
// emit, in this unit, the descriptors of every fundamental type and of the
// pointers to them (plain and to const), which programs take from here.
#include "cxxrt/itanium.h"
#include <string.h>

using namespace __cxxabiv1;

// ---- std::type_info ----------------------------------------------------------

std::type_info::~type_info() {}

// Types are the same when they share a descriptor, or when neither is local
// to one unit and their encoded names are equal (descriptors of one type may
// be emitted by several units).
bool std::type_info::operator==(const type_info &other) const noexcept {
    if (this == &other || __name == other.__name) return true;
    return __name[0] != '*' && other.__name[0] != '*' && strcmp(__name, other.__name) == 0;
}

bool std::type_info::before(const type_info &other) const noexcept {
    if (__name[0] == '*' || other.__name[0] == '*') return __name < other.__name;
    return strcmp(__name, other.__name) < 0;
}

unsigned int std::type_info::hash_code() const noexcept {
    const char *s = name();
    if (__name[0] == '*') return (unsigned int)(unsigned long)__name;
    unsigned int h = 2166136261u;
    for (; *s; ++s) h = (h ^ (unsigned char)*s) * 16777619u;
    return h;
}

std::type_info::__vx_kind_t std::type_info::__vx_kind() const { return __vx_other; }

bool std::type_info::__vx_catches(const type_info *thrown, void **) const { return *this == *thrown; }

// ---- descriptor classes ------------------------------------------------------------

__fundamental_type_info::~__fundamental_type_info() {}
// decltype(nullptr) is the one fundamental type a pointer handler catches.
std::type_info::__vx_kind_t __fundamental_type_info::__vx_kind() const {
    return name()[0] == 'D' && name()[1] == 'n' && !name()[2] ? __vx_null_pointer : __vx_other;
}
__array_type_info::~__array_type_info() {}
__function_type_info::~__function_type_info() {}
std::type_info::__vx_kind_t __function_type_info::__vx_kind() const { return __vx_function; }
__enum_type_info::~__enum_type_info() {}

__class_type_info::~__class_type_info() {}
std::type_info::__vx_kind_t __class_type_info::__vx_kind() const { return __vx_class; }
unsigned __class_type_info::__vx_base_count() const { return 0; }
const __class_type_info *__class_type_info::__vx_base(unsigned, long *) const { return nullptr; }

__si_class_type_info::~__si_class_type_info() {}
unsigned __si_class_type_info::__vx_base_count() const { return 1; }
const __class_type_info *__si_class_type_info::__vx_base(unsigned, long *offset_flags) const {
    *offset_flags = __base_class_type_info::__public_mask;
    return __base_type;
}

__vmi_class_type_info::~__vmi_class_type_info() {}
unsigned __vmi_class_type_info::__vx_base_count() const { return __base_count; }
const __class_type_info *__vmi_class_type_info::__vx_base(unsigned i, long *offset_flags) const {
    *offset_flags = __base_info[i].__offset_flags;
    return __base_info[i].__base_type;
}

__pbase_type_info::~__pbase_type_info() {}
__pointer_type_info::~__pointer_type_info() {}
std::type_info::__vx_kind_t __pointer_type_info::__vx_kind() const { return __vx_pointer; }
__pointer_to_member_type_info::~__pointer_to_member_type_info() {}
std::type_info::__vx_kind_t __pointer_to_member_type_info::__vx_kind() const { return __vx_member_pointer; }

// ---- walking a class's subobjects ----------------------------------------------------

namespace {

// One subobject met by the walk.  A subobject is identified by the virtual
// base it lies in (null: the complete object) and its offset within that
// base, so that the walk tells subobjects apart also without an object.
struct Subobject {
    const __class_type_info *type;
    const char *address;            // null when walking without an object
    bool is_public;                 // reached through public bases only
    const __class_type_info *vbase;
    long offset;
};

// The object a walk with addresses goes through: its start and type, as the
// table of the pointer it was reached from says.
struct Whole {
    const char *address;
    const __class_type_info *type;
};

// Whether the table pointer of the subobject at a belongs to the object
// being walked, so that the virtual-base offsets in it are those of the
// subobject's type.  While a base is constructed or destroyed the table
// pointers of that base and of its virtual bases are the base's own; one of
// them may be shared with a subobject outside the base (a virtual base
// that is the primary base of another), whose offsets it does not hold.
bool TableBelongs(const char *vtable, const char *a, const Whole &w) {
    const long to_top = *(const long *)(vtable - 2 * sizeof(void *));
    const std::type_info *t = *(const std::type_info *const *)(vtable - sizeof(void *));
    return a + to_top == w.address && t && *t == *w.type;
}

// Visits s and its bases, depth first.  A virtual base whose offset cannot
// be read (see TableBelongs) is not visited through that path: as a virtual
// base, it is still met through any other path that can be followed.
template <class Visit>
void Walk(const Subobject &s, Visit &visit, const Whole *w) {
    if (!visit(s)) return;
    unsigned n = s.type->__vx_base_count();
    for (unsigned i = 0; i < n; ++i) {
        long of;
        const __class_type_info *bt = s.type->__vx_base(i, &of);
        long off = of >> __base_class_type_info::__offset_shift;
        Subobject b;
        b.type = bt;
        b.is_public = s.is_public && (of & __base_class_type_info::__public_mask);
        if (of & __base_class_type_info::__virtual_mask) {
            b.address = nullptr;
            if (s.address) {
                const char *vtable = *(const char *const *)s.address;
                if (w && !TableBelongs(vtable, s.address, *w)) continue;
                b.address = s.address + *(const long *)(vtable + off);
            }
            b.vbase = bt;
            b.offset = 0;
        } else {
            b.address = s.address ? s.address + off : nullptr;
            b.vbase = s.vbase;
            b.offset = s.offset + off;
        }
        Walk(b, visit, w);
    }
}

// Collects the subobjects of one type: whether there is exactly one, and
// whether some path to it is public.
struct FindBase {
    const __class_type_info *target;
    int count = 0;                  // 0, 1, or 2 for "more than one"
    Subobject found{};
    bool is_public = false;
    bool operator()(const Subobject &s) {
        if (*s.type == *target) {
            if (count == 0) {
                count = 1;
                found = s;
            } else if (s.vbase != found.vbase || s.offset != found.offset) {
                count = 2;
            }
            if (s.vbase == found.vbase && s.offset == found.offset && s.is_public) is_public = true;
            return false;           // a class is never its own base
        }
        return count < 2;
    }
};

} // namespace

const void *_VxUpcast(const __class_type_info *type, const void *object,
                      const __class_type_info *target, bool *found) {
    *found = false;
    if (*type == *target) {
        *found = true;
        return object;
    }
    FindBase f;
    f.target = target;
    // A thrown object is complete: its tables are its own.
    Walk(Subobject{type, (const char *)object, true, nullptr, 0}, f, nullptr);
    if (f.count != 1 || !f.is_public) return nullptr;
    *found = true;
    return f.found.address;
}

// ---- catch matching ------------------------------------------------------------------

// A handler of class type catches the same class and every class of which it
// is an unambiguous public base, bound to that base subobject.
bool __class_type_info::__vx_catches(const std::type_info *thrown, void **object) const {
    if (*this == *thrown) return true;
    if (thrown->__vx_kind() != __vx_class) return false;
    return static_cast<const __class_type_info *>(thrown)->__do_upcast(this, object);
}

bool __class_type_info::__do_upcast(const __class_type_info *target, void **object) const {
    bool found;
    const void *p = _VxUpcast(this, *object, target, &found);
    if (!found) return false;
    *object = const_cast<void *>(p);
    return true;
}

namespace {

const unsigned kQualifiers = __pbase_type_info::__const_mask | __pbase_type_info::__volatile_mask |
                             __pbase_type_info::__restrict_mask;
// Function-type properties a conversion may drop but never add.
const unsigned kDroppable = __pbase_type_info::__noexcept_mask | __pbase_type_info::__transaction_safe_mask;

bool IsVoid(const std::type_info *t) { return t->name()[0] == 'v' && !t->name()[1]; }

// Handler pointer h against thrown pointer e (same kind), at pointer depth
// level (1: the outermost).  outer_const: every level above has const in h.
bool PointerCatches(const __pbase_type_info *h, const __pbase_type_info *e, void **object,
                    int level, bool outer_const) {
    unsigned hq = h->__flags, eq = e->__flags;
    if (eq & kQualifiers & ~hq) return false;                // qualifiers are never dropped
    if (hq & kDroppable & ~eq) return false;
    if ((hq & kQualifiers & ~eq) && level > 1 && !outer_const) return false;
    if (h->__vx_kind() == std::type_info::__vx_member_pointer) {
        const auto *hm = static_cast<const __pointer_to_member_type_info *>(h);
        const auto *em = static_cast<const __pointer_to_member_type_info *>(e);
        if (!(*hm->__context == *em->__context)) return false;
    }
    const std::type_info *hp = h->__pointee, *ep = e->__pointee;
    if (*hp == *ep) return true;
    bool plain = h->__vx_kind() == std::type_info::__vx_pointer;
    if (level == 1 && plain && IsVoid(hp))
        return ep->__vx_kind() != std::type_info::__vx_function;
    std::type_info::__vx_kind_t hk = hp->__vx_kind(), ek = ep->__vx_kind();
    if ((hk == std::type_info::__vx_pointer || hk == std::type_info::__vx_member_pointer) && hk == ek)
        return PointerCatches(static_cast<const __pbase_type_info *>(hp),
                              static_cast<const __pbase_type_info *>(ep), nullptr, level + 1,
                              outer_const && (hq & __pbase_type_info::__const_mask));
    if (level == 1 && plain && hk == std::type_info::__vx_class && ek == std::type_info::__vx_class) {
        bool found;
        const void *p = _VxUpcast(static_cast<const __class_type_info *>(ep), *object,
                                  static_cast<const __class_type_info *>(hp), &found);
        if (!found) return false;
        *object = const_cast<void *>(p);
        return true;
    }
    return false;
}

} // namespace

// A pointer handler catches a thrown pointer of the same kind through a
// qualification conversion, a conversion to an unambiguous public base, to
// void*, or dropping noexcept from a function type (the descriptor of a
// pointer to a noexcept function names the plain function type and carries
// the noexcept mark); and a thrown nullptr.
bool __pbase_type_info::__vx_catches(const std::type_info *thrown, void **object) const {
    if (*this == *thrown) return true;
    __vx_kind_t k = thrown->__vx_kind();
    if (k == __vx_null_pointer) {
        *object = nullptr;
        return true;
    }
    if (k != __vx_kind()) return false;
    return PointerCatches(this, static_cast<const __pbase_type_info *>(thrown), object, 1, true);
}

// ---- dynamic_cast -----------------------------------------------------------------------

namespace {

// Looks for a public subobject of type src at address src within one
// object's walk.
struct FindAt {
    const __class_type_info *type;
    const char *address;
    bool found = false;
    bool operator()(const Subobject &s) {
        if (found) return false;
        if (s.address == address && *s.type == *type && s.is_public) found = true;
        return !found;
    }
};

// Finds the target subobjects of a complete object: for the downcast, those
// of which the source is a public base; for the cross-cast, the unique
// public one.
struct FindCast {
    const Whole *whole;
    const __class_type_info *src, *dst;
    const char *src_address;
    const char *down = nullptr;
    bool down_ambiguous = false;
    const char *cross = nullptr;
    bool cross_ambiguous = false, cross_public = false;
    bool src_public = false;        // the source is a public base of the complete object
    bool operator()(const Subobject &s) {
        if (s.address == src_address && *s.type == *src && s.is_public) src_public = true;
        if (*s.type == *dst) {
            if (!cross) cross = s.address;
            else if (cross != s.address) cross_ambiguous = true;
            if (s.address == cross && s.is_public) cross_public = true;
            if (!down || down != s.address) {
                FindAt at{src, src_address};
                Walk(Subobject{s.type, s.address, true, nullptr, 0}, at, whole);
                if (at.found) {
                    if (!down) down = s.address;
                    else down_ambiguous = true;
                }
            }
        }
        return true;
    }
};

} // namespace

// src_ptr points to a subobject of type src_type of a polymorphic object;
// hint says where dst_type's src_type base lies: an offset, -1 unknown, -2
// not a public base, -3 a base more than once.
extern "C" void *__dynamic_cast(const void *src_ptr, const __class_type_info *src_type,
                                const __class_type_info *dst_type, long hint) {
    const char *vtable = *(const char *const *)src_ptr;
    long to_top = *(const long *)(vtable - 2 * sizeof(void *));
    const __class_type_info *whole_type = *(const __class_type_info *const *)(vtable - sizeof(void *));
    const char *whole = (const char *)src_ptr + to_top;
    if (hint >= 0 && *whole_type == *dst_type && whole + hint == (const char *)src_ptr)
        return const_cast<char *>(whole);
    Whole w = {whole, whole_type};
    FindCast f;
    f.whole = &w;
    f.src = src_type;
    f.dst = dst_type;
    f.src_address = (const char *)src_ptr;
    Walk(Subobject{whole_type, whole, true, nullptr, 0}, f, &w);
    if (f.down && !f.down_ambiguous) return const_cast<char *>(f.down);
    if (f.src_public && f.cross && !f.cross_ambiguous && f.cross_public) return const_cast<char *>(f.cross);
    return nullptr;
}
