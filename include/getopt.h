/* Command-line options: getopt and the long-option form getopt_long. */
#ifndef _GETOPT_H_VX
#define _GETOPT_H_VX
#include <_vxdefs.h>

struct option {
    const char *name;
    int         has_arg;   /* no_argument, required_argument, optional_argument */
    int        *flag;      /* null: getopt_long returns val; else *flag = val, returns 0 */
    int         val;
};
#define no_argument       0
#define required_argument 1
#define optional_argument 2

_VX_BEGIN
extern char *optarg;
extern int optind, opterr, optopt;
int getopt(int argc, char *const argv[], const char *options);
int getopt_long(int argc, char *const argv[], const char *options,
                const struct option *longopts, int *longindex);
int getopt_long_only(int argc, char *const argv[], const char *options,
                     const struct option *longopts, int *longindex);
_VX_END
#endif
