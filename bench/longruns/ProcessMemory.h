#pragma once

// Resident memory of this process, and the flatness verdict of a long
// run: the resident size once the first tenth of the iterations has run (caches, fonts and
// plug-ins loaded by then) against the size at the end. Bounded caches are emptied after every
// iteration (the caller's `settle`): filling up to their limit they would pass for a leak, and
// emptied only now and then they leave holes in the heap. Each point is sampled twice, as it is
// and settled (the allocator's free pages returned); the verdict is on the settled figures.

#include "platform/ProcessMemory.h"

#include <cstdio>
#include <functional>
#include <utility>

namespace r13::bench {

class MemoryWatch {
public:
    // Growth after warm-up that still counts as flat: allocator slack, not a leak.
    static constexpr double allowedGrowthMegabytes = 4.0;

    explicit MemoryWatch(int iterations, std::function<void()> settle = {})
        : m_warmUp(iterations >= 10 ? iterations / 10 : 1), m_settle(std::move(settle)),
          m_start(platform::residentMegabytes())
    {
    }

    // Call after each finished iteration, `done` counting from 1.
    void sample(int done)
    {
        if (m_settle)
            m_settle();
        if (done == m_warmUp) {
            m_afterWarmUp = platform::residentMegabytes();
            m_settledAfterWarmUp = settled();
        }
    }

    // Prints the figures under `name` and the verdict; true when memory stayed flat.
    bool report(const char *name) const
    {
        const double last = platform::residentMegabytes();
        const double peak = platform::peakResidentMegabytes();
        const double settledLast = settled();
        const double growth = settledLast - m_settledAfterWarmUp;
        std::printf("%s_rss_start: %.1f MiB\n", name, m_start);
        std::printf("%s_warmup_iterations: %d iterations\n", name, m_warmUp);
        std::printf("%s_rss_after_warmup: %.1f MiB\n", name, m_afterWarmUp);
        std::printf("%s_rss_last: %.1f MiB\n", name, last);
        std::printf("%s_peak_hwm: %.1f MiB\n", name, peak);
        std::printf("%s_raw_growth_after_warmup: %.2f MiB\n", name, last - m_afterWarmUp);
        std::printf("%s_settled_rss_after_warmup: %.1f MiB\n", name, m_settledAfterWarmUp);
        std::printf("%s_settled_rss_last: %.1f MiB\n", name, settledLast);
        std::printf("%s_growth_after_warmup: %.2f MiB\n", name, growth);
        const bool flat = m_settledAfterWarmUp >= 0 && settledLast >= 0 && growth < allowedGrowthMegabytes;
        std::printf("%s: %s memory %s (growth %.2f MiB after warm-up, limit %.1f MiB)\n", name,
                    flat ? "PASS" : "FAIL", flat ? "flat" : "grew", growth, allowedGrowthMegabytes);
        std::fflush(stdout);
        return flat;
    }

private:
    static double settled()
    {
        platform::returnFreeMemory();
        return platform::residentMegabytes();
    }

    int m_warmUp;
    std::function<void()> m_settle;
    double m_start;
    double m_afterWarmUp = -1.0;
    double m_settledAfterWarmUp = -1.0;
};

} // namespace r13::bench
