#pragma once

#include <time.h>

#include <chrono>

namespace tolvaro {

/// Seconds of processor time this thread has used: what a frame costs, whatever else the
/// machine is doing.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Seconds on the wall clock: what a player waits (a save's flush, a stall).
inline double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The mean cost of reading threadSeconds() twice, to take off intervals timed with it.
inline double threadClockCost() {
    constexpr int kSamples = 2000;
    double sum = 0;
    for (int i = 0; i < kSamples; ++i) {
        const double a = threadSeconds();
        sum += threadSeconds() - a;
    }
    return sum / kSamples;
}

}  // namespace tolvaro
