#pragma once

#include <filesystem>
#include <string>

namespace r13::platform {

// Moves the file `from` to `to` in one step of the file system, replacing a file already at
// `to`: readers see the old file or the new one, never a mix. Both must be on one volume, and
// on Windows nothing may hold `from` open. Returns an empty text when done, else the system's
// reason (UTF-8).
std::string replaceFile(const std::filesystem::path &from, const std::filesystem::path &to);

} // namespace r13::platform
