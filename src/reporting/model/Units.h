#pragma once

// Lengths in the engine are millimetres; the report code sets some positions in inches and line
// weights and font sizes come in points.
namespace r13::reporting {

inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double PointsPerInch = 72.0;

constexpr double millimetresFromInches(double inches)
{
    return inches * MillimetresPerInch;
}

constexpr double millimetresFromPoints(double points)
{
    return points * MillimetresPerInch / PointsPerInch;
}

} // namespace r13::reporting
