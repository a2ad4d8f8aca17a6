// Command lines: how the host turns the line of an argument block into
// argument strings and back.
#ifndef VXRT_HOST_LINUX_EXEC_H
#define VXRT_HOST_LINUX_EXEC_H

namespace hostimpl {

// Splits line into arguments at spaces and tabs; double quotes group, and a
// run of backslashes before a quote is halved, an odd run making the quote
// literal.  Each argument goes to out (NUL-terminated, one after another;
// out needs Len(line) + 1 bytes) and its start to argv, when these are not
// null.  Returns the number of arguments.
int SplitLine(const char *line, char *out, char **argv);
// The environment string that carries an argument line to a child of the
// runtime when the child's argument strings do not show it as it was
// written (quotes, runs of spaces): "VXRT_CMDLINE=line".
extern const char kCmdlineVar[];
enum { kCmdlineVarLen = 13 };   // "VXRT_CMDLINE="

} // namespace hostimpl

#endif
