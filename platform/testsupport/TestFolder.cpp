/*
 * Makes a uniquely named folder that lives as long as its object, and reads, writes and copies
 * whole files for tests. The functions take full paths and keep no state, so they work inside or
 * outside such a folder.
 */
#include "platform/testsupport/TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

TestFolder::TestFolder()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/jexto-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = buffer.data();
}

TestFolder::~TestFolder()
{
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which in a destructor would
    // end the test process.
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadFileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFileText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void WriteFileBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void CopyDeviceLibrary(const std::filesystem::path& built, const std::filesystem::path& target)
{
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(built, target, std::filesystem::copy_options::overwrite_existing);
    for (const auto& entry : std::filesystem::directory_iterator(built.parent_path())) {
        const std::string name = entry.path().filename().string();
        // When the built library itself has such a name, the loop meets it again; skip_existing
        // then leaves the copy made above.
        if (name.starts_with("libplatform_") && name.ends_with(".so"))
            std::filesystem::copy_file(entry.path(), target.parent_path() / name,
                                       std::filesystem::copy_options::skip_existing);
    }
}

} // namespace testsupport
