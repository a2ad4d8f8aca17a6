// Program execution inside the library: resolving program names and
// starting programs from argument blocks.
#ifndef VXRT_PROCESS_PROCESS_H
#define VXRT_PROCESS_PROCESS_H

// The program path for a spawn or exec (malloc'd; the caller frees it), or
// null with errno set: 23 for a bad or missing name, 13 without memory, 60
// for other host errors.  With search, a name without a drive and not
// beginning with a separator is looked for along "PATH".
char *_ResolveProgram(const char *path, int search);

// The environment block: each string NUL, then NUL (malloc'd).  From envp
// when it is given, else from the library's environment vector.  Null with
// errno 13 when there is no memory.
char *_BuildEnvBlock(char *const *envp);

// Starts the resolved path (mode 0: and waits; 1: and goes on; 2: and ends
// this process) with the argument block and the environment.  Takes over
// path and args: both are freed on every path.  Returns as the mode says, or
// -1 with errno set.
int _StartProgram(int mode, char *path, char *args, char *const *envp);

#endif
