/* A small key=value configuration reader.
   1. Opens app.conf, measures it (fseek to the end, ftell, rewind) and
      reads it line by line, remembering each setting's offset (ftell).
      Blank lines and lines starting with ';' or '#' are comments; a line
      "[name]" starts a section whose name prefixes the following keys.
   2. A variable APP_<KEY> in the environment overrides a setting; ${NAME}
      in a value is replaced by the environment's NAME (empty when unset).
   3. Every setting is published with putenv as CONF_<KEY>=value and read
      back with getenv; then a few are changed, emptied and hidden.
   4. The settings are written to app.out, one value is patched in place
      (fopen "r+", fseek to the offset ftell gave while writing), and the
      file is read back and listed, with a return to a position ftell gave,
      an ungetc, and a tail-style fseek back from the end.  Its size in bytes
      comes from a binary stream.
   5. A new file is renamed over it (removing the old one first where the
      rename is refused). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ctype.h>

#define MAXSET 32

struct setting {
    char key[64];
    char value[128];
    long offset;          /* of the line in app.conf */
    char *env;            /* the CONF_ string given to putenv (kept while in use) */
};

static struct setting set[MAXSET];
static int nset;

static char *trim(char *s) {
    char *e;
    while (isspace((unsigned char)*s)) ++s;
    e = s + strlen(s);
    while (e > s && isspace((unsigned char)e[-1])) *--e = 0;
    return s;
}

static void expand(const char *in, char *out, size_t size) {
    size_t used = 0;
    while (*in && used + 1 < size) {
        const char *close;
        if (in[0] == '$' && in[1] == '{' && (close = strchr(in, '}')) != NULL) {
            char name[64];
            const char *v;
            size_t n = (size_t)(close - in - 2);
            if (n >= sizeof name) n = sizeof name - 1;
            memcpy(name, in + 2, n);
            name[n] = 0;
            v = getenv(name);
            while (v && *v && used + 1 < size) out[used++] = *v++;
            in = close + 1;
        } else {
            out[used++] = *in++;
        }
    }
    out[used] = 0;
}

static char *publish(const char *key, const char *value) {
    char *s = malloc(strlen(key) + strlen(value) + 7);
    char *p;
    if (!s) return NULL;
    sprintf(s, "CONF_%s=%s", key, value);
    for (p = s; *p != '='; ++p) *p = (char)toupper((unsigned char)*p);
    if (putenv(s) != 0) {
        free(s);
        return NULL;
    }
    return s;
}

int main(void) {
    FILE *f;
    char line[256], section[64] = "", name[80], value[256];
    long size, offset, patch_at = -1;
    int lineno = 0, i, patch_line = 0;

    f = fopen("app.conf", "r");
    if (!f) {
        printf("cannot open app.conf\n");
        return 1;
    }
    fseek(f, 0L, SEEK_END);
    size = ftell(f);
    rewind(f);
    printf("app.conf: %ld bytes, position after rewind %ld\n", size, ftell(f));
    for (offset = ftell(f); fgets(line, sizeof line, f); offset = ftell(f)) {
        char *s = trim(line), *eq, *key;
        ++lineno;
        if (*s == 0 || *s == ';' || *s == '#') continue;
        if (*s == '[') {
            char *close = strchr(s, ']');
            if (!close) {
                printf("line %d: unclosed section\n", lineno);
                continue;
            }
            *close = 0;
            strncpy(section, trim(s + 1), sizeof section - 1);
            continue;
        }
        eq = strchr(s, '=');
        if (!eq) {
            printf("line %d: no '=' in \"%s\"\n", lineno, s);
            continue;
        }
        *eq = 0;
        key = trim(s);
        if (nset == MAXSET || *key == 0) continue;
        if (section[0]) sprintf(name, "%.30s_%.40s", section, key);
        else sprintf(name, "%.40s", key);
        strcpy(set[nset].key, name);
        expand(trim(eq + 1), set[nset].value, sizeof set[nset].value);
        set[nset].offset = offset;
        ++nset;
    }
    printf("read %d line(s), %d setting(s), at end %s, position %ld\n", lineno, nset,
           feof(f) ? "yes" : "no", ftell(f));
    fclose(f);

    for (i = 0; i < nset; ++i) {
        char *p, *v;
        sprintf(name, "APP_%.63s", set[i].key);
        for (p = name; *p; ++p) *p = (char)toupper((unsigned char)*p);
        if ((v = getenv(name)) != NULL) {
            printf("override %s from %s\n", set[i].key, name);
            strncpy(set[i].value, v, sizeof set[i].value - 1);
        }
        set[i].env = publish(set[i].key, set[i].value);
    }
    for (i = 0; i < nset; ++i) {
        const char *v;
        char *p;
        sprintf(name, "CONF_%.63s", set[i].key);
        for (p = name; *p; ++p) *p = (char)toupper((unsigned char)*p);
        v = getenv(name);
        printf("%-28s @%4ld = [%s]%s\n", name, set[i].offset, v ? v : "(unset)",
               v && strcmp(v, set[i].value) == 0 ? "" : " MISMATCH");
    }

    /* Change, empty and hide some variables. */
    {
        static char changed[] = "CONF_SERVER_PORT=9090";
        static char emptied[] = "CONF_NAME=";
        static char hidden[] = "CONF_DEBUG";
        const char *v;
        putenv(changed);
        putenv(emptied);
        putenv(hidden);
        v = getenv("CONF_SERVER_PORT");
        printf("server port now [%s]\n", v ? v : "(unset)");
        v = getenv("CONF_NAME");
        printf("name now [%s]\n", v ? v : "(unset)");
        v = getenv("CONF_DEBUG");
        printf("debug now [%s]\n", v ? v : "(unset)");
        v = getenv("conf_name");
        printf("lower-case lookup [%s]\n", v ? v : "(unset)");
        changed[17] = '7';
        v = getenv("CONF_SERVER_PORT");
        printf("after the caller's string changed [%s]\n", v ? v : "(unset)");
    }

    /* Write the settings out, then patch one value in place. */
    f = fopen("app.out", "w");
    if (!f) {
        printf("cannot write app.out\n");
        return 1;
    }
    for (i = 0; i < nset; ++i) {
        if (strcmp(set[i].key, "server_port") == 0) {
            patch_at = ftell(f) + (long)strlen(set[i].key) + 1;
            patch_line = i + 1;
            fprintf(f, "%s=%-5s\n", set[i].key, set[i].value);
        } else {
            fprintf(f, "%s=%s\n", set[i].key, set[i].value);
        }
    }
    printf("wrote %d setting(s), position %ld\n", nset, ftell(f));
    fclose(f);
    if (patch_at >= 0) {
        f = fopen("app.out", "r+");
        if (f && fseek(f, patch_at, SEEK_SET) == 0) {
            fputs("9090 ", f);
            printf("patched line %d at %ld\n", patch_line, patch_at);
        }
        if (f) fclose(f);
    }
    f = fopen("app.out", "r");
    if (f) {
        int n = 0, c;
        long mark = -1;
        while (fgets(value, sizeof value, f)) {
            printf("  %2d %s", ++n, value);
            if (n == 3) mark = ftell(f);
        }
        /* Back to a position ftell gave while reading, in text mode; then a
           character pushed back over the start of a line. */
        if (mark >= 0 && fseek(f, mark, SEEK_SET) == 0 && fgets(value, sizeof value, f))
            printf("  back to line 4: %s", value);
        c = fgetc(f);
        ungetc(c, f);
        if (fgets(value, sizeof value, f)) printf("  after ungetc of '%c': %s", c, value);
        /* The last line, found the way a tail utility does it. */
        if (fseek(f, -15L, SEEK_END) == 0 && fgets(value, sizeof value, f))
            printf("  text fseek -15 from the end: %s", value);
        else
            printf("  text fseek -15 from the end: refused\n");
        clearerr(f);
        fclose(f);
    }
    f = fopen("app.out", "rb");
    if (f) {
        fseek(f, 0L, SEEK_END);
        printf("app.out: %d line(s), %ld bytes\n", nset, ftell(f));
        fclose(f);
    }
    /* Replace the file the usual way: write a new one, rename it over the old. */
    f = fopen("app.new", "w");
    if (f) {
        fputs("replaced=1\n", f);
        fclose(f);
        if (rename("app.new", "app.out") == 0) {
            printf("rename over the old file: done\n");
        } else {
            int removed;
            printf("rename over the old file: refused\n");
            removed = remove("app.out");
            printf("remove then rename: %d %d\n", removed, rename("app.new", "app.out"));
        }
        f = fopen("app.out", "r");
        if (f && fgets(value, sizeof value, f)) printf("app.out now: %s", value);
        if (f) fclose(f);
    }
    remove("app.new");
    remove("app.out");
    for (i = 0; i < nset; ++i) (void)set[i].env;   /* the putenv strings stay in the environment */
    return 0;
}
