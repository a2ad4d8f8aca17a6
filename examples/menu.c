/* A menu driven by the keyboard: Left and Right (or Home and End) move the
   bar, Enter picks an item, F1 shows help, Esc or q leaves.  Extended keys
   come from _getch as two codes: 0 or 0xE0, then the scan code.  "make demo"
   types the keys of menu.keys; run build/examples/menu in a terminal to
   drive it yourself. */
#include <conio.h>

#define KEY_HOME  71
#define KEY_LEFT  75
#define KEY_RIGHT 77
#define KEY_END   79
#define KEY_F1    59

static const char *const items[] = { "Open", "Save", "Print", "Quit" };
#define COUNT 4

static void draw(int sel) {
    int i;
    _cputs("\r");
    for (i = 0; i < COUNT; ++i)
        _cprintf(i == sel ? " [%s]" : "  %s ", items[i]);
}

int main(void) {
    int sel = 0, c;
    _cputs("Left/Right to move, Enter to pick, F1 for help, Esc to leave\r\n");
    for (;;) {
        draw(sel);
        c = _getch();
        if (c == -1) break;                       /* the keyboard has gone */
        if (c == 0 || c == 0xE0) {
            int scan = _getch();
            switch (scan) {
            case KEY_LEFT:  sel = (sel + COUNT - 1) % COUNT; break;
            case KEY_RIGHT: sel = (sel + 1) % COUNT; break;
            case KEY_HOME:  sel = 0; break;
            case KEY_END:   sel = COUNT - 1; break;
            case KEY_F1:    _cputs("\r\nhelp: the arrows move, Enter picks\r\n"); break;
            default:        _cprintf("\r\nkey %#x %d has no use here\r\n", c, scan); break;
            }
        } else if (c == '\r') {
            _cprintf("\r\npicked %s\r\n", items[sel]);
            if (sel == COUNT - 1) return 0;
        } else if (c == 27 || c == 'q') {
            break;
        }
    }
    _cputs("\r\nleft the menu\r\n");
    return 0;
}
