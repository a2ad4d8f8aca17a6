/* The name demangler: turns the compiler's encoded external names
   (__ct__7istreamFP9streambuf) back into readable declarations
   (istream::istream(streambuf*)).

   C and C++: demangle() returns a Name, text() gives its readable form,
   kind() what it is, erase() destroys it.  C++ code may also use the classes
   below.  Everything a Name returns stays valid until the Name is erased;
   everything else the parse built (argument lists and qualifier components
   that were not kept) is valid only until the next call of demangle(). */
#ifndef _DEMANGLE_H_VX
#define _DEMANGLE_H_VX
#include <_vxdefs.h>

/* option bits of demangle() */
#define DEMANGLE_FUNCTIONS  1ul   /* function and variable names, member or not */
#define DEMANGLE_CLASSES    2ul   /* a bare class name */
#define DEMANGLE_SPECIALS   4ul   /* special names (__vft..., __sinit..., ...) */
#define DEMANGLE_KEEP_ARGS  8ul   /* a function's argument list is kept with the name */
#define DEMANGLE_KEEP_QUAL 16ul   /* qualifier components are kept with the name */

typedef unsigned char Boolean;

/* What a Name is: the result of kind() and Name::Kind(). */
typedef enum NameKind {
    VirtualName = 0,      /* the base class itself */
    MemberVar = 1,
    Function = 2,
    MemberFunction = 3,
    Class = 4,
    Special = 5,
    Long = 6
} NameKind;

#ifdef __cplusplus
#include <_vxcxx.h>

class TypeNode;

/* One component of a class path: its plain name and its name followed by
   its template arguments. */
struct QualifierComponent {
    char *name;
    char *text;
};

/* A class path: Foo, Outer::Inner, Foo<int,Bar<int> >. */
class Qualifier _VX_FINAL {
public:
    unsigned long mCount;
    QualifierComponent *mComponents;
    char *mText;
    Boolean mOwnsComponents;

    Qualifier(unsigned long count, QualifierComponent *components, char *text, Boolean owns);
    virtual char *Text();
    ~Qualifier();
    static void *operator new(size_t n) _VX_NOEXCEPT;
    static void *operator new(size_t, void *where) _VX_NOEXCEPT { return where; }
    static void operator delete(void *p);
};

/* One entry of an argument list: a type written repeat times, or a
   reference back to an earlier argument. */
struct TypeEntry {
    TypeNode *type;
    unsigned long repeat;
    Boolean backRef;
    char *text;
    TypeEntry *next;
};

/* An argument list.  A kept list (DEMANGLE_KEEP_ARGS) owns its text and the
   text of every argument; its entries belong to the parse. */
class TypeList {
public:
    TypeEntry *mFirst, *mLast;
    unsigned long mCount;
    char *mText;
    char **mArgTexts;
    Boolean mTemporary;
    Boolean mReturnType;

    char *Text() { return mText; }
    ~TypeList();
    static void *operator new(size_t n) _VX_NOEXCEPT;
    static void *operator new(size_t, void *where) _VX_NOEXCEPT { return where; }
    static void operator delete(void *p);
};

/* How a type is built on its base. */
enum DKind { dNone = 0, dPointer = 1, dReference = 2, dArray = 3, dFunction = 4, dMember = 5 };

/* One type of a parse (lives only during the parse). */
class TypeNode {
public:
    enum { mConst = 0x03, mSigned = 0x0C, mUnsigned = 0x30, mVolatile = 0xC0 };
    unsigned char mModifiers;
    unsigned char mSeg16;
    struct {
        DKind dKind;
        char *dimension;       /* dArray */
        TypeList *args;        /* dFunction */
        Qualifier *memberOf;   /* dMember */
    } d;
    unsigned char mBaseKind;   /* 0-9 built-in, 10 class, 11 composite, 12 not set */
    Qualifier *mBaseClass;
    TypeNode *mInner;
    TypeNode *mEnclosing;
    Boolean mPrinting;
    char *mText;

    virtual char *Text();
    char *Build(char before);
    static void *operator new(size_t, void *where) _VX_NOEXCEPT { return where; }
};

class Name {
public:
    virtual ~Name();
    virtual NameKind Kind();
    virtual char *Text();
    static void *operator new(size_t n) _VX_NOEXCEPT;
    static void operator delete(void *p);
};

class ClassName : public Name {
public:
    Qualifier *mQualifier;
    ClassName(Qualifier *q);
    ~ClassName();
    NameKind Kind();
    char *Text();
};

class SpecialName : public Name {
public:
    char *mText;
    SpecialName(char *text);   /* takes the malloc'd text */
    ~SpecialName();
    NameKind Kind();
    char *Text();
};

class LongName : public Name {
public:
    char *mText;
    unsigned char mRealKind;
    LongName(const char *unparsed);
    LongName(Name *parsed);      /* destroys parsed */
    ~LongName();
    NameKind Kind();
    char *Text();
    virtual NameKind RealKind();   /* the kind of the name it stands for */
};

class FunctionName : public Name {
public:
    Boolean mOwnsArgs;
    char *mFunctionName;
    TypeList *mArgs;
    char *mText;
    FunctionName(char *name, unsigned long length, TypeList *args, Boolean owns);
    ~FunctionName();
    NameKind Kind();
    char *Text();
protected:
    void BuildText();
};

class MemberFunctionName : public FunctionName {
public:
    Qualifier *mQualifier;
    Boolean mConst, mStatic, mVolatile;
    Boolean mReturnType;
    char *mMemberText;
    MemberFunctionName(char *name, unsigned long length, Qualifier *q, TypeList *args,
                       Boolean isConst, Boolean isStatic, Boolean isVolatile, Boolean owns);
    ~MemberFunctionName();
    NameKind Kind();
    char *Text();
};

class MemberVarName : public Name {
public:
    char *mMemberText;
    char *mVarName;
    Qualifier *mQualifier;
    Boolean mConst, mStatic, mVolatile;
    MemberVarName(char *name, unsigned long length, Qualifier *q,
                  Boolean isConst, Boolean isStatic, Boolean isVolatile);
    ~MemberVarName();
    NameKind Kind();
    char *Text();
};

/* rest: set to the end of name, then on success after the part used. */
Name *Demangle(char *name, char *&rest, unsigned long options);

#else
typedef struct Name Name;
#endif

_VX_BEGIN
Name *demangle(char *name, char **rest, unsigned long options);
char *text(Name *name);
NameKind kind(Name *name);
void erase(Name *name);
char *qualifier(Name *name);
char *varName(Name *name);
char *functionName(Name *name);
Boolean isConstant(Name *name);
Boolean isStatic(Name *name);
Boolean isVolatile(Name *name);

/* Identifier-style entry points: counted is a length byte followed by that
   many characters.  1 when the text, with its terminator, fit in buffer. */
int DemangleID32(const unsigned char *counted, char *buffer, unsigned long size);
int InitDemangleID32(void *unused);
int MangleID32(void *unused1, void *unused2);   /* encoding is not offered: 0 */
int InitMangleID32(void *unused);
_VX_END

#endif
