// Exception pointers and nested exceptions: an exception_ptr keeps the
// thrown object alive after its handler, rethrow_exception throws that same
// object again (also while it is being handled already), and the object is
// destroyed when the last holder lets go.
#include <exception>
#include <new>
#include <stdio.h>

// Live Tracked objects: both constructors add one and the destructor takes one away, so the count
// shows whether an exception object still exists.
static int g_live;

struct Tracked {
    int id;
    explicit Tracked(int i) : id(i) { ++g_live; }
    // Written out so that copies are counted too; the implicit copy constructor would skip the
    // increment and the count could fall below zero.
    Tracked(const Tracked &o) : id(o.id) { ++g_live; }
    ~Tracked() { --g_live; }
};

struct Oops : std::exception {
    const char *what() const noexcept override { return "oops"; }
};

struct Counter {
    // Runs before the handler is entered, so the exception still counts as uncaught and this
    // prints 1; inside the handler the count is back to 0.
    ~Counter() { printf("unwinding: %d uncaught\n", std::uncaught_exceptions()); }
};

// Walks a chain of nested exceptions by rethrowing each inner one and catching it here. The
// recursion ends when e carries nothing nested, as rethrow_if_nested then simply returns, or when
// the inner exception is an int.
static void Describe(const std::exception &e, int depth = 0) {
    printf("%*s%s\n", depth * 2, "", e.what());
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception &inner) {
        Describe(inner, depth + 1);
    } catch (int v) {
        printf("%*sint %d\n", depth * 2 + 2, "", v);
    }
}

int main() {
    std::exception_ptr none = std::current_exception();
    printf("outside a handler: %s\n", none ? "set" : "empty");

    std::exception_ptr kept;
    try {
        throw Tracked(1);
    } catch (...) {
        kept = std::current_exception();
    }
    printf("after the handler: %s, %d live\n", kept ? "set" : "empty", g_live);

    std::exception_ptr copy = kept;
    printf("copies compare equal: %d\n", copy == kept);
    // The same object, thrown again twice over.
    try {
        std::rethrow_exception(kept);
    } catch (Tracked &a) {
        try {
            std::rethrow_exception(copy);
        } catch (Tracked &b) {
            printf("rethrown within its own handler: id %d, same object %d\n", b.id, &a == &b);
        }
        a.id = 2;
    }
    try {
        std::rethrow_exception(kept);
    } catch (const Tracked &t) {
        printf("a change made in a handler stays: id %d\n", t.id);
    }
    // kept still owns the object, so one stays live until it is reset as well.
    copy = nullptr;
    printf("one holder left: %d live\n", g_live);
    kept = std::exception_ptr();
    printf("no holder left: %d live\n", g_live);

    std::exception_ptr made = std::make_exception_ptr(Oops());
    try {
        std::rethrow_exception(made);
    } catch (const std::exception &e) {
        printf("made: %s\n", e.what());
    }

    try {
        Counter c;
        throw 5;
    } catch (int) {
        printf("caught: %d uncaught\n", std::uncaught_exceptions());
    }

    try {
        try {
            try {
                throw 42;
            } catch (...) {
                // Must be called inside the handler: it captures the exception being handled, here
                // 42. The thrown type derives from both Oops and std::nested_exception, so the
                // outer clause can catch it as std::exception. Describe then prints bad_alloc's
                // text, "oops" indented by 2 and "int 42" by 4.
                std::throw_with_nested(Oops());
            }
        } catch (...) {
            std::throw_with_nested(std::bad_alloc());
        }
    } catch (const std::exception &e) {
        Describe(e);
    }

    try {
        std::nested_exception empty;
        // Only the pointer is examined, since rethrow_nested on an empty one would call
        // std::terminate.
        printf("nested outside a handler: %s\n", empty.nested_ptr() ? "set" : "empty");
    } catch (...) {
    }

    try {
        // volatile hides the negative length from the compiler, so it is checked when the
        // new-expression runs.
        volatile int n = -1;
        int *p = new int[n];
        delete[] p;
    } catch (const std::bad_array_new_length &e) {
        printf("%s\n", e.what());
    }

    // 64 exceeds the usual default alignment of new, so from C++17 on the aligned forms of
    // operator new and delete are chosen, and the remainder should be 0.
    struct alignas(64) Line { char c[64]; };
    Line *l = new Line;
    printf("aligned new: %d\n", (int)((unsigned long)l % 64));
    delete l;
    printf("%d live at the end\n", g_live);
    return 0;
}
