// C++ on vxrt: classes, virtual functions, operator new and delete, and a
// static object whose destructor runs at process end.
#include <stdio.h>

struct Shape {
    virtual ~Shape() {}
    virtual double Area() const = 0;
    virtual const char *Name() const = 0;
};

struct Rect : Shape {
    double w, h;
    Rect(double w_, double h_) : w(w_), h(h_) {}
    double Area() const override { return w * h; }
    const char *Name() const override { return "rectangle"; }
};

struct Circle : Shape {
    double r;
    explicit Circle(double r_) : r(r_) {}
    double Area() const override { return 3.14159265358979 * r * r; }
    const char *Name() const override { return "circle"; }
};

struct Farewell {
    ~Farewell() { printf("static destructor ran at process end\n"); }
} farewell;

int main() {
    Shape *shapes[] = { new Rect(3, 4), new Circle(1.5) };
    for (Shape *s : shapes) {
        printf("%-10s area %8.3f\n", s->Name(), s->Area());
        delete s;
    }
    return 0;
}
