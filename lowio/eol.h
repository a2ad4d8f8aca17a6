// Text output's line ends: LF written as CR LF, in one pass that finds the
// LFs and copies at once.  The handle layer's _write and the stream layer's
// _WriteOut share it; each keeps its own rule for a full area.
#ifndef VXRT_LOWIO_EOL_H
#define VXRT_LOWIO_EOL_H

namespace eol {

// Copies src[0..n) into dst[0..room) with each LF as CR LF, stopping before
// the first byte that does not fit (an LF needs two bytes of room).  *taken
// receives the source bytes consumed; the result is the bytes stored.
typedef unsigned (*ExpandFn)(unsigned char *dst, unsigned room, const unsigned char *src,
                             unsigned n, unsigned *taken);

// The form chosen for this processor (the SSE2 form when the host reports
// the unit and the fast paths are on), filled at the first call.
extern ExpandFn Expand;

// Both forms, for the tests to hold against each other.
unsigned ExpandScalar(unsigned char *dst, unsigned room, const unsigned char *src, unsigned n,
                      unsigned *taken);
unsigned ExpandSse2(unsigned char *dst, unsigned room, const unsigned char *src, unsigned n,
                    unsigned *taken);
bool HaveSse2();

} // namespace eol

#endif
