/* A line-oriented log filter.  Reads standard input with fgets into a small
   buffer (long lines arrive in pieces and are put back together), and for
   each line:
     - drops comment lines (first non-blank is '#') and blank lines;
     - replaces every occurrence of the word given by -r OLD=NEW (strstr);
     - upper-cases lines that contain the marker given by -m (toupper);
     - splits the line into tokens at blanks, tabs, commas and semicolons
       (strtok) and reports the count, the longest token and the first
       key=value token (strchr, strcspn, strspn);
   then writes the line with fputs.  A summary follows at the end. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ctype.h>

#define CHUNK 24        /* deliberately small: lines longer than this are read in pieces */
#define MAXLINE 1024

static const char *marker = "ERROR";
static char old_word[64] = "", new_word[64] = "";

static int read_line(char *line, size_t size) {
    char chunk[CHUNK];
    size_t len = 0;
    line[0] = 0;
    while (fgets(chunk, sizeof chunk, stdin)) {
        size_t n = strlen(chunk);
        if (len + n < size) {
            memcpy(line + len, chunk, n + 1);
            len += n;
        }
        if (n && chunk[n - 1] == '\n') break;
    }
    return len > 0 || !feof(stdin);
}

static void replace_all(char *line, size_t size) {
    char out[MAXLINE * 2];
    char *p = line, *hit;
    size_t olen = strlen(old_word), nlen = strlen(new_word), used = 0;
    if (!olen) return;
    while ((hit = strstr(p, old_word)) != NULL) {
        size_t pre = (size_t)(hit - p);
        if (used + pre + nlen >= sizeof out) break;
        memcpy(out + used, p, pre);
        used += pre;
        memcpy(out + used, new_word, nlen);
        used += nlen;
        p = hit + olen;
    }
    if (used + strlen(p) >= sizeof out) return;
    strcpy(out + used, p);
    used = strlen(out);
    if (used >= size) used = size - 1;     /* the line buffer's length bounds the result */
    memcpy(line, out, used);
    line[used] = 0;
}

int main(int argc, char **argv) {
    char line[MAXLINE], work[MAXLINE];
    long lines = 0, kept = 0, comments = 0, marked = 0, tokens = 0, longest_line = 0;
    char longest_token[MAXLINE] = "";
    int i;
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-m") == 0 && i + 1 < argc) {
            marker = argv[++i];
        } else if (strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
            const char *eq = strchr(argv[++i], '=');
            if (eq && (size_t)(eq - argv[i]) < sizeof old_word && strlen(eq + 1) < sizeof new_word) {
                memcpy(old_word, argv[i], (size_t)(eq - argv[i]));
                old_word[eq - argv[i]] = 0;
                strcpy(new_word, eq + 1);
            }
        }
    }
    while (read_line(line, sizeof line)) {
        size_t len = strlen(line), lead;
        char *tok, *kv = NULL;
        int count = 0;
        ++lines;
        if (len && line[len - 1] == '\n') line[--len] = 0;
        if ((long)len > longest_line) longest_line = (long)len;
        lead = strspn(line, " \t");
        if (line[lead] == '#') {
            ++comments;
            continue;
        }
        if (line[lead] == 0) continue;
        ++kept;
        replace_all(line, sizeof line);
        if (strstr(line, marker)) {
            char *p;
            ++marked;
            for (p = line; *p; ++p) *p = (char)toupper((unsigned char)*p);
        }
        strcpy(work, line);
        for (tok = strtok(work, " \t,;"); tok; tok = strtok(NULL, " \t,;")) {
            ++count;
            if (strlen(tok) > strlen(longest_token)) strcpy(longest_token, tok);
            if (!kv && strchr(tok, '=') && strcspn(tok, "=") > 0) kv = tok;
        }
        tokens += count;
        printf("%3ld %2d| ", lines, count);
        fputs(line, stdout);
        if (kv) {
            size_t klen = strcspn(kv, "=");
            printf("  [%.*s -> %s]", (int)klen, kv, kv + klen + 1);
        }
        fputs("\n", stdout);
    }
    printf("--\n%ld lines read, %ld kept, %ld comments, %ld marked, %ld tokens\n", lines, kept,
           comments, marked, tokens);
    printf("longest line %ld characters, longest token \"%s\" (%lu)\n", longest_line, longest_token,
           (unsigned long)strlen(longest_token));
    {
        const char *last = strrchr(longest_token, '/');
        printf("last path part: %s\n", last ? last + 1 : "(none)");
    }
    return 0;
}
