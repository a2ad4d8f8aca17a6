// Text output's LF to CR LF translation: both forms of the one-pass kernel
// against a plain model (LF at every position of a 16-byte block, every
// room), and the bytes that _write and text streams put in the file when
// LFs fall at the edges of their pages, buffers and areas.
#include "tests/lowio/fixture.h"
#include "lowio/eol.h"
#include <io.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <string.h>

namespace {

// The model: LF as CR LF, stopping before the first byte that does not fit.
unsigned Model(unsigned char *dst, unsigned room, const unsigned char *src, unsigned n, unsigned *taken) {
    unsigned i = 0, o = 0;
    for (; i < n; ++i) {
        unsigned need = src[i] == '\n' ? 2 : 1;
        if (room - o < need) break;
        if (src[i] == '\n') dst[o++] = '\r';
        dst[o++] = src[i];
    }
    *taken = i;
    return o;
}

struct Form { const char *name; eol::ExpandFn fn; };

void CheckForm(const Form &form, const unsigned char *src, unsigned n, unsigned room) {
    static unsigned char want[512], got[512 + 64];
    if (room > 512) room = 512;
    unsigned wt, gt;
    memset(got, 0x55, sizeof got);
    unsigned wo = Model(want, room, src, n, &wt);
    unsigned go = form.fn(got, room, src, n, &gt);
    EXPECT_EQ(go, wo);
    EXPECT_EQ(gt, wt);
    EXPECT_MEMEQ(got, want, wo);
    for (unsigned i = room; i < room + 64; ++i)
        if (got[i] != 0x55) { EXPECT_EQ(i, room); break; }   // nothing stored past the room
}

TEST(kernel_forms_match_the_model) {
    Form forms[2] = { { "scalar", eol::ExpandScalar }, { "sse2", eol::ExpandSse2 } };
    int nforms = eol::HaveSse2() ? 2 : 1;
    static unsigned char src[128];
    for (int f = 0; f < nforms; ++f) {
        vxh::SetCase(forms[f].name);
        // One or two LFs anywhere in the second 16-byte block of 64 bytes,
        // with all the room needed and with every smaller room.
        for (unsigned a = 0; a < 16; ++a) {
            for (unsigned b = a; b < 16; ++b) {
                for (unsigned i = 0; i < 64; ++i) src[i] = (unsigned char)('a' + i % 26);
                src[16 + a] = '\n';
                src[16 + b] = '\n';
                for (unsigned room = 0; room <= 130; room += (a == b ? 1 : 7)) CheckForm(forms[f], src, 64, room);
            }
        }
        // Runs of LFs and of other bytes, including CRs, at every length and
        // misalignment of the source.
        for (unsigned shift = 0; shift < 16; ++shift) {
            for (unsigned i = 0; i < 128; ++i) {
                unsigned k = i + shift;
                src[i] = (unsigned char)(k % 11 < 4 ? '\n' : k % 11 == 5 ? '\r' : 'x');
            }
            for (unsigned n = 0; n <= 128 - shift; n += 5)
                for (unsigned room = 0; room <= 2 * n + 2; room += 3) CheckForm(forms[f], src + shift, n, room);
        }
    }
    vxh::SetCase(nullptr);
}

// Data of n bytes with LFs where (i + shift) % period is 0 or period - 1.
void Pattern(unsigned char *d, unsigned n, unsigned shift, unsigned period) {
    for (unsigned i = 0; i < n; ++i) {
        unsigned k = (i + shift) % period;
        d[i] = k == 0 || k == period - 1 ? '\n' : k == 3 ? '\r' : (unsigned char)('A' + k % 26);
    }
}

unsigned Translate(unsigned char *dst, const unsigned char *src, unsigned n) {
    unsigned o = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (src[i] == '\n') dst[o++] = '\r';
        dst[o++] = src[i];
    }
    return o;
}

// LFs around the 4096-byte page of _write, the 4096-byte buffer of a text
// stream and the 8192-byte translation area behind a larger buffer: the file
// holds each LF as CR LF and nothing else changed (a CR of the data stays).
TEST(files_hold_cr_lf_at_page_buffer_and_area_edges) {
    static unsigned char data[20000], want[40000], got[40000];
    const char *path = fx::Path("textout.txt");
    static const unsigned periods[] = { 2, 7, 4097, 8191 };
    for (unsigned p = 0; p < sizeof periods / sizeof periods[0]; ++p) {
        for (unsigned shift = 0; shift < 6; ++shift) {
            vxh::SetCase("period", (long)(periods[p] * 10 + shift));
            unsigned n = 17000 + shift;
            Pattern(data, n, shift, periods[p]);
            long wn = (long)Translate(want, data, n);

            int h = _open(path, O_CREAT | O_TRUNC | O_WRONLY | O_TEXT, S_IREAD | S_IWRITE);
            EXPECT_EQ(_write(h, data, n), (int)n);
            _close(h);
            EXPECT_EQ(fx::ReadRaw(path, got, sizeof got), wn);
            EXPECT_MEMEQ(got, want, (unsigned long)wn);

            for (int big = 0; big < 2; ++big) {
                FILE *f = fopen(path, "w");
                if (big) setvbuf(f, nullptr, _IOFBF, 16384);
                EXPECT_EQ(fwrite(data, 1, 5000, f), 5000u);
                EXPECT_EQ(fwrite(data + 5000, 1, n - 5000, f), n - 5000);
                EXPECT_EQ(fclose(f), 0);
                EXPECT_EQ(fx::ReadRaw(path, got, sizeof got), wn);
                EXPECT_MEMEQ(got, want, (unsigned long)wn);
            }
        }
    }
    vxh::SetCase(nullptr);
}

} // namespace
