/* A preload library for the tests: ends the process with SIGKILL at a chosen file-system call, as
 * a power loss or a kill would, without the program knowing of it, or holds it there until the
 * test lets it go on; and optionally writes every call it sees to a log.
 *
 *   KILL_AT=WHEN:EVENT:N[:TEXT]  WHEN "before" or "after" the N-th call of EVENT whose subject
 *                                contains TEXT (any subject when TEXT is left out). Calls that fail
 *                                are not counted.
 *   KILL_LOG=FILE                every call, one line "EVENT SUBJECT", appended to FILE.
 *   HOLD_AT=WHEN:EVENT:N[:TEXT]  holds the process at that call instead (as KILL_AT chooses it):
 *   HOLD_FOLDER=DIR              creates DIR/held, then waits until DIR/go exists (at most five
 *                                minutes, so that a test that fails leaves no process behind).
 *
 * Events and their subjects:
 *   rename  rename, renameat, renameat2        "FROM -> TO"
 *   create  open, openat, creat, fopen         the path (open with O_CREAT; fopen to write)
 *   unlink  unlink, unlinkat, rmdir            the path
 *   fsync   fsync, fdatasync                   the path the descriptor has open
 *
 * Paths are as the program passed them. Only calls through the dynamic linker are seen, which are
 * the calls the program makes itself. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* A chosen call: WHEN:EVENT:N[:TEXT]. */
struct point {
    int before;     /* 1: before the call; 0: after it */
    char event[16]; /* empty: none chosen */
    long count;
    const char *text;
    long seen;
};
static struct point kill_point, hold_point;
static const char *hold_folder;
static int log_fd = -1;

static void parse_point(const char *variable, struct point *point, char *copy, size_t size) {
    const char *value = getenv(variable);
    if (value == NULL || *value == '\0') return;
    snprintf(copy, size, "%s", value);
    char *when = copy;
    char *event = strchr(when, ':');
    char *count = event ? strchr(event + 1, ':') : NULL;
    if (event == NULL || count == NULL) {
        fprintf(stderr, "kill_after: %s must be WHEN:EVENT:N[:TEXT]\n", variable);
        _exit(125);
    }
    *event++ = '\0';
    *count++ = '\0';
    char *text = strchr(count, ':');
    if (text != NULL) *text++ = '\0';
    point->before = strcmp(when, "before") == 0;
    snprintf(point->event, sizeof point->event, "%s", event);
    point->count = strtol(count, NULL, 10);
    point->text = text;
}

__attribute__((constructor)) static void kill_after_init(void) {
    static char kill_copy[4096], hold_copy[4096];
    parse_point("KILL_AT", &kill_point, kill_copy, sizeof kill_copy);
    parse_point("HOLD_AT", &hold_point, hold_copy, sizeof hold_copy);
    hold_folder = getenv("HOLD_FOLDER");
    const char *log = getenv("KILL_LOG");
    if (log != NULL && *log != '\0') {
        /* The system's open, not ours: the log itself is no call of the program. */
        int (*real_open)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
        log_fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

static void *next(const char *name) { return dlsym(RTLD_NEXT, name); }

/* Whether the call is the chosen one: counted when it matches, true at the N-th. */
static int is_chosen(struct point *point, const char *event, const char *subject) {
    if (point->event[0] == '\0' || strcmp(event, point->event) != 0) return 0;
    if (point->text != NULL && *point->text != '\0' && strstr(subject, point->text) == NULL) return 0;
    return ++point->seen == point->count;
}

static void record(const char *event, const char *subject) {
    if (log_fd < 0) return;
    char line[8192];
    const int length = snprintf(line, sizeof line, "%s %s\n", event, subject);
    if (length > 0) {
        ssize_t ignored = write(log_fd, line, (size_t)length < sizeof line ? (size_t)length : sizeof line - 1);
        (void)ignored;
    }
}

/* Says "held" in the hold folder and waits for "go" there; the system's calls, not ours. */
static void hold(void) {
    if (hold_folder == NULL || *hold_folder == '\0') return;
    char path[4096];
    snprintf(path, sizeof path, "%s/held", hold_folder);
    int (*real_open)(const char *, int, ...) = (int (*)(const char *, int, ...))next("open");
    const int fd = real_open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
    snprintf(path, sizeof path, "%s/go", hold_folder);
    for (int i = 0; i < 30000 && access(path, F_OK) != 0; ++i) usleep(10000);
}

/* Before the call: kills or holds when that comes before the chosen one. */
static void before_call(const char *event, const char *subject) {
    if (kill_point.before && is_chosen(&kill_point, event, subject)) raise(SIGKILL);
    if (hold_point.before && is_chosen(&hold_point, event, subject)) hold();
}

/* Call after a call that succeeded. */
static void after_call(const char *event, const char *subject) {
    record(event, subject);
    if (!kill_point.before && is_chosen(&kill_point, event, subject)) raise(SIGKILL);
    if (!hold_point.before && is_chosen(&hold_point, event, subject)) hold();
}

static void rename_subject(char *out, size_t size, const char *from, const char *to) {
    snprintf(out, size, "%s -> %s", from, to);
}

int rename(const char *from, const char *to) {
    static int (*real)(const char *, const char *);
    if (real == NULL) real = (int (*)(const char *, const char *))next("rename");
    char subject[8192];
    rename_subject(subject, sizeof subject, from, to);
    before_call("rename", subject);
    const int result = real(from, to);
    if (result == 0) after_call("rename", subject);
    return result;
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to) {
    static int (*real)(int, const char *, int, const char *);
    if (real == NULL) real = (int (*)(int, const char *, int, const char *))next("renameat");
    char subject[8192];
    rename_subject(subject, sizeof subject, from, to);
    before_call("rename", subject);
    const int result = real(fromFolder, from, toFolder, to);
    if (result == 0) after_call("rename", subject);
    return result;
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) {
    static int (*real)(int, const char *, int, const char *, unsigned int);
    if (real == NULL) real = (int (*)(int, const char *, int, const char *, unsigned int))next("renameat2");
    char subject[8192];
    rename_subject(subject, sizeof subject, from, to);
    before_call("rename", subject);
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0) after_call("rename", subject);
    return result;
}

static int creates(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

/* `at`: the call takes a folder descriptor first (openat). */
static int open_common(const char *name, int at, int folder, const char *path, int flags, mode_t mode) {
    const int create = creates(flags);
    if (create) before_call("create", path);
    int result;
    if (!at) {
        int (*real)(const char *, int, ...) = (int (*)(const char *, int, ...))next(name);
        result = real(path, flags, mode);
    } else {
        int (*real)(int, const char *, int, ...) = (int (*)(int, const char *, int, ...))next(name);
        result = real(folder, path, flags, mode);
    }
    if (create && result >= 0) after_call("create", path);
    return result;
}

#define MODE_ARGUMENT(flags, mode)              \
    mode_t mode = 0;                            \
    if (creates(flags)) {                       \
        va_list arguments;                      \
        va_start(arguments, flags);             \
        mode = (mode_t)va_arg(arguments, int);  \
        va_end(arguments);                      \
    }

int open(const char *path, int flags, ...) {
    MODE_ARGUMENT(flags, mode)
    return open_common("open", 0, AT_FDCWD, path, flags, mode);
}
int open64(const char *path, int flags, ...) {
    MODE_ARGUMENT(flags, mode)
    return open_common("open64", 0, AT_FDCWD, path, flags, mode);
}
int openat(int folder, const char *path, int flags, ...) {
    MODE_ARGUMENT(flags, mode)
    return open_common("openat", 1, folder, path, flags, mode);
}
int openat64(int folder, const char *path, int flags, ...) {
    MODE_ARGUMENT(flags, mode)
    return open_common("openat64", 1, folder, path, flags, mode);
}
int creat(const char *path, mode_t mode) { return open_common("open", 0, AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

static FILE *fopen_common(const char *name, const char *path, const char *how) {
    FILE *(*real)(const char *, const char *) = (FILE * (*)(const char *, const char *)) next(name);
    const int create = strpbrk(how, "wa") != NULL;
    if (create) before_call("create", path);
    FILE *result = real(path, how);
    if (create && result != NULL) after_call("create", path);
    return result;
}
FILE *fopen(const char *path, const char *how) { return fopen_common("fopen", path, how); }
FILE *fopen64(const char *path, const char *how) { return fopen_common("fopen64", path, how); }

static int path_call(const char *event, const char *path, int (*call)(void *, const char *, int, int), void *real, int folder,
                     int flags) {
    before_call(event, path);
    const int result = call(real, path, folder, flags);
    if (result == 0) after_call(event, path);
    return result;
}

static int call_unlink(void *real, const char *path, int folder, int flags) {
    (void)folder;
    (void)flags;
    return ((int (*)(const char *))real)(path);
}
static int call_unlinkat(void *real, const char *path, int folder, int flags) {
    return ((int (*)(int, const char *, int))real)(folder, path, flags);
}

int unlink(const char *path) { return path_call("unlink", path, call_unlink, next("unlink"), 0, 0); }
int rmdir(const char *path) { return path_call("unlink", path, call_unlink, next("rmdir"), 0, 0); }
int unlinkat(int folder, const char *path, int flags) {
    return path_call("unlink", path, call_unlinkat, next("unlinkat"), folder, flags);
}

static void descriptor_path(int fd, char *out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, out, size - 1);
    out[length < 0 ? 0 : length] = '\0';
}

static int sync_call(const char *name, int fd) {
    int (*real)(int) = (int (*)(int))next(name);
    char subject[4096];
    descriptor_path(fd, subject, sizeof subject);
    before_call("fsync", subject);
    const int result = real(fd);
    if (result == 0) after_call("fsync", subject);
    return result;
}
int fsync(int fd) { return sync_call("fsync", fd); }
int fdatasync(int fd) { return sync_call("fdatasync", fd); }
