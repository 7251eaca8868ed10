// A buffer written whole to an open file, through short writes and interrupted calls.
#pragma once

#include <cstdint>
#include <span>

namespace device {

// 0 once every byte is written; else the errno of the write that failed (EIO for one that wrote
// nothing and gave no reason).
int WriteWhole(int fd, std::span<const uint8_t> bytes);

} // namespace device
