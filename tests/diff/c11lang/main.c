/* The language of C99 and C11 as modern code uses it, with the library
   calls it leans on: _Thread_local counters (static and extern linkage,
   initialised and zeroed), static_assert on the types of <stdint.h> and
   <stddef.h>, bool, designated initialisers for arrays and nested structs,
   compound literals passed and modified, variable-length arrays (2-D,
   sizeof at run time), variadic macros with __VA_ARGS__, _Generic,
   _Alignas/_Alignof with max_align_t, flexible array members, anonymous
   unions, inline functions, restrict, %a of exact values, va_copy. */
#include <assert.h>
#include <inttypes.h>
#include <limits.h>
#include <stdalign.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static_assert(sizeof(int64_t) == 8 && sizeof(intptr_t) == sizeof(void *), "exact widths");
static_assert(INT_FAST8_MAX >= 127 && UINT_LEAST16_MAX >= 65535, "least and fast types");
static_assert(_Alignof(max_align_t) >= _Alignof(long long), "max_align_t");
static_assert(SIZE_MAX >= 65535 && PTRDIFF_MAX >= 65535, "size limits");
static_assert(LLONG_MIN < -LLONG_MAX + 1 || LLONG_MIN == -LLONG_MAX - 1, "two's complement");

/* LOG needs at least one argument after fmt, since the comma before __VA_ARGS__ stays. __LINE__ %
   1 is always 0, so the output does not change when lines move. */
#define LOG(fmt, ...) printf("[%s:%d] " fmt "\n", __func__, __LINE__ % 1, __VA_ARGS__)
/* The arguments push the descending list to the right, and COUNT_ARGS_ picks whatever lands in
   seventh place: for (a, b, c) that place holds 3. It works for one to six arguments. They are
   dropped unexpanded into code, so they need not be declared. */
#define COUNT_ARGS(...) COUNT_ARGS_(__VA_ARGS__, 6, 5, 4, 3, 2, 1, 0)
#define COUNT_ARGS_(a, b, c, d, e, f, n, ...) n
/* Typedefs such as size_t select the entry of their underlying type, so the printed name depends
   on the platform. Plain, signed and unsigned char are three distinct types and need an entry
   each. */
#define TYPE_NAME(x) _Generic((x), \
    _Bool: "bool", char: "char", signed char: "signed char", unsigned char: "unsigned char", \
    short: "short", unsigned short: "unsigned short", int: "int", unsigned: "unsigned", \
    long: "long", unsigned long: "unsigned long", long long: "long long", \
    unsigned long long: "unsigned long long", float: "float", double: "double", \
    long double: "long double", default: "other")

_Thread_local int calls = 100;       /* initialised: .tdata */
static _Thread_local long hits;      /* zeroed: .tbss */
static _Thread_local char tag[12] = "tls-tag";
_Thread_local struct { int depth; double weight; } tstate = { .depth = 3, .weight = 0.5 };

struct point { int x, y; };
struct shape {
    /* Selects which half of the union is meaningful. CIRCLE is 0, so a zero-filled shape is a
       circle of radius 0. */
    enum { CIRCLE, RECT } kind;
    union {                           /* anonymous */
        struct { struct point centre; int radius; };
        struct { struct point corner[2]; };
    };
};

struct message {
    uint16_t type;
    uint16_t length;
    unsigned char body[];             /* flexible member */
};

static inline int area(const struct shape *s) {
    /* Whole-number arithmetic with 3 for pi: radius 4 gives 48. */
    if (s->kind == CIRCLE) return 3 * s->radius * s->radius;
    /* abs lets the two corners come in either order: (0,2) and (6,-3) give 6 * 5 = 30. */
    return abs(s->corner[1].x - s->corner[0].x) * abs(s->corner[1].y - s->corner[0].y);
}

static int bump(void) {
    ++hits;
    return ++calls;
}

static struct point mid(struct point a, struct point b) {
    return (struct point){ .x = (a.x + b.x) / 2, .y = (a.y + b.y) / 2 };
}

/* cols has to be declared before m, because the row stride of m is computed from it at run time. */
static void fill(size_t rows, size_t cols, int m[rows][cols]) {
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c) m[r][c] = (int)(r * cols + c);
}

/* After fill, the diagonal element i holds i * (n + 1), so n = 3 gives 0 + 4 + 8 = 12. */
static long trace(size_t n, int m[n][n]) {
    long t = 0;
    for (size_t i = 0; i < n; ++i) t += m[i][i];
    return t;
}

/* restrict promises that dst and src do not overlap. The unsigned product wraps modulo 2^32. */
static void copy_words(size_t n, uint32_t *restrict dst, const uint32_t *restrict src) {
    for (size_t i = 0; i < n; ++i) dst[i] = src[i] * 2654435761u;
}

static double sum_twice(int n, ...) {
    va_list ap, again;
    va_start(ap, n);
    /* The copy is taken before any va_arg, so the second loop starts again at the first argument.
       The caller must pass n doubles; 1.5, 2.25 and -0.75 add up to 3.0, returned as 6.0. */
    va_copy(again, ap);
    double s = 0;
    for (int i = 0; i < n; ++i) s += va_arg(ap, double);
    for (int i = 0; i < n; ++i) s += va_arg(again, double);
    va_end(again);
    va_end(ap);
    return s;
}

int main(void) {
    /* Thread-local storage: initial values, updates, addresses stable. */
    printf("tls: calls %d hits %ld tag \"%s\" depth %d weight %.2f\n", calls, hits, tag,
           tstate.depth, tstate.weight);
    int *where = &calls;
    for (int i = 0; i < 5; ++i) bump();
    /* Seven characters plus two and the NUL take 10 of the 12 bytes in tag. */
    strcat(tag, "+5");
    tstate.depth *= 7;
    printf("tls: calls %d hits %ld tag \"%s\" depth %d, same address %s\n", calls, hits, tag,
           tstate.depth, where == &calls ? "yes" : "no");
    printf("tls aligned: %s\n", ((uintptr_t)&tstate.weight % _Alignof(double)) == 0 ? "yes" : "no");

    /* Designated initialisers with gaps and overrides. */
    int sparse[10] = { [2] = 20, [7] = 70, [3] = 30, 31, [2] = 21 };
    /* An initialiser without a designator continues after the last one, so 31 lands in [4], and
       the later [2] replaces 20 with 21: 0 0 21 30 31 0 0 70 0 0. */
    for (size_t i = 0; i < 10; ++i) printf("%d%c", sparse[i], i == 9 ? '\n' : ' ');
    /* The highest designator sets the length to four. Element 2 is not named, so it is zeroed and
       prints as a circle of area 0. */
    struct shape shapes[] = {
        { .kind = CIRCLE, .centre = { 1, 2 }, .radius = 4 },
        { .kind = RECT, .corner = { [1] = { .x = 6, .y = -3 }, [0] = { .y = 2 } } },
        [3] = { .kind = RECT, .corner = { { -1, -1 }, { 1, 1 } } },
    };
    for (size_t i = 0; i < sizeof shapes / sizeof shapes[0]; ++i)
        printf("shape %zu: %s, area %d\n", i, shapes[i].kind == CIRCLE ? "circle" : "rect",
               area(&shapes[i]));

    /* Compound literals: as arguments, as lvalues, with static duration. */
    struct point m = mid((struct point){ 10, 20 }, (struct point){ .y = -4, .x = 2 });
    /* This unnamed array is modifiable and lives until main returns, so arr stays valid. */
    int *arr = (int[]){ 5, 4, 3, 2, 1 };
    arr[1] = 40;
    printf("mid (%d,%d), arr %d %d %d, area %d\n", m.x, m.y, arr[0], arr[1], arr[4],
           area(&(struct shape){ .kind = CIRCLE, .radius = 3 }));

    /* Variable-length arrays. */
    for (size_t n = 1; n <= 5; n += 2) {
        int vla[n][n + 1];
        int sq[n][n];
        fill(n, n + 1, vla);
        fill(n, n, sq);
        printf("vla %zux%zu: sizeof %zu, last %d, trace %ld\n", n, n + 1, sizeof vla,
               vla[n - 1][n], trace(n, sq));
    }

    /* Variadic macros and _Generic. */
    LOG("%s=%d", "answer", 42);
    LOG("%" PRId64 " and %" PRIu8, INT64_C(-1) << 40, (uint8_t)300);
    printf("args: %d %d %d\n", COUNT_ARGS(a), COUNT_ARGS(a, b, c), COUNT_ARGS(1, 2, 3, 4, 5, 6));
    int8_t i8 = 0;
    uint_fast16_t uf16 = 0;
    size_t sz = 0;
    ptrdiff_t pd = 0;
    intmax_t im = 0;
    /* In C a character constant such as 'a' has type int, so it does not select the char entry. */
    printf("types: %s, %s, %s, %s, %s, %s, %s, %s\n", TYPE_NAME(i8), TYPE_NAME(uf16), TYPE_NAME(sz),
           TYPE_NAME(pd), TYPE_NAME(im), TYPE_NAME('a'), TYPE_NAME(1.0f), TYPE_NAME((bool)2));
    printf("fast/least sizes: %zu %zu %zu %zu\n", sizeof(int_fast8_t), sizeof(int_fast16_t),
           sizeof(int_fast32_t), sizeof(int_least16_t));

    /* Alignment and flexible members. */
    alignas(32) unsigned char block[64];
    /* sizeof *msg does not count the characters of body, so their five bytes are added here. */
    struct message *msg = malloc(sizeof *msg + 5);
    if (!msg) return 1;
    *msg = (struct message){ .type = 7, .length = 5 };
    /* No NUL is stored after the text, so the printf below limits %s by msg->length. */
    memcpy(msg->body, "hello", 5);
    printf("align: block %s, max_align_t %zu, message %zu+%u \"%.*s\"\n",
           (uintptr_t)block % 32 == 0 ? "aligned" : "MISALIGNED", alignof(max_align_t),
           sizeof *msg, msg->length, (int)msg->length, (char *)msg->body);
    /* The size is a multiple of the alignment, as C11 asked of aligned_alloc. */
    void *aligned = aligned_alloc(64, 256);
    printf("aligned_alloc(64): %s\n", aligned && (uintptr_t)aligned % 64 == 0 ? "aligned" : "no");
    free(aligned);
    free(msg);

    /* bool conversions and restrict copies. */
    bool flags[] = { 0, 1, 2, -1, 0.5 };
    int truth = 0;
    /* Reads the flags as binary digits, first one highest. Any nonzero value converts to 1, even
       0.5, so 0 1 1 1 1 gives 15. */
    for (size_t i = 0; i < 5; ++i) truth = truth * 2 + flags[i];
    uint32_t src[4] = { 1, 2, 3, UINT32_MAX }, dst[4];
    copy_words(4, dst, src);
    printf("bools %d, words %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n", truth,
           dst[0], dst[1], dst[2], dst[3]);

    /* Exact hexadecimal floating output and va_copy. */
    const double hx[] = { 0x1.8p1, -0x1p-1074, 0x1.fffffffffffffp1023, 0.1, 1.0 / 3, 0.0 };
    /* The values include the smallest subnormal and the largest finite double; rounding the latter
       to three hex digits carries through every digit. */
    for (size_t i = 0; i < sizeof hx / sizeof hx[0]; ++i)
        printf("%%a %a  %%.3a %.3a  %%A %A\n", hx[i], hx[i], hx[i]);
    printf("sum_twice %.1f\n", sum_twice(3, 1.5, 2.25, -0.75));
    printf("__STDC_VERSION__ at least C99: %s, hosted %d\n",
           __STDC_VERSION__ >= 199901L ? "yes" : "no", __STDC_HOSTED__);
    return 0;
}
