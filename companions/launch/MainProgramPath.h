#pragma once
// Where the main program's file is: the install folder the package installer recorded, then
// "\Jexto\", then the program's file name from the FilePaths settings. Only string values count;
// each is read within 256 bytes and ends at its byte count, and a path that would not fit the
// device's 256-character path buffer, or an empty value, means the program cannot be found.

#include "platform/device/Registry.h"
#include "Shared/ProgramContract.h"

#include <cstddef>
#include <optional>
#include <string>

// The path buffer's size in characters, its terminator included.
inline constexpr size_t kMainProgramPathCapacity = 256;
// The most bytes read of each value.
inline constexpr uint32_t kPathValueByteLimit = 256;

// The main program's device path, or nullopt when a key or value is missing, not a string,
// empty, or too long.
std::optional<std::u16string> GetMainProgramPath(device::Registry& registry);
