#pragma once
// A temporary folder of one test, removed with everything in it when the test ends, so tests that
// run at the same time never share a device root or a file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string ReadFileText(const std::filesystem::path& file);
// Both make the file's folder when it is missing.
void WriteFileText(const std::filesystem::path& file, const std::string& text);
void WriteFileBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// Copies a library the package installs from the build to `target`, with the platform's libraries
// of the build beside it, as the package lays them out: it looks for them there only.
void CopyDeviceLibrary(const std::filesystem::path& built, const std::filesystem::path& target);

} // namespace testsupport
