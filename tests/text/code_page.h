// Lead-byte ranges and a multibyte maximum installed for one test.
#ifndef VXRT_TESTS_TEXT_CODE_PAGE_H
#define VXRT_TESTS_TEXT_CODE_PAGE_H

#include "startup/startup.h"
#include "text/ctype_table.h"

// Installs lead-byte ranges (or none) and a multibyte maximum for one test,
// and puts back what start-up left when it goes.
struct Code {
    unsigned char *saved_ranges;
    unsigned char *saved_max;
    unsigned char ranges[16];
    unsigned char max;
    Code(const unsigned char *r, unsigned char mb_max)
        : saved_ranges(_PGLOBAL_PTR->dbcs_ranges), saved_max(_MbCurMax), ranges(), max(mb_max) {
        if (r) {
            for (int i = 0; i < 16 && (i == 0 || r[i - 1] || (i & 1)); ++i) ranges[i] = r[i];
            _PGLOBAL_PTR->dbcs_ranges = ranges;
        } else {
            _PGLOBAL_PTR->dbcs_ranges = nullptr;
        }
        _MbCurMax = &max;
    }
    ~Code() {
        _PGLOBAL_PTR->dbcs_ranges = saved_ranges;
        _MbCurMax = saved_max;
    }
};

inline const unsigned char k932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};

#endif
