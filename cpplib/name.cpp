// The demangler's name objects and their texts: Name and its six classes,
// Qualifier, TypeList, TypeNode, the operator names, the C interface and the
// identifier-style entry points.
#include "cpplib/demangle_int.h"
#include <stdlib.h>
#include <string.h>

// ---- storage: every Name and every text it returns comes from malloc -----------

void *Name::operator new(size_t n) noexcept { return malloc(n); }
void Name::operator delete(void *p) { free(p); }
void *Qualifier::operator new(size_t n) noexcept { return malloc(n); }
void Qualifier::operator delete(void *p) { free(p); }
void *TypeList::operator new(size_t n) noexcept { return malloc(n); }
void TypeList::operator delete(void *p) { free(p); }

// ---- Qualifier --------------------------------------------------------------------

Qualifier::Qualifier(unsigned long count, QualifierComponent *components, char *text, Boolean owns)
    : mCount(count), mComponents(components), mText(text), mOwnsComponents(owns) {}

char *Qualifier::Text() { return mText; }

// Frees the text and, when it owns them, each component's two texts and the
// component array.
Qualifier::~Qualifier() {
    free(mText);
    if (mOwnsComponents && mComponents) {
        for (unsigned long i = 0; i < mCount; ++i) {
            free(mComponents[i].name);
            free(mComponents[i].text);
        }
        free(mComponents);
    }
}

Qualifier *_KeepQualifier(Qualifier *q, bool components) {
    Qualifier *k = new Qualifier(q->mCount, nullptr, nullptr, components);
    if (!k) {
        _DmState.failed = true;
        return nullptr;
    }
    k->mText = _PDup(q->mText);
    if (!components) {
        k->mComponents = q->mComponents;   // they stay in the arena
        return k;
    }
    if (q->mCount) {
        k->mComponents = (QualifierComponent *)calloc(q->mCount, sizeof(QualifierComponent));
        if (!k->mComponents) {
            _DmState.failed = true;
            return k;
        }
        for (unsigned long i = 0; i < q->mCount; ++i) {
            k->mComponents[i].name = _PDup(q->mComponents[i].name);
            k->mComponents[i].text = _PDup(q->mComponents[i].text);
        }
    }
    return k;
}

// ---- TypeList -----------------------------------------------------------------------

// A kept list frees its argument texts and its text; a list of the parse is
// never destroyed.
TypeList::~TypeList() {
    DM_ASSERT(!mTemporary, "!temporary");
    if (mArgTexts) {
        for (unsigned long i = 0; i < mCount; ++i) free(mArgTexts[i]);
        free(mArgTexts);
    }
    free(mText);
}

TypeList *_KeepTypeList(TypeList *l) {
    TypeList *k = new TypeList;
    if (!k) {
        _DmState.failed = true;
        return nullptr;
    }
    *k = *l;
    k->mTemporary = 0;
    k->mArgTexts = nullptr;
    k->mText = _PDup(l->mText);
    if (l->mCount && l->mArgTexts) {
        k->mArgTexts = (char **)calloc(l->mCount, sizeof(char *));
        if (!k->mArgTexts) {
            _DmState.failed = true;
            return k;
        }
        for (unsigned long i = 0; i < l->mCount; ++i) k->mArgTexts[i] = _PDup(l->mArgTexts[i]);
    }
    return k;
}

// ---- TypeNode ----------------------------------------------------------------------

namespace {

const char *const kBuiltinNames[10] = {
    "char", "short", "int", "long", "void", "float", "double", "long double", "wchar_t", "..."
};

// The last character of the pieces joined, or otherwise when they are empty.
char LastOfParts(const char *const *parts, int k, char otherwise) {
    for (int i = k - 1; i >= 0; --i) {
        unsigned long n = _Len(parts[i]);
        if (n) return parts[i][n - 1];
    }
    return otherwise;
}

} // namespace

char *TypeNode::Text() { return Build(0); }

// A composite node's text is its innermost node's: every node writes its own
// part and then its enclosing node's, so the inner node's text is the whole
// declarator.  before is the last character written ahead of this node's
// part (a member pointer takes a space unless that is "(" or ",").
char *TypeNode::Build(char before) {
    if (mText) return mText;
    if (mBaseKind == 11 && !mInner->mPrinting) {
        DM_ASSERT(d.dKind != dNone, "d.dKind != dNone");
        mInner->mPrinting = 1;
        char *t = mInner->Build(before);
        mInner->mPrinting = 0;
        mText = t;
        return t;
    }
    // The node's text is joined once from its pieces (a deep name would
    // otherwise copy every level's text several times over).
    const char *parts[12];
    int k = 0;
    if (d.dKind == dNone) {
        if (mModifiers & mConst) parts[k++] = "const ";
        if (mModifiers & mSigned) parts[k++] = "signed ";
        else if (mModifiers & mUnsigned) parts[k++] = "unsigned ";
        if (mModifiers & mVolatile) parts[k++] = "volatile ";
        if (mSeg16) parts[k++] = "_Seg16 ";
    }
    if (mBaseKind < 10) parts[k++] = kBuiltinNames[mBaseKind];
    else if (mBaseKind == 10) parts[k++] = mBaseClass->Text();
    switch (d.dKind) {
    case dNone: {
        char *enc = mEnclosing ? mEnclosing->Build(LastOfParts(parts, k, before)) : nullptr;
        // a plain class is its qualifier's text
        if (k == 1 && mBaseKind == 10 && !_Len(enc)) {
            mText = mBaseClass->Text();
            return mText;
        }
        parts[k++] = enc;
        break;
    }
    case dPointer:
    case dReference:
    case dMember:
        if (d.dKind == dMember) {
            char last = LastOfParts(parts, k, before);
            if (last != '(' && last != ',') parts[k++] = " ";
            parts[k++] = d.memberOf->Text();
            parts[k++] = "::*";
        } else {
            parts[k++] = d.dKind == dPointer ? "*" : "&";
        }
        if (mModifiers & mConst) parts[k++] = " const";
        if (mModifiers & mVolatile) parts[k++] = " volatile";
        if (mSeg16) parts[k++] = " _Seg16";
        if (mEnclosing) {
            char last = LastOfParts(parts, k, before);
            parts[k++] = mEnclosing->Build(last);
        }
        break;
    case dArray:
        if (mEnclosing) {
            parts[k++] = "(";
            parts[k++] = mEnclosing->Build('(');
            parts[k++] = ")";
        }
        parts[k++] = "[";
        parts[k++] = d.dimension;
        parts[k++] = "]";
        break;
    case dFunction: {
        parts[k++] = "(";
        char *enc = mEnclosing ? mEnclosing->Build('(') : nullptr;
        parts[k++] = _Len(enc) ? enc : "*";
        parts[k++] = ")(";
        parts[k++] = d.args->mText;
        parts[k++] = ")";
        // a member function pointed to keeps its const and volatile
        if (mModifiers & mConst) parts[k++] = " const";
        if (mModifiers & mVolatile) parts[k++] = " volatile";
        break;
    }
    }
    mText = _ACatV(parts, k);
    return mText;
}

// ---- Name and its classes --------------------------------------------------------

Name::~Name() {}
NameKind Name::Kind() { return VirtualName; }
char *Name::Text() { return nullptr; }

ClassName::ClassName(Qualifier *q) : mQualifier(q) {}
ClassName::~ClassName() { delete mQualifier; }
NameKind ClassName::Kind() { return Class; }
char *ClassName::Text() { return mQualifier ? mQualifier->Text() : nullptr; }

SpecialName::SpecialName(char *text) : mText(text) {}
SpecialName::~SpecialName() { free(mText); }
NameKind SpecialName::Kind() { return Special; }
char *SpecialName::Text() { return mText; }

// A text that did not parse: its part up to the first double underscore
// after the first character, then "[longname]".
LongName::LongName(const char *unparsed) : mText(nullptr), mRealKind(0) {
    unsigned long n = _Len(unparsed);
    if (n >= 2 && unparsed[0] == '_' && unparsed[1] == '_') {
        n = 0;
    } else {
        for (unsigned long i = 1; i + 1 < n; ++i) {
            if (unparsed[i] == '_' && unparsed[i + 1] == '_') {
                n = i;
                break;
            }
        }
    }
    char *head = _ADupN(unparsed ? unparsed : "", n);
    if (head) mText = _PCat(head, "[longname]");
}

// A name that parsed: its kind is kept and the text marks what is missing.
LongName::LongName(Name *parsed) : mText(nullptr), mRealKind(0) {
    NameKind k = parsed->Kind();
    DM_ASSERT(k != Long, "False");
    mRealKind = (unsigned char)k;
    switch (k) {
    case MemberVar:
        mText = _PCat("[long name]::", static_cast<MemberVarName *>(parsed)->mVarName);
        break;
    case MemberFunction: {
        MemberFunctionName *m = static_cast<MemberFunctionName *>(parsed);
        mText = _PCat(m->mQualifier ? m->mQualifier->Text() : nullptr, "::", m->mFunctionName,
                      "([long name])");
        break;
    }
    case Function:
        mText = _PCat(static_cast<FunctionName *>(parsed)->mFunctionName, "([long name])");
        break;
    default:
        mText = _PCat(parsed->Text(), "[long name]");
        break;
    }
    delete parsed;
}

LongName::~LongName() { free(mText); }
NameKind LongName::Kind() { return Long; }
char *LongName::Text() { return mText; }
NameKind LongName::RealKind() { return (NameKind)mRealKind; }

namespace {

struct OperatorName { const char *code; const char *name; };

const OperatorName kOperators[42] = {
    {"ml", "operator*"},   {"md", "operator%"},   {"mi", "operator-"},   {"rs", "operator>>"},
    {"ne", "operator!="},  {"gt", "operator>"},   {"ge", "operator>="},  {"or", "operator|"},
    {"aa", "operator&&"},  {"nt", "operator!"},   {"pp", "operator++"},  {"as", "operator="},
    {"apl", "operator+="}, {"amu", "operator*="}, {"amd", "operator%="}, {"ars", "operator>>="},
    {"aor", "operator|="}, {"cm", "operator,"},   {"dv", "operator/"},   {"pl", "operator+"},
    {"ls", "operator<<"},  {"eq", "operator=="},  {"lt", "operator<"},   {"le", "operator<="},
    {"ad", "operator&"},   {"er", "operator^"},   {"oo", "operator||"},  {"co", "operator~"},
    {"mm", "operator--"},  {"rf", "operator->"},  {"ami", "operator-="}, {"adv", "operator/="},
    {"als", "operator<<="}, {"aad", "operator&="}, {"aer", "operator^="}, {"rm", "operator->*"},
    {"cl", "operator()"},  {"vc", "operator[]"},  {"ct", "__ct"},        {"dt", "__dt"},
    {"nw", "operator new"}, {"dl", "operator delete"},
};

// The name of __xx or __xxx: the first code whose first (length - 2)
// characters are the name's.
const char *OperatorFor(const char *name, unsigned long length) {
    unsigned long n = length - 2;
    for (const OperatorName &op : kOperators)
        if (strlen(op.code) >= n && memcmp(op.code, name + 2, n) == 0) return op.name;
    return nullptr;
}

} // namespace

// The function name: a conversion operator (__op and a type), an operator
// from the table (__ and two or three letters), else the name as written.
FunctionName::FunctionName(char *name, unsigned long length, TypeList *args, Boolean owns)
    : mOwnsArgs(owns), mFunctionName(nullptr), mArgs(args), mText(nullptr) {
    if (length > 4 && strncmp(name, "__op", 4) == 0) {
        char *type = _ADupN(name + 4, length - 4);
        TypeNode *t = type ? _DemangleTypeIn(type) : nullptr;
        if (t && t->mBaseKind != 9) {
            char *tt = t->Text();
            if (tt) mFunctionName = _PCat("operator ", tt);
        }
    }
    if (!mFunctionName && (length == 4 || length == 5) && name[0] == '_' && name[1] == '_') {
        if (const char *op = OperatorFor(name, length)) mFunctionName = _PDup(op);
    }
    if (!mFunctionName) mFunctionName = _PDupN(name, length);
    BuildText();
}

void FunctionName::BuildText() {
    free(mText);
    mText = _PCat(mFunctionName, "(", mArgs ? mArgs->mText : nullptr, ")");
}

FunctionName::~FunctionName() {
    free(mFunctionName);
    free(mText);
    if (mOwnsArgs) delete mArgs;
}
NameKind FunctionName::Kind() { return Function; }
char *FunctionName::Text() { return mText; }

// Constructors and destructors take the class's plain name; the member text
// is the qualifier, ::, the function text and the const and volatile marks
// (static is recorded, not shown).
MemberFunctionName::MemberFunctionName(char *name, unsigned long length, Qualifier *q, TypeList *args,
                                       Boolean isConst, Boolean isStatic, Boolean isVolatile, Boolean owns)
    : FunctionName(name, length, args, owns), mQualifier(q), mConst(isConst), mStatic(isStatic),
      mVolatile(isVolatile), mReturnType(args ? args->mReturnType : 0), mMemberText(nullptr) {
    DM_ASSERT(q != NULL, "q != NULL");
    if (mFunctionName && q->mCount && q->mComponents) {
        const char *plain = q->mComponents[q->mCount - 1].name;
        char *renamed = nullptr;
        if (strcmp(mFunctionName, "__ct") == 0) renamed = _PDup(plain);
        else if (strcmp(mFunctionName, "__dt") == 0) renamed = _PCat("~", plain);
        if (renamed) {
            free(mFunctionName);
            mFunctionName = renamed;
            BuildText();
        }
    }
    mMemberText = _PCat(q->Text(), "::", mText, mConst ? " const" : nullptr, mVolatile ? " volatile" : nullptr);
}

MemberFunctionName::~MemberFunctionName() {
    free(mMemberText);
    delete mQualifier;
}
NameKind MemberFunctionName::Kind() { return MemberFunction; }
char *MemberFunctionName::Text() { return mMemberText; }

MemberVarName::MemberVarName(char *name, unsigned long length, Qualifier *q, Boolean isConst, Boolean isStatic,
                             Boolean isVolatile)
    : mMemberText(nullptr), mVarName(nullptr), mQualifier(q), mConst(isConst), mStatic(isStatic),
      mVolatile(isVolatile) {
    mVarName = length ? _PDupN(name, length) : _PDup(name);
    mMemberText = _PCat(mStatic ? "static " : nullptr, mConst ? "const " : nullptr, mVolatile ? "volatile " : nullptr,
                        q ? q->Text() : nullptr, "::", mVarName);
}

MemberVarName::~MemberVarName() {
    free(mMemberText);
    free(mVarName);
    delete mQualifier;
}
NameKind MemberVarName::Kind() { return MemberVar; }
char *MemberVarName::Text() { return mMemberText; }

// ---- the C interface --------------------------------------------------------------

extern "C" {

Name *demangle(char *name, char **rest, unsigned long options) {
    char *r = nullptr;
    Name *n = Demangle(name, r, options);
    if (rest) *rest = r;
    return n;
}

char *text(Name *name) { return name ? name->Text() : nullptr; }
NameKind kind(Name *name) { return name ? name->Kind() : VirtualName; }
void erase(Name *name) { delete name; }

char *qualifier(Name *name) {
    if (!name) return nullptr;
    Qualifier *q;
    switch (name->Kind()) {
    case MemberVar: q = static_cast<MemberVarName *>(name)->mQualifier; break;
    case MemberFunction: q = static_cast<MemberFunctionName *>(name)->mQualifier; break;
    case Class: q = static_cast<ClassName *>(name)->mQualifier; break;
    default: _DemangleAssert("name->Kind() == Class", __LINE__);
    }
    return q ? q->Text() : nullptr;
}

char *varName(Name *name) {
    if (!name) return nullptr;
    DM_ASSERT(name->Kind() == MemberVar, "name->Kind() == MemberVar");
    return static_cast<MemberVarName *>(name)->mVarName;
}

char *functionName(Name *name) {
    if (!name) return nullptr;
    DM_ASSERT(name->Kind() == Function || name->Kind() == MemberFunction,
              "name->Kind() == Function || name->Kind() == MemberFunction");
    return static_cast<FunctionName *>(name)->mFunctionName;
}

} // extern "C"

namespace {

// The const, static and volatile marks of a member function or variable.
const Boolean *Marks(Name *name) {
    NameKind k = name->Kind();
    if (k == MemberFunction) return &static_cast<MemberFunctionName *>(name)->mConst;
    DM_ASSERT(k == MemberVar, "name->Kind() == MemberVar");
    return &static_cast<MemberVarName *>(name)->mConst;
}

} // namespace

extern "C" {

Boolean isConstant(Name *name) { return name ? Marks(name)[0] : 0; }
Boolean isStatic(Name *name) { return name ? Marks(name)[1] : 0; }
Boolean isVolatile(Name *name) { return name ? Marks(name)[2] : 0; }

// The counted name is copied and demangled with options 13 (functions and
// variables, special names, kept argument lists); the text goes to the
// buffer only with room for its terminator.  The name is released here: no
// caller could reach it.
int DemangleID32(const unsigned char *counted, char *buffer, unsigned long size) {
    if (!counted || !buffer) return 0;
    unsigned long n = counted[0];
    char *copy = (char *)malloc(n + 1);
    if (!copy) return 0;
    memcpy(copy, counted + 1, n);
    copy[n] = 0;
    char *rest;
    Name *name = Demangle(copy, rest, DEMANGLE_FUNCTIONS | DEMANGLE_SPECIALS | DEMANGLE_KEEP_ARGS);
    free(copy);
    int ok = 0;
    if (name) {
        const char *t = name->Text();
        unsigned long len = _Len(t);
        if (t && len < size) {
            memcpy(buffer, t, len + 1);
            ok = 1;
        }
        delete name;
    }
    return ok;
}

int InitDemangleID32(void *) { return 1; }
int MangleID32(void *, void *) { return 0; }
int InitMangleID32(void *) { return 1; }

} // extern "C"

// The virtual tables of Qualifier and the function and member name classes
// under the names the library exports them by; each names the table's first
// slot, where an object's table pointer points.
__asm__(".globl __vft9Qualifier\n\t.set __vft9Qualifier, _ZTV9Qualifier+8\n\t"
        ".globl __vft12FunctionName4Name\n\t.set __vft12FunctionName4Name, _ZTV12FunctionName+8\n\t"
        ".globl __vft13MemberVarName4Name\n\t.set __vft13MemberVarName4Name, _ZTV13MemberVarName+8\n\t"
        ".globl __vft18MemberFunctionName4Name\n\t"
        ".set __vft18MemberFunctionName4Name, _ZTV18MemberFunctionName+8");
