// Preloaded into the program by the fault sweep (LD_PRELOAD): makes one
// chosen call on the files of one folder fail, as a full disk or a failing
// device would, so that every write, open and close the program makes is
// failed in turn with no list of chosen points.
//
//   RL_FAULT_DIR=FOLDER   the folder whose files count (relative names count
//                         too: the program runs in that folder)
//   RL_FAULT_AT=N         the Nth counted call fails with EIO (0: none does)
//   RL_FAULT_ON=1         and so does every counted call after it (a disk
//                         that has filled up), not the Nth alone
//   RL_FAULT_MARK=FILE    written when the Nth call is met: "N CALL NAME\n"
//
// Counted calls: opening (open, openat, creat, mkstemp and their variants),
// writing (write, fwrite, fflush, ftruncate, rename) and closing (close,
// fclose) of a file in the folder. A failed close still closes, as close(2)
// does on Linux. Nothing else is changed.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

constexpr int kMaxFd = 4096;
std::atomic<bool> counted[kMaxFd];  // descriptors opened on the folder's files
char names[kMaxFd][256];            // and the names they were opened by
std::atomic<long> calls{0};

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

long faultAt() {
  static const long at = [] {
    const char* v = getenv("RL_FAULT_AT");
    return v ? atol(v) : 0L;
  }();
  return at;
}

bool inFolder(const char* path) {
  static const char* folder = getenv("RL_FAULT_DIR");
  if (folder == nullptr || path == nullptr) return false;
  if (path[0] != '/') return true;
  const size_t n = strlen(folder);
  return strncmp(path, folder, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

bool countedFd(int fd) {
  return fd >= 0 && fd < kMaxFd && counted[fd].load();
}

void mark(long n, const char* call, const char* name) {
  const char* file = getenv("RL_FAULT_MARK");
  if (file == nullptr) return;
  char line[512];
  const int len = snprintf(line, sizeof line, "%ld %s %s\n", n, call, name ? name : "");
  const int fd = static_cast<int>(
      syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd < 0) return;
  if (syscall(SYS_write, fd, line, static_cast<size_t>(len)) < 0) {
  }
  syscall(SYS_close, fd);
}

bool faultGoesOn() {
  static const bool on = getenv("RL_FAULT_ON") != nullptr;
  return on;
}

// True when this counted call is one to fail.
bool failsNow(const char* call, const char* name) {
  const long n = ++calls;
  const long at = faultAt();
  if (at <= 0 || n < at || (n > at && !faultGoesOn())) return false;
  if (n == at) mark(n, call, name);
  return true;
}

void track(int fd, const char* path) {
  if (fd < 0 || fd >= kMaxFd) return;
  snprintf(names[fd], sizeof names[fd], "%s", path);
  counted[fd] = true;
}

const char* nameOf(int fd) {
  return fd >= 0 && fd < kMaxFd ? names[fd] : "";
}

void untrack(int fd) {
  if (fd >= 0 && fd < kMaxFd) counted[fd] = false;
}

bool takesMode(int flags) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

int opened(int fd, const char* path) {
  if (inFolder(path)) track(fd, path);
  return fd;
}

}  // namespace

// The mode that open and its kin take after the flags only with O_CREAT or
// O_TMPFILE. A macro, since va_start must stand in the variadic function.
#define READ_MODE(flags, mode)  \
  do {                          \
    if (takesMode(flags)) {     \
      va_list a;                \
      va_start(a, flags);       \
      mode = va_arg(a, mode_t); \
      va_end(a);                \
    }                           \
  } while (0)

extern "C" {

int openat(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  READ_MODE(flags, mode);
  if (inFolder(path) && failsNow("open", path)) {
    errno = EIO;
    return -1;
  }
  static auto next = real<int (*)(int, const char*, int, ...)>("openat");
  return opened(next(dir, path, flags, mode), path);
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  READ_MODE(flags, mode);
  return openat(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  READ_MODE(flags, mode);
  return openat(AT_FDCWD, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  READ_MODE(flags, mode);
  return openat(dir, path, flags, mode);
}

int __open_2(const char* path, int flags) {
  return openat(AT_FDCWD, path, flags);
}

int __open64_2(const char* path, int flags) {
  return openat(AT_FDCWD, path, flags);
}

int creat(const char* path, mode_t mode) {
  return openat(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int mkostemp(char* pattern, int flags) {
  if (inFolder(pattern) && failsNow("open", pattern)) {
    errno = EIO;
    return -1;
  }
  static auto next = real<int (*)(char*, int)>("mkostemp");
  return opened(next(pattern, flags), pattern);
}

int mkstemp(char* pattern) {
  if (inFolder(pattern) && failsNow("open", pattern)) {
    errno = EIO;
    return -1;
  }
  static auto next = real<int (*)(char*)>("mkstemp");
  return opened(next(pattern), pattern);
}

ssize_t write(int fd, const void* bytes, size_t n) {
  if (countedFd(fd) && failsNow("write", nameOf(fd))) {
    errno = EIO;
    return -1;
  }
  static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, bytes, n);
}

int ftruncate(int fd, off_t length) {
  if (countedFd(fd) && failsNow("ftruncate", nameOf(fd))) {
    errno = EIO;
    return -1;
  }
  static auto next = real<int (*)(int, off_t)>("ftruncate");
  return next(fd, length);
}

int rename(const char* from, const char* to) {
  if (inFolder(to) && failsNow("rename", to)) {
    errno = EIO;
    return -1;
  }
  static auto next = real<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int close(int fd) {
  const bool mine = countedFd(fd);
  if (mine) untrack(fd);
  static auto next = real<int (*)(int)>("close");
  const int result = next(fd);
  if (mine && failsNow("close", nameOf(fd))) {
    errno = EIO;
    return -1;
  }
  return result;
}

size_t fwrite(const void* bytes, size_t size, size_t count, FILE* file) {
  if (countedFd(fileno(file)) && failsNow("fwrite", nameOf(fileno(file)))) {
    errno = EIO;
    return 0;
  }
  static auto next = real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
  return next(bytes, size, count, file);
}

int fflush(FILE* file) {
  if (file != nullptr && countedFd(fileno(file)) && failsNow("fflush", nameOf(fileno(file)))) {
    errno = EIO;
    return EOF;
  }
  static auto next = real<int (*)(FILE*)>("fflush");
  return next(file);
}

int fclose(FILE* file) {
  const int fd = fileno(file);
  const bool mine = countedFd(fd);
  if (mine) untrack(fd);
  static auto next = real<int (*)(FILE*)>("fclose");
  const int result = next(file);
  if (mine && failsNow("fclose", nameOf(fd))) {
    errno = EIO;
    return EOF;
  }
  return result;
}

}  // extern "C"
