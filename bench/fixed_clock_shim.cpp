// Preloaded beside the first-paint shim when two builds' first paints are compared: the wall
// clock reads one fixed time for the whole run, so that a board dealt from the clock (Morvel's)
// is dealt the same at every start. Every other clock runs as it does.
#include <dlfcn.h>
#include <time.h>

extern "C" int clock_gettime(clockid_t clock, timespec* reading) {
    using ClockGettime = int (*)(clockid_t, timespec*);
    static const auto real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
    if (clock == CLOCK_REALTIME) {
        reading->tv_sec = 1700000000;
        reading->tv_nsec = 0;
        return 0;
    }
    return real(clock, reading);
}
