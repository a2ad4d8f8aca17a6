// The handle layer's internal interface: the handle table's flag bits and
// the routines the stream layer, start-up and the stream classes call.
#ifndef VXRT_LOWIO_LOWIO_H
#define VXRT_LOWIO_LOWIO_H

// Handle flags (bits 0-15 of a handle's entry in the handle table).
enum {
    HF_DEVICE       = 0x01,
    HF_TEXT         = 0x02,
    HF_APPEND       = 0x04,
    HF_DEVEOF       = 0x08,
    HF_CTRLZCUT     = 0x10,
    HF_CTRLZDROPPED = 0x20
};

// The handle table: 60 reserved bytes, the number of committed entries, then
// one 32-bit entry per handle (flags in bits 0-15).  Reserved at 0x41000
// bytes, committed page by page.
struct _HandleTable {
    unsigned char reserved[60];
    unsigned long committed;
    unsigned long entry[65536];      // entry[h] for handle h
};
enum { _HANDLE_TABLE_SIZE = 0x41000, _HANDLE_MAX = 65535 };
static_assert(__builtin_offsetof(_HandleTable, committed) == 60, "handle table count");
static_assert(__builtin_offsetof(_HandleTable, entry) == 64, "handle table entries");
static_assert(sizeof(_HandleTable) <= _HANDLE_TABLE_SIZE, "handle table reservation");

// Address of handle h's entry, or null when h is outside 0..65535 or the
// table cannot be opened or grown.
unsigned long *_HandleEntry(int h);

// The flags of handle h, or 0 when it has no entry.
int _HandleFlags(int h);
// Replace / OR in; both give the new flags, or -1 when there is no entry.
int _HandleSetFlags(int h, int flags);
int _HandleAddFlags(int h, int bits);
// 1 when the entry exists and any bit of mask is set, else 0.
int _HandleHasFlags(int h, int mask);

// Opens a handle (open flags O_..., sharing SH_..., permission S_I...).
// The new handle, or -1 with errno set.
int _OpenHandle(const char *path, int oflag, int shflag, int pmode);
// Duplicates h onto target (-1: the lowest free handle).  The new handle
// (target -1) or 0, or -1 with errno set.
int _DupHandle(int h, int target);
// Host code 0 gives value back; 5, 6, 33 set errno 43, others errno 60 with
// _doserrno; both give -1.
int _MapHandleError(unsigned long rc, int value);
// One host read / write.  The count, or -1 with errno set; a write that
// took fewer bytes than asked gives errno 45 and -1.
int _RawRead(int h, void *buf, unsigned count);
int _RawWrite(int h, const void *buf, unsigned count);

#endif
