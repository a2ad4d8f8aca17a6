// The host interface: every service the library takes from the operating
// system goes through one of these operations.  Each returns 0 on success or
// a host error code (values below); callers map the code to errno or keep it
// in _doserrno.  The Linux implementation lives in host/linux/.
#ifndef VXRT_HOST_H
#define VXRT_HOST_H

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long APIRET;
typedef unsigned long HFILE;

// ---- host error codes ------------------------------------------------
enum {
    HOSTERR_INVALID_FUNCTION   = 1,
    HOSTERR_FILE_NOT_FOUND     = 2,
    HOSTERR_PATH_NOT_FOUND     = 3,
    HOSTERR_TOO_MANY_HANDLES   = 4,
    HOSTERR_ACCESS_DENIED      = 5,
    HOSTERR_INVALID_HANDLE     = 6,
    HOSTERR_NOT_ENOUGH_MEMORY  = 8,
    HOSTERR_BAD_FORMAT         = 11,
    HOSTERR_INVALID_ACCESS     = 12,
    HOSTERR_INVALID_DRIVE      = 15,
    HOSTERR_CURRENT_DIRECTORY  = 16,
    HOSTERR_NOT_SAME_DEVICE    = 17,
    HOSTERR_NO_MORE_FILES      = 18,
    HOSTERR_SHARING_VIOLATION  = 32,
    HOSTERR_LOCK_VIOLATION     = 33,
    HOSTERR_SHARING_BUFFER     = 36,
    HOSTERR_HANDLE_EOF         = 38,
    HOSTERR_FILE_EXISTS        = 80,
    HOSTERR_CANNOT_MAKE        = 82,
    HOSTERR_INVALID_PARAMETER  = 87,
    HOSTERR_NO_PROC_SLOTS      = 89,
    HOSTERR_INTERRUPT          = 95,
    HOSTERR_DEVICE_IN_USE      = 99,
    HOSTERR_BROKEN_PIPE        = 109,
    HOSTERR_OPEN_FAILED        = 110,
    HOSTERR_BUFFER_OVERFLOW    = 111,
    HOSTERR_DISK_FULL          = 112,
    HOSTERR_NO_MORE_SEARCH_HANDLES = 113,
    HOSTERR_INVALID_TARGET_HANDLE = 114,
    HOSTERR_INVALID_NAME       = 123,
    HOSTERR_WAIT_NO_CHILDREN   = 128,
    HOSTERR_NEGATIVE_SEEK      = 131,
    HOSTERR_SEEK_ON_DEVICE     = 132,
    HOSTERR_CHILD_NOT_COMPLETE = 129,
    HOSTERR_NO_CHILD_PROCESS   = 184,
    HOSTERR_INVALID_EXE        = 191,
    HOSTERR_EXE_MARKED_INVALID = 192,
    HOSTERR_ALREADY_EXISTS     = 183,
    HOSTERR_FILENAME_EXCED_RANGE = 206,
    HOSTERR_TIMEOUT            = 640,
    // the message service
    HOSTERR_MR_MSG_TOO_LONG    = 316,
    HOSTERR_MR_MID_NOT_FOUND   = 317,
    HOSTERR_MR_UN_ACC_MSGF     = 318,
    HOSTERR_MR_INV_MSGF_FORMAT = 319,
    // a system failure that no code above describes: this base plus the
    // library's errno value for it (<errno.h>)
    HOSTERR_SYSTEM_BASE        = 0x10000
};

// ---- files and handles --------------------------------------------------
// HostOpen open flags: what to do when the file exists (low nibble) and when
// it does not (high nibble).
enum {
    HOST_OPEN_EXISTING_FAIL    = 0x00,
    HOST_OPEN_EXISTING_OPEN    = 0x01,
    HOST_OPEN_EXISTING_REPLACE = 0x02,
    HOST_OPEN_NEW_FAIL         = 0x00,
    HOST_OPEN_NEW_CREATE       = 0x10
};
// HostOpen open mode: access | sharing | options.
enum {
    HOST_ACCESS_READ       = 0x0000,
    HOST_ACCESS_WRITE      = 0x0001,
    HOST_ACCESS_READWRITE  = 0x0002,
    HOST_SHARE_DENYRW      = 0x0010,
    HOST_SHARE_DENYWRITE   = 0x0020,
    HOST_SHARE_DENYREAD    = 0x0030,
    HOST_SHARE_DENYNONE    = 0x0040,
    HOST_OPEN_NOINHERIT    = 0x0080,
    HOST_OPEN_FAILONERROR  = 0x2000,
    HOST_OPEN_WRITETHROUGH = 0x4000
};
// Action reported by HostOpen.
enum { HOST_ACTION_EXISTED = 1, HOST_ACTION_CREATED = 2, HOST_ACTION_REPLACED = 3 };
// File attributes.
enum { HOST_ATTR_NORMAL = 0, HOST_ATTR_READONLY = 1, HOST_ATTR_HIDDEN = 2,
       HOST_ATTR_SYSTEM = 4, HOST_ATTR_DIRECTORY = 0x10, HOST_ATTR_ARCHIVED = 0x20 };
// Positioning methods.
enum { HOST_FILE_BEGIN = 0, HOST_FILE_CURRENT = 1, HOST_FILE_END = 2 };
// Handle types (low byte of HostQueryHandleType's type).
enum { HOST_HANDTYPE_FILE = 0, HOST_HANDTYPE_DEVICE = 1, HOST_HANDTYPE_PIPE = 2 };

APIRET HostOpen(const char *name, HFILE *handle, unsigned long *action,
                unsigned long size, unsigned long attributes,
                unsigned long open_flags, unsigned long open_mode, void *ea);
APIRET HostClose(HFILE h);
APIRET HostRead(HFILE h, void *buf, unsigned long count, unsigned long *actual);
APIRET HostWrite(HFILE h, const void *buf, unsigned long count, unsigned long *actual);
APIRET HostSetFilePtr(HFILE h, long distance, unsigned long method, unsigned long *newpos);
APIRET HostQueryHandleType(HFILE h, unsigned long *type, unsigned long *device_attr);

// Date and time words of the file-system stamps: date = day (bits 0-4) |
// month (5-8) | (year - 1980) (9-15); time = seconds / 2 (0-4) | minutes (5-10)
// | hours (11-15).  Local time.
typedef struct HostFileStatus {
    unsigned short create_date, create_time;
    unsigned short access_date, access_time;
    unsigned short write_date, write_time;
    unsigned long  size;          // bytes of data
    unsigned long  alloc;         // bytes allocated
    unsigned long  attributes;    // HOST_ATTR_...
} HostFileStatus;
enum { HOST_FIL_STANDARD = 1, HOST_FIL_QUERYFULLNAME = 5 };

APIRET HostSetFileSize(HFILE h, unsigned long size);
// Level HOST_FIL_STANDARD: a HostFileStatus.
APIRET HostQueryFileInfo(HFILE h, unsigned long level, void *buf, unsigned long len);
APIRET HostSetFileInfo(HFILE h, unsigned long level, void *buf, unsigned long len);
// Handle state: access (bits 0-2), sharing (0x70), no-inherit (0x80), ...
APIRET HostQueryHandleState(HFILE h, unsigned long *state);
// *target == 0xFFFFFFFF: a new lowest free handle; otherwise that handle
// (closed first if open).
APIRET HostDupHandle(HFILE h, HFILE *target);
APIRET HostRaiseHandleLimit(long delta, unsigned long *new_max);
APIRET HostFlushHandle(HFILE h);

// Whether text-mode writes end a line with LF alone instead of CR LF (the
// setting VXRT_TEXT_EOL=LF or native, for programs that feed Linux tools);
// read once.
bool HostTextWritesLF();
// Whether text mode translates nothing in either direction: no CR LF, no
// Ctrl-Z end of file (VXRT_TEXT_EOL=native); read once.
bool HostTextNative();

// ---- paths and directories ---------------------------------------------
// Names: "X:" names drive X (C: is "/" unless configured, VXRT_DRIVE_x=dir
// maps a drive), "\" and "/" both separate; names handed back use "\" after
// the drive.  An existing name is found in any case unless VXRT_CASE=exact.
// Missing files give 2 (110 from HostOpen), a missing directory 3.
// Level HOST_FIL_STANDARD: a HostFileStatus; level HOST_FIL_QUERYFULLNAME:
// the fully qualified name ("C:\dir\name") into buf.
APIRET HostQueryPathInfo(const char *path, unsigned long level, void *buf, unsigned long len);
APIRET HostSetPathInfo(const char *path, unsigned long level, void *buf, unsigned long len,
                       unsigned long options);
// A file open on a handle of the process gives 32; a read-only file or a
// directory 5.
APIRET HostDelete(const char *path);
// Deletes without keeping a recoverable copy.
APIRET HostForceDelete(const char *path);
// An existing new_path gives 5; a file open on a handle of the process 32;
// another drive or file system 17.
APIRET HostMove(const char *old_path, const char *new_path);
APIRET HostCreateDir(const char *path, void *ea);
APIRET HostDeleteDir(const char *path);
APIRET HostSetCurrentDir(const char *path);
// Drive 0 is the current drive, 1 is A:, 3 is C:.  The directory is given
// without drive and without a leading backslash.
APIRET HostQueryCurrentDir(unsigned long drive, char *buf, unsigned long *len);
APIRET HostQueryCurrentDrive(unsigned long *drive, unsigned long *logical_map);
APIRET HostSetDefaultDrive(unsigned long drive);
// Search control bits.
enum { HOST_SEARCH_PATH = 0, HOST_SEARCH_CUR_DIRECTORY = 1, HOST_SEARCH_ENVIRONMENT = 2,
       HOST_SEARCH_IGNORENETERRS = 4 };
// Looks for name in the directories of path_ref (a list separated by ";" or,
// with HOST_SEARCH_ENVIRONMENT, the name of a variable of the process's
// environment block as it was at start), in the current directory first with
// HOST_SEARCH_CUR_DIRECTORY.  The full name found ("C:\dir\name", the name
// as it is on disk) goes to buf; 2 when nothing is found, 111 when buf is
// too small.
APIRET HostSearchPath(unsigned long control, const char *path_ref, const char *name,
                      char *buf, unsigned long len);

// Finding directory entries.  The last component of pattern may hold the
// wildcards "*" and "?"; names match without regard to case unless
// VXRT_CASE=exact, and a trailing ".EXE" also matches the name without it.
// Normal files always qualify, directories only with HOST_ATTR_DIRECTORY in
// attributes.  One entry per call (*count = 1).  18 when nothing (more)
// matches, 3 when the directory is missing.
typedef unsigned long HDIR;
enum { HOST_HDIR_SYSTEM = 1, HOST_HDIR_CREATE = 0xFFFFFFFF };
typedef struct HostFindBuf {
    HostFileStatus status;
    unsigned char  name_len;
    char           name[256];     // the entry's own name, NUL-terminated
} HostFindBuf;
// *hdir: HOST_HDIR_CREATE for a new search handle (returned in *hdir),
// HOST_HDIR_SYSTEM for the one reusable handle.  level: HOST_FIL_STANDARD.
APIRET HostFindFirst(const char *pattern, HDIR *hdir, unsigned long attributes, HostFindBuf *buf,
                     unsigned long len, unsigned long *count, unsigned long level);
APIRET HostFindNext(HDIR hdir, HostFindBuf *buf, unsigned long len, unsigned long *count);
APIRET HostFindClose(HDIR hdir);

// ---- memory ----------------------------------------------------------
enum {
    HOST_PAG_READ     = 0x0001,
    HOST_PAG_WRITE    = 0x0002,
    HOST_PAG_EXECUTE  = 0x0004,
    HOST_PAG_COMMIT   = 0x0010,
    HOST_PAG_DECOMMIT = 0x0020,
    HOST_OBJ_TILE     = 0x0040,   // 64 KB aligned
    HOST_PAG_DEFAULT  = HOST_PAG_READ | HOST_PAG_WRITE | HOST_PAG_COMMIT
};
// Pages, committed or only reserved; the address is a multiple of 4096 (of
// 65536 with HOST_OBJ_TILE) and committed pages read as zero.
APIRET HostAllocMem(void **base, unsigned long size, unsigned long flags);
// Commits (HOST_PAG_COMMIT | access) or decommits pages inside a reservation.
APIRET HostSetMem(void *base, unsigned long size, unsigned long flags);
// Gives back a whole block that HostAllocMem returned.
APIRET HostFreeMem(void *base);
// Moves a whole committed block that HostAllocMem returned to a new address
// and makes it size bytes: its pages move with their contents (no copying),
// added pages read as zero, pages past size are dropped.  *base becomes the
// new address, which is never the old one; on failure the block is left as
// it was.
APIRET HostMoveMem(void **base, unsigned long size);

// Named shared memory: a block of pages known by a name (compared without
// regard to case).  On Linux the names are private to the process: no other
// process can open them.  flags as for HostAllocMem (commit or only reserve).
// 183 when the name is taken.
APIRET HostAllocSharedMem(void **base, const char *name, unsigned long size, unsigned long flags);
// The block of that name, or 2 when there is none.
APIRET HostGetNamedSharedMem(void **base, const char *name, unsigned long flags);
APIRET HostFreeSharedMem(void *base);

// ---- process ---------------------------------------------------------
// The process information block.  The process id is its first word; the
// environment block is a sequence of NUL-terminated strings ended by an
// empty string.
typedef struct HostProcessInfo {
    unsigned long pid;
    unsigned long ppid;
    unsigned long module;
    char         *cmdline;      // program name NUL, arguments NUL NUL
    char         *env;          // environment block
    int           argc;         // the program's own view of its arguments
    char        **argv;
} HostProcessInfo;

typedef struct HostThreadInfo {
    unsigned long tid;
    void         *stack_base;
    void         *stack_limit;
} HostThreadInfo;

APIRET HostGetInfoBlocks(HostThreadInfo **thread, HostProcessInfo **process);

// System values for HostQuerySysInfo.
enum {
    HOST_QSV_MAX_PATH_LENGTH = 1,
    HOST_QSV_PAGE_SIZE       = 10,
    HOST_QSV_VERSION_MAJOR   = 11,
    HOST_QSV_VERSION_MINOR   = 12,
    HOST_QSV_VERSION_REVISION = 13,
    HOST_QSV_MS_COUNT        = 14,
    HOST_QSV_TIME_LOW        = 15,
    HOST_QSV_TIME_HIGH       = 16
};
// Fills buf with one 32-bit word per value from first to last.
APIRET HostQuerySysInfo(unsigned long first, unsigned long last, void *buf, unsigned long len);

typedef struct HostDateTime {
    unsigned char  hours;
    unsigned char  minutes;
    unsigned char  seconds;
    unsigned char  hundredths;
    unsigned char  day;
    unsigned char  month;
    unsigned short year;
    short          timezone;    // minutes west of UTC, -1 when not known
    unsigned char  weekday;     // 0 Sunday
} HostDateTime;
// The local date and time: UTC seconds plus the offset that the library's
// current time-zone rule gives (see HostSetLocalTimeRule).
APIRET HostGetDateTime(HostDateTime *dt);
// Installs the rule that turns UTC seconds into local seconds (the library's
// time-zone rule).  Without one, local time is UTC.
void HostSetLocalTimeRule(long (*utc_to_local)(long utc_seconds));
// UTC seconds since 1970 and the millisecond part.
void HostGetUtcTime(long *seconds, unsigned long *millis);
// UTC seconds as cheaply as the host can read them: the seconds the host
// stamps files with, which may lag HostGetUtcTime's by a clock tick.
long HostGetUtcSeconds(void);

// HostExit actions.
enum { HOST_EXIT_THREAD = 0, HOST_EXIT_PROCESS = 1 };
// Ends the process (action 1): the process-end calls registered with
// HostAtProcessEnd run first (newest first), then the process ends with code.
void HostExit(unsigned long action, unsigned long code) __attribute__((noreturn));

// ---- loader glue: how a program's entry object hands the process over ----
// Records the process as the kernel started it: builds the process
// information block and the environment block.  envp must be the pointer the
// kernel left on the initial stack (the auxiliary vector follows it): the
// host finds its fast paths there.
void HostStartProcess(int argc, char **argv, char **envp);
// The fast paths the host found at start-up (none when the setting
// VXRT_FASTPATH=0 turns them off): the processor's SSE2 unit for the block
// and string functions, the kernel's fast system-call entry, clocks read
// without a system call.
enum { HOST_FAST_SSE2 = 1, HOST_FAST_SYSENTRY = 2, HOST_FAST_VDSO_CLOCK = 4 };
unsigned long HostQueryFastPaths(void);
// The program's image as the kernel described it at start-up (the
// auxiliary vector): its program headers and the 16 random bytes the kernel
// made for the process.  Any of them may be null/0 when the kernel gave none.
typedef struct HostProgramImage {
    const void          *phdr;      // the program headers, as loaded
    unsigned long        phnum;
    unsigned long        phent;     // bytes per header
    const unsigned char *random;    // 16 bytes
} HostProgramImage;
APIRET HostQueryProgramImage(HostProgramImage *image);
// Makes block the calling thread's thread pointer: %gs then addresses it
// from offset 0, as the i386 TLS ABI expects (the block's first word must be
// its own address).  The child of a process start inherits it.
APIRET HostSetThreadPointer(void *block);
// Registers a call for the host's process end (as the host calls a module's
// entry when the process ends).  At most 8.
int HostAtProcessEnd(void (*fn)(void));

// ---- exceptions and signals --------------------------------------------
// Report record flags.
enum {
    HOST_EH_NONCONTINUABLE = 0x01,
    HOST_EH_UNWINDING      = 0x02,
    HOST_EH_EXIT_UNWIND    = 0x04,
    HOST_EH_NESTED_CALL    = 0x10
};
// Handler results.
enum { HOST_XCPT_CONTINUE_SEARCH = 0, HOST_XCPT_CONTINUE_EXECUTION = 0xFFFFFFFFul };
// Exception codes the host raises.
enum : unsigned long {
    HOST_XCPT_GUARD_PAGE            = 0x80000001ul,
    HOST_XCPT_UNABLE_TO_GROW_STACK  = 0x80010001ul,
    HOST_XCPT_ACCESS_VIOLATION      = 0xC0000005ul,
    HOST_XCPT_IN_PAGE_ERROR         = 0xC0000006ul,
    HOST_XCPT_ILLEGAL_INSTRUCTION   = 0xC000001Cul,
    HOST_XCPT_INVALID_LOCK_SEQUENCE = 0xC000001Dul,
    HOST_XCPT_NONCONTINUABLE        = 0xC0000024ul,
    HOST_XCPT_INVALID_DISPOSITION   = 0xC0000025ul,
    HOST_XCPT_BAD_STACK             = 0xC0000027ul,
    HOST_XCPT_INVALID_UNWIND_TARGET = 0xC0000028ul,
    HOST_XCPT_ARRAY_BOUNDS_EXCEEDED = 0xC0000093ul,
    HOST_XCPT_FLOAT_DENORMAL        = 0xC0000094ul,
    HOST_XCPT_FLOAT_DIVIDE_BY_ZERO  = 0xC0000095ul,
    HOST_XCPT_FLOAT_INEXACT_RESULT  = 0xC0000096ul,
    HOST_XCPT_FLOAT_INVALID         = 0xC0000097ul,
    HOST_XCPT_FLOAT_OVERFLOW        = 0xC0000098ul,
    HOST_XCPT_FLOAT_STACK_CHECK     = 0xC0000099ul,
    HOST_XCPT_FLOAT_UNDERFLOW       = 0xC000009Aul,
    HOST_XCPT_INTEGER_DIVIDE_BY_ZERO = 0xC000009Bul,
    HOST_XCPT_INTEGER_OVERFLOW      = 0xC000009Cul,
    HOST_XCPT_PRIVILEGED_INSTRUCTION = 0xC000009Dul,
    HOST_XCPT_DATATYPE_MISALIGNMENT = 0xC000009Eul,
    HOST_XCPT_BREAKPOINT            = 0xC000009Ful,
    HOST_XCPT_SINGLE_STEP           = 0xC00000A0ul,
    HOST_XCPT_PROCESS_TERMINATE     = 0xC0010001ul,
    HOST_XCPT_ASYNC_PROCESS_TERMINATE = 0xC0010002ul,
    HOST_XCPT_SIGNAL                = 0xC0010003ul
};
// Kinds of a HOST_XCPT_SIGNAL (its first parameter).
enum { HOST_SIG_INTR = 1, HOST_SIG_KILLPROC = 3, HOST_SIG_BREAK = 4 };

typedef struct HostExceptionReport {
    unsigned long code;
    unsigned long flags;
    struct HostExceptionReport *nested;
    void         *address;
    unsigned long param_count;
    unsigned long params[4];
} HostExceptionReport;

// Context record flags.
enum { HOST_CONTEXT_CONTROL = 0x1, HOST_CONTEXT_INTEGER = 0x2, HOST_CONTEXT_SEGMENTS = 0x4,
       HOST_CONTEXT_FLOATING_POINT = 0x8 };

typedef struct HostFpReg { unsigned long lo, hi; unsigned short exponent; } __attribute__((packed)) HostFpReg;

typedef struct HostContext {
    unsigned long flags;
    // floating-point state (HOST_CONTEXT_FLOATING_POINT)
    unsigned long fp_env[7];     // control, status, tag, error offset, error selector, data offset, data selector
    HostFpReg     fp_regs[8];    // st(0) .. st(7)
    // segments (HOST_CONTEXT_SEGMENTS)
    unsigned long gs, fs, es, ds;
    // integer registers (HOST_CONTEXT_INTEGER)
    unsigned long edi, esi, eax, ebx, ecx, edx;
    // control registers (HOST_CONTEXT_CONTROL)
    unsigned long ebp, eip, cs, eflags, esp, ss;
} HostContext;

struct HostExceptionRegistration;
typedef unsigned long (*HostExceptionHandler)(HostExceptionReport *report,
                                              struct HostExceptionRegistration *registration,
                                              HostContext *context, void *dispatcher);
// A registration record: the previous record of the thread's chain and the
// handler.  Records may be larger (the handler may keep its own data behind).
typedef struct HostExceptionRegistration {
    struct HostExceptionRegistration *prev;
    HostExceptionHandler handler;
} HostExceptionRegistration;
#define HOST_CHAIN_END ((HostExceptionRegistration *)-1)

// The head of the current thread's handler chain, a word the library reads
// and writes directly (the library starts no threads: there is one).
extern HostExceptionRegistration *_HostChain;
static inline HostExceptionRegistration **HostChainHead(void) { return &_HostChain; }
APIRET HostSetExceptionHandler(HostExceptionRegistration *r);
APIRET HostUnsetExceptionHandler(HostExceptionRegistration *r);
// Calls every registered handler from the innermost outward until one
// continues execution; returns 0 then.  When none does: an error-severity
// code (top bits 11) takes the host's default action and ends the process;
// any other code makes the call return 1.
APIRET HostRaiseException(HostExceptionReport *report);
// Calls every handler above target (HOST_CHAIN_END: all) with the unwinding
// flag, removing each from the chain; then continues at continuation with the
// stack as a normal return would leave it (null: returns to the caller).
APIRET HostUnwindException(HostExceptionRegistration *target, void *continuation,
                           HostExceptionReport *report);
// The stack is being cut back to stack (longjmp, a C++ catch): exception
// dispatches running in the frames below it are over.
void HostAbandonFrames(void *stack);
APIRET HostAcknowledgeSignal(unsigned long kind);
// Asks for (1) or gives up (0) the keyboard signals of the session.
APIRET HostSetSignalFocus(unsigned long on);

// ---- synchronisation ---------------------------------------------------
// Hold back asynchronous signals (nesting); the count after the call.
APIRET HostEnterMustComplete(unsigned long *nesting);
APIRET HostExitMustComplete(unsigned long *nesting);
APIRET HostEnterCritSec(void);
APIRET HostExitCritSec(void);
typedef unsigned long HMTX;
APIRET HostCreateMutex(const char *name, HMTX *m, unsigned long attributes, int owned);
APIRET HostRequestMutex(HMTX m, unsigned long timeout_ms);
APIRET HostReleaseMutex(HMTX m);

// ---- keyboard and screen ------------------------------------------------
// The keyboard is handle 0 and the screen handle 1.  When handle 0 is a
// terminal, it is put in key mode (no line editing, no echo, CR and the
// flow-control keys passed through, the signal keys kept) only while a call
// waits for or looks at a key, and given its own settings back before the
// call returns, when a signal is dispatched, and when the process ends.
// Otherwise the same services read handle 0 as it is.  Terminal escape
// sequences become extended keys: character 0 or 0xE0 with the PC scan code
// and HOST_KBD_EXTENDED; a sequence whose rest does not follow within a
// short time is delivered as the plain characters that came.
typedef unsigned long HKBD;    // 0: the default keyboard
typedef unsigned long HVIO;    // 0: the default screen
typedef struct HostKeyInfo {
    unsigned char  chr;        // the character; 0 or 0xE0 for an extended key
    unsigned char  scan;       // PC scan code
    unsigned char  status;     // HOST_KBD_...
    unsigned char  reserved;
    unsigned short shift;      // HOST_KBD_SHIFT_...
    unsigned long  time;       // millisecond counter when the key was taken
} HostKeyInfo;
enum { HOST_KBD_EXTENDED = 0x02, HOST_KBD_FINAL = 0x40 };
enum { HOST_KBD_SHIFT_RIGHT = 0x01, HOST_KBD_SHIFT_LEFT = 0x02, HOST_KBD_SHIFT_CTRL = 0x04,
       HOST_KBD_SHIFT_ALT = 0x08 };
enum { HOST_KBD_WAIT = 0, HOST_KBD_NOWAIT = 1 };
// End of input on handle 0, or a terminal that has hung up, is
// HOSTERR_HANDLE_EOF.
// Takes the next key.  HOST_KBD_NOWAIT with no key waiting: status 0.  95
// when a signal interrupted the wait.
APIRET HostKbdCharIn(HostKeyInfo *key, unsigned long wait, HKBD kbd);
// The next key without taking it: HOST_KBD_FINAL in status when one waits.
APIRET HostKbdPeek(HostKeyInfo *key, HKBD kbd);
// An edited line: at most len->max characters (further ones are refused with
// a bell), backspace or the terminal's erase key removes the last one, CR or
// LF ends the line (echoed as CR; not stored).  The characters are echoed to
// the screen; len->count receives their number.  Only HOST_KBD_WAIT.
typedef struct HostStringInLength { unsigned short max; unsigned short count; } HostStringInLength;
APIRET HostKbdStringIn(char *buf, HostStringInLength *len, unsigned long wait, HKBD kbd);
// Writes length bytes to the screen, all of them or an error.
APIRET HostVioWriteTty(const char *text, unsigned long length, HVIO vio);

// ---- mixed addressing --------------------------------------------------
// A 16:16 address (selector in the high half, offset in the low half) and
// the flat address it stands for.  The selector is the number of the 64 KB
// tile that holds the address and the offset is the address within it, so
// every flat address has exactly one 16:16 form and null is 0:0.
unsigned long HostFlatToSel(const void *flat);
void *HostSelToFlat(unsigned long far16);

// ---- messages --------------------------------------------------------
// Fetches message msgno from the message file, substituting inserts for
// %1 ... %9; the text is not terminated; *msglen is its length.  segheader
// is the caller's bound-message segment header (bound messages are looked up
// there first; the library binds none).
APIRET HostGetMessage(const void *segheader, char **inserts, unsigned long count,
                      char *buf, unsigned long buflen, unsigned long msgno,
                      const char *file, unsigned long *msglen);

// ---- national language -------------------------------------------------
typedef struct HostCountryCode { unsigned long country; unsigned long codepage; } HostCountryCode;
// Fills buf with (first, last) lead-byte pairs ended by a pair of zeros.
APIRET HostQueryDbcsEnv(unsigned long len, const HostCountryCode *cc, char *buf);

// ---- program execution and modules ------------------------------------
// HostExecProgram flags.  The argument block is the program's name NUL, its
// arguments as one line NUL, then NUL; the line is split into arguments at
// spaces and tabs, double quotes group (a run of backslashes before a quote
// is halved and an odd one makes the quote literal).  The environment block
// is strings NUL, then NUL.
enum {
    HOST_EXEC_SYNC        = 0,      // start and wait: the result pair is the child's end
    HOST_EXEC_ASYNCRESULT = 2,      // start and go on: the result's first word is the pid;
                                    // HostWaitChild collects the end
    HOST_EXEC_ARGV        = 0x100,  // the argument block is a list of strings ended by an
                                    // empty one, each an argument as it stands
    HOST_EXEC_REPLACE     = 0x200   // the calling process becomes the program (returns
                                    // only on failure)
};
// How a child ended (termination codes).  For a normal end the second word
// is the exit code (0..255); when a signal ended the child it is the
// signal's number and the code is HOST_TC_TRAP for a fault (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGTRAP, SIGSYS) or HOST_TC_KILLPROCESS for any other.
enum { HOST_TC_EXIT = 0, HOST_TC_HARDERROR = 1, HOST_TC_TRAP = 2, HOST_TC_KILLPROCESS = 3 };
typedef struct HostResultCodes {
    unsigned long code_terminate;
    unsigned long code_result;
} HostResultCodes;
// Starts program (a host name; no search is made) with the argument and
// environment blocks.  The child keeps the handles not opened with
// HOST_OPEN_NOINHERIT, and has the default action for every signal (the
// host's own handlers and its ignoring of broken pipes are not passed on).
// On failure the program's name goes to fail_name (at most fail_len bytes,
// terminated): 2 or 3 when it is missing, 5 when it cannot be run, 191 when
// it is not a program, 8 without memory, 89 when no process can be made.
APIRET HostExecProgram(char *fail_name, unsigned long fail_len, unsigned long flags,
                       const char *args, const char *env, HostResultCodes *result,
                       const char *program);
// HostWaitChild actions and options.
enum { HOST_DCWA_PROCESS = 0, HOST_DCWA_PROCESSTREE = 1 };
enum { HOST_DCWW_WAIT = 0, HOST_DCWW_NOWAIT = 1 };
// Collects the end of child pid (0: any child) and frees what the host kept
// of it; *pid_out is the child's pid.  128 when the process has no children
// (184 when pid is not one of them), 129 with HOST_DCWW_NOWAIT when none has
// ended yet.  A process tree is waited for as its first process (Linux
// reports the ends of a process's own children only).
APIRET HostWaitChild(unsigned long action, unsigned long option, HostResultCodes *result,
                     unsigned long *pid_out, unsigned long pid);

// Modules.  A module is an i386 ELF file (a shared object or a program)
// that the process holds mapped, read-only, for as long as it is loaded; no
// code of it runs.  A name with a drive or a separator is taken as it stands,
// a bare name is looked for in the current directory and then in the
// directories of the LIBPATH setting, each time as given and, when it has no
// extension, then with ".DLL" appended.  Loading the
// same file again gives the same handle and counts a reference.  2 when the
// file is not found, 11 when it is not an i386 ELF file, 5 for a directory.
typedef unsigned long HMODULE;
APIRET HostLoadModule(char *fail_name, unsigned long fail_len, const char *name, HMODULE *module);
// Drops one reference; the last one unmaps the module.  6 for a handle that
// names no loaded module.
APIRET HostFreeModule(HMODULE module);

// ---- POSIX services ----------------------------------------------------
// What the POSIX layer needs beyond the operations above.  Names are host
// names (MapPath: drive letters and both separators; a Linux path is one).
// A name that exists already gives 80; a name too long 206.

// A file's full status, as the kernel keeps it.
typedef struct HostNodeStatus {
    unsigned long      mode;          // type (0170000) and permission (07777) bits
    unsigned long      nlink, uid, gid;
    unsigned long long ino, dev, rdev;
    unsigned long long size;
    unsigned long      blksize;
    unsigned long long blocks;        // 512-byte units
    long               atime, mtime, ctime;          // UTC seconds
    unsigned long      atime_ns, mtime_ns, ctime_ns;
} HostNodeStatus;
enum { HOST_NODE_NOFOLLOW = 1 };
APIRET HostQueryNodeStatus(const char *path, unsigned long flags, HostNodeStatus *st);
APIRET HostQueryHandleNodeStatus(HFILE h, HostNodeStatus *st);
// Permission bits (07777) of a file, by name or by handle (path null).
APIRET HostSetNodeMode(const char *path, HFILE h, unsigned long mode);
// Owner and group (-1: unchanged), by name (the link itself with
// HOST_NODE_NOFOLLOW) or by handle (path null).
APIRET HostSetNodeOwner(const char *path, HFILE h, long uid, long gid, unsigned long flags);
// Access and modification times (UTC seconds and nanoseconds); times null:
// now.  The link itself with HOST_NODE_NOFOLLOW.
APIRET HostSetNodeTimes(const char *path, const long *times4, unsigned long flags);
APIRET HostCreateFifo(const char *path, unsigned long mode);
// A symbolic link at path holding target as it stands, or (symbolic 0) a
// second name for the existing file target.
APIRET HostCreateLink(const char *target, const char *path, int symbolic);
// The text of the symbolic link at path (not terminated); 87 when it is
// not a link.
APIRET HostReadLink(const char *path, char *buf, unsigned long len, unsigned long *actual);
// The absolute Linux name of an existing file, every link resolved.
APIRET HostQueryNativeName(const char *path, char *buf, unsigned long len);
// A pipe: handles for its read and write ends; flags HOST_OPEN_NOINHERIT
// keeps both from child processes.
APIRET HostCreatePipe(HFILE *read_end, HFILE *write_end, unsigned long flags);
// Waits; 95 when a signal cut the wait short (the time left in remaining).
APIRET HostSleep(long seconds, long nanoseconds, long *remaining2);
// Clocks: 0 the real-time clock (UTC), 1 the monotonic clock, 2 the process's
// processor time.  87 for another clock.
APIRET HostQueryClock(unsigned long clock, long *seconds, long *nanoseconds);
APIRET HostQueryClockResolution(unsigned long clock, long *seconds, long *nanoseconds);
// Processor time used, in microseconds: by the process (user, system) and by
// its ended, waited-for children (user, system).
APIRET HostQueryProcessTimes(unsigned long long *usec4);
// Resource limits (the kernel's resource numbers); 0xFFFFFFFF is unlimited.
APIRET HostQueryLimit(unsigned long resource, unsigned long *cur, unsigned long *max);
APIRET HostSetLimit(unsigned long resource, unsigned long cur, unsigned long max);
// Real and effective user and group ids.
APIRET HostQueryIds(unsigned long *ids4);
// The machine's name, terminated; 111 when it does not fit.
APIRET HostQueryHostName(char *buf, unsigned long len);
// Processors the process may run on.
unsigned long HostQueryProcessorCount(void);
// Signals by their kernel numbers, for the ones the host does not take for
// itself (not SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGINT, SIGTERM, SIGQUIT:
// those give 87).  fn runs when the signal arrives, at once (no deferral);
// HOST_SIGCALL_DEFAULT and HOST_SIGCALL_IGNORE as fn give the kernel's
// default and ignoring.  A broken pipe stays ignored unless fn is a call.
#define HOST_SIGCALL_DEFAULT ((void (*)(int))0)
#define HOST_SIGCALL_IGNORE  ((void (*)(int))1)
enum { HOST_SIGCALL_RESETHAND = 1, HOST_SIGCALL_NODEFER = 2, HOST_SIGCALL_RESTART = 4 };
APIRET HostSetSignalCall(unsigned long kernel_sig, void (*fn)(int), unsigned long flags);
// Sends a kernel signal to a process (0 tests that it exists); 5 when not
// allowed, 184 when there is no such process.
APIRET HostSignalProcess(unsigned long pid, unsigned long kernel_sig);
// Blocks (how 0), unblocks (1) or sets (2) the kernel signals of mask (bit
// n-1 for signal n); the previous mask into *old.
APIRET HostBlockSignals(int how, unsigned long long mask, unsigned long long *old);
// A kernel SIGALRM after seconds (0: none); the seconds left of the previous
// request into *previous.
APIRET HostSetAlarm(unsigned long seconds, unsigned long *previous);
// Directory streams: one entry per call; 18 at the end.
typedef struct HostDirStream {
    HFILE         handle;
    unsigned long next, end;
    unsigned char buf[4096];
} HostDirStream;
typedef struct HostDirEntry {
    unsigned long long ino;
    unsigned char      type;      // 4 directory, 8 regular file, 10 link, 1 fifo, 2 char device, 0 unknown
    char               name[256];
} HostDirEntry;
APIRET HostOpenDir(const char *path, HostDirStream *ds);
APIRET HostReadDir(HostDirStream *ds, HostDirEntry *e);
APIRET HostRewindDir(HostDirStream *ds);
APIRET HostCloseDir(HostDirStream *ds);

#ifdef __cplusplus
}
#endif

#endif
