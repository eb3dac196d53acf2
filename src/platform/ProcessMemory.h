#pragma once

namespace r13::platform {

// This process's memory in megabytes, -1 where the system does not tell: what is resident now
// (Linux VmRSS, Windows working set) and the most that was resident so far (VmHWM, peak
// working set).
double residentMegabytes();
double peakResidentMegabytes();

// Hands the allocator's free pages back to the system where it can, so that a resident figure
// read next counts live memory rather than reusable holes.
void returnFreeMemory();

} // namespace r13::platform
