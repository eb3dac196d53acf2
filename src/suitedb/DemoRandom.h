#pragma once

#include <QtGlobal>

namespace r13::suitedb {

// A small generator whose sequence is fixed by its seed on every platform and library
// (std:: distributions are not), so a seed always gives the same plant.
class DemoRandom {
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        // splitmix64
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) / double(1ULL << 53); }
    // Uniform whole number in [low, high].
    qint64 between(qint64 low, qint64 high) { return low + qint64(next() % quint64(high - low + 1)); }
    bool chance(double probability) { return unit() < probability; }
    // A weight in kilograms with one decimal, around `mean`.
    double weight(double mean, double spread)
    {
        return qRound((mean + (unit() * 2 - 1) * spread) * 10) / 10.0;
    }

private:
    quint64 m_state;
};

} // namespace r13::suitedb
