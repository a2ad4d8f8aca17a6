// The three standard streams: static blocks with handles 0, 1 and 2, text
// mode, 4096-byte buffering (stdin and stdout full, stderr line); start-up
// gives them their buffers and read-ahead blocks.
#include "stdio/stream.h"

#define STD_FLAGS (SF_STATIC | SF_LRECLDEF | SF_BLKSIZEDEF | SF_RECFMDEF)

FILE _StderrBlock = { nullptr, 0, 0, 4096, 0, 0, {0, 0}, 0, 0, 2, &_StdoutBlock, nullptr,
                      nullptr, nullptr, 1, KIND_HANDLE, -1, OM_WRITE, nullptr, _IOLBF, STD_FLAGS,
                      0, nullptr, nullptr, 0, 0, 3 };
FILE _StdoutBlock = { nullptr, 0, 0, 4096, 0, 0, {0, 0}, 0, 0, 1, &_StdinBlock, nullptr,
                      nullptr, nullptr, 1, KIND_HANDLE, -1, OM_WRITE, nullptr, _IOFBF, STD_FLAGS,
                      0, nullptr, nullptr, 0, 0, 3 };
FILE _StdinBlock  = { nullptr, 0, 0, 4096, 0, 0, {0, 0}, 0, 0, 0, nullptr, nullptr,
                      nullptr, nullptr, 1, KIND_HANDLE, -1, OM_READ, nullptr, _IOFBF, STD_FLAGS,
                      0, nullptr, nullptr, 0, 0, 3 };

extern "C" {
FILE *stdin = &_StdinBlock;
FILE *stdout = &_StdoutBlock;
FILE *stderr = &_StderrBlock;
}
