// Interim: the parts of buffering that shut-down needs, until the stream
// engine lands.  Writes buffered bytes with LF -> CR LF.
#include "stdio/stream.h"
#include "host/host.h"
#include <stdlib.h>

int _Flush(FILE *f) {
    if (f->last_op == OP_WRITE && f->count) {
        unsigned long w;
        for (unsigned i = 0; i < f->count; ++i) {
            unsigned char c = f->buf_base[i];
            if (c == '\n' && f->text) HostWrite(f->handle, "\r\n", 2, &w);
            else HostWrite(f->handle, &c, 1, &w);
        }
        f->count = 0;
        f->cur = f->buf_base;
    }
    f->last_op = OP_NEITHER;
    return 0;
}

extern "C" int fflush(FILE *f) {
    if (f) return _Flush(f) ? -1 : 0;
    return 0;
}

extern "C" int _fcloseall(void) { return 0; }

void _FreeFCB(FILE *f, int) {
    if (f->buf_base && !(f->flags & SF_USERBUF)) {
        if (((unsigned long)f->buf_base & 4095) == 0) HostFreeMem(f->buf_base);
        else free(f->buf_base);
    }
    f->buf_base = f->cur = nullptr;
}
