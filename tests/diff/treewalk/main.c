/* A directory walker as find- and du-like tools write it: opendir/readdir
   over a fixture tree, entries sorted with qsort for a stable order, each
   looked at with lstat (symbolic links reported, never followed), then
   stat where a link points somewhere; fnmatch selects names (with and
   without FNM_PATHNAME and FNM_PERIOD); realpath resolves links and dot
   components, printed relative to the root's own real path; readlink shows
   link texts.  Errors are reported by errno name, the way a program tests
   them. */
#define _XOPEN_SOURCE 700 /* realpath */
#include <dirent.h>
#include <errno.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

/* Must be filled by realpath in main before walk runs, since relative measures every resolved path
   against it. */
static char root_real[PATH_MAX];

/* One instance is shared by the whole recursion. The hidden and txt_anywhere counts take entries
   of any type, directories and links included, while bytes sums regular files only. */
struct totals {
    long files, dirs, links, bytes;
    long c_sources, txt_anywhere, hidden, executables;
};

static const char *errname(int e) {
    switch (e) {
    case ENOENT: return "ENOENT";
    case ENOTDIR: return "ENOTDIR";
    case EACCES: return "EACCES";
    case ELOOP: return "ELOOP";
    case ENAMETOOLONG: return "ENAMETOOLONG";
    case EINVAL: return "EINVAL";
    case EISDIR: return "EISDIR";
    default: return "other";
    }
}

/* qsort passes pointers to the array elements, which are themselves char pointers, hence the extra
   dereference. strcmp orders by byte value, so the order does not depend on the locale. */
static int by_name(const void *a, const void *b) {
    return strcmp(*(char *const *)a, *(char *const *)b);
}

static const char *relative(const char *real) {
    size_t n = strlen(root_real);
    /* A matching prefix is not enough: with root /a/tree, /a/tree2/x also matches but has '2' at
       real[n], so it is outside. /a/tree/src gives "src", and the root itself gives ".". */
    if (strncmp(real, root_real, n) == 0 && (real[n] == '/' || real[n] == 0))
        return real[n] ? real + n + 1 : ".";
    return "(outside the tree)";
}

/* Reads all names and closes the directory before descending, so the recursion holds just one
   directory stream open at a time. The depth only sets the indentation, two spaces a level. */
static void walk(const char *path, int depth, struct totals *t) {
    DIR *d = opendir(path);
    if (!d) {
        printf("%*sopendir %s: %s\n", depth * 2, "", path, errname(errno));
        return;
    }
    char **names = NULL;
    size_t n = 0, cap = 0;
    struct dirent *e;
    /* readdir returns NULL both at the end and on error, and leaves errno alone at the end, so
       clearing it first lets the test after the loop tell the two apart. */
    errno = 0;
    while ((e = readdir(d)) != NULL) {
        /* Descending into "." or ".." would visit the same directories again and again. */
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        if (n == cap) {
            cap = cap ? cap * 2 : 8;
            char **grown = realloc(names, cap * sizeof *grown);
            if (!grown) exit(1);
            names = grown;
        }
        names[n++] = strdup(e->d_name);
    }
    /* Tested before closedir, which may change errno. Names gathered before an error are still
       walked. */
    if (errno) printf("readdir: %s\n", errname(errno));
    closedir(d);
    qsort(names, n, sizeof *names, by_name);

    for (size_t i = 0; i < n; ++i) {
        char full[PATH_MAX];
        int len = snprintf(full, sizeof full, "%s/%s", path, names[i]);
        if (len < 0 || (size_t)len >= sizeof full) continue;
        struct stat st;
        /* Because lstat describes the link itself, a link to a directory never reaches the
           recursive branch, so a link to an ancestor cannot cause a loop. */
        if (lstat(full, &st) != 0) {
            printf("%*s%s: lstat %s\n", depth * 2, "", names[i], errname(errno));
            continue;
        }
        /* The walk starts at "." and each level appends to its parent's path, so "./src/main.c"
           becomes "src/main.c". */
        const char *rel = full + 2; /* past "./" */
        if (names[i][0] == '.') t->hidden++;
        /* Without FNM_PATHNAME the star also crosses slashes, so "deep/a/b/c/leaf.txt" matches. */
        if (fnmatch("*.txt", rel, 0) == 0) t->txt_anywhere++;
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX], real[PATH_MAX];
            /* readlink adds no terminator, so one byte is kept back for it; a failure returns -1
               and leaves an empty text. */
            ssize_t tl = readlink(full, target, sizeof target - 1);
            target[tl < 0 ? 0 : tl] = 0;
            struct stat to;
            t->links++;
            printf("%*s%s -> %s (link of %ld bytes)", depth * 2, "", names[i], target,
                   (long)st.st_size);
            /* stat follows the link, so it fails when the target is missing; anything that is not
               a directory is printed as a file. */
            if (stat(full, &to) == 0)
                printf(", to a %s", S_ISDIR(to.st_mode) ? "directory" : "file");
            else
                printf(", stat %s", errname(errno));
            if (realpath(full, real))
                printf(", real %s\n", relative(real));
            else
                printf(", realpath %s\n", errname(errno));
        } else if (S_ISDIR(st.st_mode)) {
            t->dirs++;
            printf("%*s%s/\n", depth * 2, "", names[i]);
            walk(full, depth + 1, t);
        } else if (S_ISREG(st.st_mode)) {
            t->files++;
            t->bytes += (long)st.st_size;
            /* FNM_PATHNAME keeps the star within one path component: "src/main.c" matches,
               "src/lib/inner.c" does not. */
            int c_src = fnmatch("src/*.[ch]", rel, FNM_PATHNAME) == 0;
            /* Looks at the owner's execute bit, not at whether this process may run the file. */
            int exe = (st.st_mode & S_IXUSR) != 0;
            t->c_sources += c_src;
            t->executables += exe;
            printf("%*s%s %ld%s%s\n", depth * 2, "", names[i], (long)st.st_size,
                   c_src ? " [top-level source]" : "", exe ? " [executable]" : "");
        }
        free(names[i]);
    }
    free(names);
}

int main(void) {
    /* All later paths are relative to the fixture root, so the program must start in the directory
       that holds it. */
    if (chdir("tree") != 0) {
        perror("chdir");
        return 1;
    }
    if (!realpath(".", root_real)) {
        printf("realpath(.): %s\n", errname(errno));
        return 1;
    }
    printf("root is absolute: %s\n", root_real[0] == '/' ? "yes" : "no");
    struct totals t = { 0 };
    walk(".", 0, &t);
    printf("files %ld, directories %ld, links %ld, bytes %ld\n", t.files, t.dirs, t.links, t.bytes);
    printf("top-level sources %ld, *.txt anywhere %ld, hidden %ld, executables %ld\n",
           t.c_sources, t.txt_anywhere, t.hidden, t.executables);

    /* realpath through dots and links. */
    static const char *const paths[] = {
        "src/../docs/./README.md", "link_to_src/lib/inner.c", "docs/readme.link", "deep/a/b/c/..",
        "./", "data/dangling", "missing/file", "docs/README.md/x", "",
    };
    for (size_t i = 0; i < sizeof paths / sizeof paths[0]; ++i) {
        char real[PATH_MAX];
        errno = 0;
        if (realpath(paths[i], real))
            printf("realpath \"%s\" = %s\n", paths[i], relative(real));
        else
            printf("realpath \"%s\": %s\n", paths[i], errname(errno));
    }

    /* fnmatch flags on their own. */
    static const struct { const char *pat, *name; int flags; } m[] = {
        { "*.c", "src/main.c", 0 },
        { "*.c", "src/main.c", FNM_PATHNAME },
        { "src/*", "src/lib/inner.c", FNM_PATHNAME },
        { "src/*/*.c", "src/lib/inner.c", FNM_PATHNAME },
        { "*", ".hidden", FNM_PERIOD },
        { "*", ".hidden", 0 },
        { ".*", ".hidden", FNM_PERIOD },
        { "src/*", "src/.x", FNM_PATHNAME | FNM_PERIOD }  /* both */,
        { "[!a-m]*", "notes.txt", 0 },
        { "[a-m]*", "notes.txt", 0 },
        { "file\\ with*", "file with spaces.txt", 0 },
        { "file\\ with*", "file\\ with", FNM_NOESCAPE },
        { "?[]]x", "a]x", 0 },
        { "*[0-9]", "blob9", 0 },
        { "**/leaf.txt", "deep/a/b/c/leaf.txt", FNM_PATHNAME },
    };
    for (size_t i = 0; i < sizeof m / sizeof m[0]; ++i)
        printf("fnmatch(\"%s\", \"%s\"%s%s%s) = %s\n", m[i].pat, m[i].name,
               m[i].flags & FNM_PATHNAME ? " PATHNAME" : "", m[i].flags & FNM_PERIOD ? " PERIOD" : "",
               m[i].flags & FNM_NOESCAPE ? " NOESCAPE" : "",
               fnmatch(m[i].pat, m[i].name, m[i].flags) == 0 ? "match" : "no match");

    /* Errors a walker meets. */
    struct stat st;
    DIR *d = opendir("docs/README.md");
    printf("opendir of a file: %s\n", d ? "opened" : errname(errno));
    if (d) closedir(d);
    d = opendir("no-such-dir");
    printf("opendir of nothing: %s\n", d ? "opened" : errname(errno));
    if (d) closedir(d);
    printf("stat of a dangling link: %s\n", stat("data/dangling", &st) == 0 ? "ok" : errname(errno));
    printf("lstat of it: %s\n", lstat("data/dangling", &st) == 0 && S_ISLNK(st.st_mode) ? "a link" : errname(errno));
    printf("lstat through a file: %s\n", lstat("docs/README.md/x", &st) == 0 ? "ok" : errname(errno));
    char buf[8];
    /* readlink accepts only symbolic links and fails with EINVAL on any other existing file. */
    printf("readlink of a file: %s\n", readlink("docs/README.md", buf, sizeof buf) < 0 ? errname(errno) : "read");
    /* A short buffer is no error: readlink cuts the text and returns the bytes stored, at most 4
       here. The result is unterminated, so only the count is printed. */
    printf("readlink, short buffer: %zd\n", readlink("data/dangling", buf, 4));
    return 0;
}
