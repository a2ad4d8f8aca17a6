// Numbers read with cin before ios::sync_with_stdio() and after it, with
// cin and with scanf, and the rest of the input with fgets: what cin's file
// buffer had read ahead is still there after the switch.
#include <iostream.h>
#include <stdio.h>

int main() {
    int a = 0, b = 0, c = 0;
    cin >> a;
    ios::sync_with_stdio();
    cin >> b;
    if (scanf("%d ", &c) != 1) c = -1;
    char rest[64] = "";
    if (!fgets(rest, sizeof rest, stdin)) rest[0] = 0;
    cout << "a=" << a << " b=" << b << " c=" << c << " rest=" << rest;
    return 0;
}
