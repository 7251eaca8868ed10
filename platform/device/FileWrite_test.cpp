/*
 * Writes a buffer to a real file and reads it back, then provokes a failing write.
 */
#include "platform/device/FileWrite.h"

#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

namespace device {
namespace {

TEST(FileWriteTest, ABufferArrivesWholeAndAFailedWriteSaysWhy)
{
    testsupport::TestFolder folder;
    const std::filesystem::path file = folder.Path() / "out.bin";
    std::vector<uint8_t> bytes(3 << 20);
    // The values repeat only every 256 bytes (index 37 gives 259, stored as 3), so most lost or
    // shifted pieces would show in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(WriteWhole(fd, bytes), 0);
    ASSERT_EQ(::close(fd), 0);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);

    const int readOnly = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    // The descriptor is valid but not open for writing, so the very first write fails.
    EXPECT_EQ(WriteWhole(readOnly, bytes), EBADF);
    ::close(readOnly);
}

} // namespace
} // namespace device
