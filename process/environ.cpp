// The environment: getenv and _putenv over the vector that start-up built.
#include "startup/startup.h"
#include "startup/errors.h"
#include "startup/except.h"
#include <stdlib.h>
#include "startup/legacy_alias.h"

namespace {
// Does entry s name the n-character name, followed by "=" (or, when
// bare_ok, by the end of the string)?
bool Names(const char *s, const char *name, unsigned long n, bool bare_ok) {
    for (unsigned long i = 0; i < n; ++i)
        if (s[i] != name[i]) return false;
    return s[n] == '=' || (bare_ok && s[n] == 0);
}
unsigned long Len(const char *s) { unsigned long n = 0; while (s[n]) ++n; return n; }
}

extern "C" char *getenv(const char *name) {
    if (!name) return nullptr;
    _GlobalArea *g = _PGLOBAL_PTR;
    if (!g->env_vector) return nullptr;
    unsigned long n = Len(name);
    for (char **p = g->env_vector; *p; ++p)
        if (Names(*p, name, n, false)) return *p + n + 1;
    return nullptr;
}

// Adds, replaces or hides a variable.  The caller's string itself goes into
// the vector (it is not copied).  The vector's capacity is the count rounded
// up to 16 plus the null slot, so it grows when the count is a multiple of 16.
extern "C" int _putenv(char *string) {
    _CRITLIB_GUARD();
    if (!string) return -1;
    _GlobalArea *g = _PGLOBAL_PTR;
    unsigned long n = 0;
    while (string[n] && string[n] != '=') ++n;
    unsigned long len = Len(string);
    for (unsigned long i = 0; i < g->env_count; ++i) {
        if (Names(g->env_vector[i], string, n, true)) {
            g->env_bytes += len - Len(g->env_vector[i]);
            g->env_vector[i] = string;
            return 0;
        }
    }
    if (g->env_count % 16 == 0) {
        char **v = (char **)realloc(g->env_vector, (g->env_count + 17) * sizeof(char *));
        if (!v) { errno = 13; return -1; }
        g->env_vector = v;
        _environ = v;
    }
    g->env_vector[g->env_count++] = string;
    g->env_vector[g->env_count] = nullptr;
    g->env_bytes += len + 1;
    return 0;
}

VX_LEGACY_ALIAS(putenv, _putenv);
