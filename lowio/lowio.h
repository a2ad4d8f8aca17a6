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

// Address of handle h's entry, or null when h is outside 0..65535 or the
// table cannot be opened or grown.
unsigned long *_HandleEntry(int h);

#endif
