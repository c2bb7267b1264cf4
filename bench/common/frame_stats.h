#pragma once
// Frame-time figures shared by the whole-frame benchmarks: the mean, median, p99 and worst of a
// list of milliseconds, and the calling thread's CPU clock.
#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

struct Stats {
    double median = 0, p99 = 0, worst = 0, mean = 0;
};

/// CPU time of the calling thread, milliseconds.
inline double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
    s.worst = v.back();
    for (double x : v) s.mean += x;
    s.mean /= double(v.size());
    return s;
}

}  // namespace bench
