// Preloaded into the program (LD_PRELOAD) by the one-copy tests to stand for a file system
// without locks, as a network home without its lock service is: every flock fails.
#include <cerrno>

extern "C" int flock(int, int) {
    errno = ENOLCK;
    return -1;
}
