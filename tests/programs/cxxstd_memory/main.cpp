// Smart pointers, std::function and lambdas: ownership ends at the right
// moment, shared counts, weak pointers expire, callables are stored and
// called.
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Noisy prints when it is made and dropped, so the output shows the exact moment ownership ends.
// main moves, shares and releases such objects, then calls shapes through their base class and
// callables through std::function. Inner scopes in main force destruction at a chosen point,
// before the next line is printed.
struct Noisy {
    std::string name;
    explicit Noisy(std::string n) : name(std::move(n)) { std::cout << "make " << name << '\n'; }
    ~Noisy() { std::cout << "drop " << name << '\n'; }
};

struct Shape {
    // The vector below deletes its shapes through this base, so the destructor has to be virtual.
    virtual ~Shape() = default;
    virtual double Area() const = 0;
    virtual const char *Name() const = 0;
};
struct Square : Shape {
    double s;
    explicit Square(double x) : s(x) {}
    double Area() const override { return s * s; }
    const char *Name() const override { return "square"; }
};
struct Rect : Shape {
    double w, h;
    Rect(double a, double b) : w(a), h(b) {}
    double Area() const override { return w * h; }
    const char *Name() const override { return "rect"; }
};

static int Apply(const std::function<int(int, int)> &f, int a, int b) { return f(a, b); }

int main() {
    {
        std::unique_ptr<Noisy> a(new Noisy("a"));
        std::unique_ptr<Noisy> b = std::make_unique<Noisy>("b");
        // The move assignment destroys the old "a" at once and leaves b empty; "b" is dropped at
        // the end of the scope.
        a = std::move(b);
        std::cout << "a is " << a->name << ", b is " << (b ? "set" : "empty") << '\n';
    }
    std::shared_ptr<Noisy> s1 = std::make_shared<Noisy>("shared");
    std::weak_ptr<Noisy> w = s1;
    {
        std::shared_ptr<Noisy> s2 = s1;
        std::cout << "count " << s1.use_count() << '\n';
    }
    std::cout << "count " << s1.use_count() << ", expired " << w.expired() << '\n';
    // This was the last owner, so the object is dropped here even though w still refers to it.
    s1.reset();
    std::cout << "expired " << w.expired() << ", lock " << (w.lock() ? "set" : "empty") << '\n';

    std::vector<std::unique_ptr<Shape>> shapes;
    shapes.push_back(std::make_unique<Square>(3));
    shapes.push_back(std::make_unique<Rect>(2, 5));
    double total = 0;
    for (const auto &p : shapes) {
        std::cout << p->Name() << ' ' << p->Area() << '\n';
        total += p->Area();
    }
    std::cout << "total " << total << '\n';

    int base = 10;
    // base is copied when the lambda is made, so the call with 1 and 2 gives 13.
    auto add = [base](int a, int b) { return a + b + base; };
    std::function<int(int, int)> mul = [](int a, int b) { return a * b; };
    std::cout << Apply(add, 1, 2) << ' ' << Apply(mul, 6, 7) << ' ' << Apply(std::minus<int>(), 9, 4) << '\n';
    auto bound = std::bind(mul, std::placeholders::_1, 3);
    std::cout << "bound " << bound(5) << '\n';

    std::map<std::string, std::function<double(double)>> ops;
    ops["double"] = [](double x) { return 2 * x; };
    ops["square"] = [](double x) { return x * x; };
    int calls = 0;
    // calls is captured by reference, so the increment reaches main's variable. The map runs this
    // entry first, as its keys are sorted.
    ops["count"] = [&calls](double x) { return ++calls + x; };
    for (const auto &op : ops) std::cout << op.first << '(' << 1.5 << ")=" << op.second(1.5) << '\n';
    std::cout << "calls " << calls << '\n';

    // The lambda calls itself through fact, which must be captured by reference: a copy would be
    // taken before fact is initialised. fact also has to outlive every call.
    std::function<int(int)> fact = [&fact](int n) { return n <= 1 ? 1 : n * fact(n - 1); };
    std::cout << "10! = " << fact(10) << '\n';
    std::function<void()> empty;
    std::cout << "empty function " << (empty ? "callable" : "empty") << '\n';
    // The deleter is part of the unique_ptr's type, so the object is passed to its constructor as
    // well.
    auto deleter = [](Noisy *p) {
        std::cout << "custom delete ";
        delete p;
    };
    {
        std::unique_ptr<Noisy, decltype(deleter)> c(new Noisy("custom"), deleter);
    }
    // shared_ptr<int> would use plain delete by default; memory from new[] needs the array form.
    std::shared_ptr<int> arr(new int[4]{1, 2, 3, 4}, std::default_delete<int[]>());
    std::cout << "array " << arr.get()[3] << '\n';
    return 0;
}
