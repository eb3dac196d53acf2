#pragma once

#include <filesystem>

namespace r13::platform {

// The running program's executable file, symbolic links resolved; empty when the system cannot
// tell. Works without an application object and before main().
std::filesystem::path executablePath();

} // namespace r13::platform
