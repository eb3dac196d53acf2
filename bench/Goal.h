#pragma once

#include <cstdio>

// A figure of the output-speed issue printed beside its goal, so a reader sees both at once:
//   month_statement: 2.412 s (goal: at most 3 s, met)
namespace r13::bench {

enum class Goal { AtMost, AtLeast };

inline void printAgainstGoal(const char *name, double value, const char *unit, Goal kind, double goal,
                             const char *goalNote = "")
{
    const bool met = kind == Goal::AtMost ? value <= goal : value >= goal;
    std::printf("%s: %.3f %s (goal: %s %.4g %s%s, %s)\n", name, value, unit,
                kind == Goal::AtMost ? "at most" : "at least", goal, unit, goalNote, met ? "met" : "NOT MET");
    std::fflush(stdout);
}

} // namespace r13::bench
