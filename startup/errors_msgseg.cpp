// The message segment: a small code object of its own that begins with the
// host's bound-message header and holds the message retrieval entry.  The
// library binds no texts here; the header goes to the host's message service
// ahead of the caller's arguments, so that the service could look for bound
// messages before it reads the message file.
//
// Layout: FF "MSGSEG32" 00, 01 80 00 00 2C 00 00 00, the retrieval entry,
// then the closing bytes FF 00 00 FF FF.
//
// _MsgSegRetrieve(inserts, count, buf, buflen, msgno, file, msglen) calls
// HostGetMessage(header, inserts, count, buf, buflen, msgno, file, msglen)
// and returns its result.  The header's address is found relative to the
// entry, so the segment does not depend on where it is loaded.
__asm__(
    ".section .text.vxrt_msgseg,\"ax\",@progbits\n"
    ".globl _MsgSegHeader\n"
    ".type _MsgSegHeader,@object\n"
    "_MsgSegHeader:\n"
    "  .byte 0xFF\n"
    "  .ascii \"MSGSEG32\"\n"
    "  .byte 0x00\n"
    "  .byte 0x01, 0x80, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00\n"
    ".size _MsgSegHeader, . - _MsgSegHeader\n"
    ".globl _MsgSegRetrieve\n"
    ".type _MsgSegRetrieve,@function\n"
    "_MsgSegRetrieve:\n"
    "  call 1f\n"
    "1:\n"
    "  popl %eax\n"
    "  subl $(1b - _MsgSegHeader), %eax\n"
    // Keep the stack 16-byte aligned at the call: 12 bytes of padding, the
    // seven arguments copied (each push moves the next one up to 40(%esp)),
    // and the header.
    "  subl $12, %esp\n"
    "  pushl 40(%esp)\n"
    "  pushl 40(%esp)\n"
    "  pushl 40(%esp)\n"
    "  pushl 40(%esp)\n"
    "  pushl 40(%esp)\n"
    "  pushl 40(%esp)\n"
    "  pushl 40(%esp)\n"
    "  pushl %eax\n"
    "  call HostGetMessage\n"
    "  addl $44, %esp\n"
    "  ret\n"
    ".size _MsgSegRetrieve, . - _MsgSegRetrieve\n"
    ".globl _MsgSegEnd\n"
    "_MsgSegEnd:\n"
    "  .byte 0xFF, 0x00, 0x00, 0xFF, 0xFF\n"
    ".text\n");
