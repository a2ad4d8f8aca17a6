/* The demangler's C interface from a C program: each argument is demangled
   with all name kinds accepted and printed with its kind, text and parts. */
#include <demangle.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
    int i;
    for (i = 1; i < argc; ++i) {
        char buf[256], *rest;
        Name *n;
        strcpy(buf, argv[i]);
        n = demangle(buf, &rest, DEMANGLE_FUNCTIONS | DEMANGLE_CLASSES | DEMANGLE_SPECIALS);
        /* The kind is printed even when demangle gives null; the text and parts need a non-null n. */
        printf("%s: kind %d", argv[i], (int)kind(n));
        if (n) {
            printf(" text \"%s\" rest \"%s\"", text(n), rest);
            if (kind(n) == MemberVar) printf(" var %s", varName(n));
            if (kind(n) == Function || kind(n) == MemberFunction) printf(" fn %s", functionName(n));
            /* Each part is asked for only when the kind has it: a class has a qualifier but no
               function or variable name. */
            if (kind(n) == MemberVar || kind(n) == MemberFunction || kind(n) == Class)
                printf(" in %s", qualifier(n));
            if (kind(n) == MemberVar || kind(n) == MemberFunction)
                printf(" marks %d%d%d", isConstant(n), isStatic(n), isVolatile(n));
        }
        printf("\n");
        /* Must follow the last use of n. */
        erase(n);
    }
    {
        /* The first byte is the length of the name after it: 9 for "__ct__3Fv". */
        static const unsigned char id[] = "\x09" "__ct__3Fv";
        char out[32];
        /* The literal is split because f is a hex digit and would otherwise join the \x05 escape. */
        printf("DemangleID32 %d\n", DemangleID32((const unsigned char *)"\x05" "f__Fi", out, sizeof out));
        printf("%s\n", out);
        printf("DemangleID32 %d\n", DemangleID32(id, out, sizeof out));
    }
    return 0;
}
