/*
 * Builds small folder trees on the real file system and compares what a search gives with what was
 * put there. ListAll runs a search to its end and sorts the result, so the tests can name entries
 * by index.
 */
#include "platform/device/FileSearch.h"

#include "platform/device/DeviceRoot.h"
#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<device::FoundEntry> ListAll(const fs::path& folder, const fs::path& root = {})
{
    std::vector<device::FoundEntry> found;
    auto search = device::FileSearch::Start(folder, root);
    // EXPECT and an early return, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(search.has_value()) << folder;
    if (!search)
        return found;
    while (auto entry = search->Next())
        found.push_back(*entry);
    // readdir promises no order; sorting by the raw bytes puts "Album" before "caf" and
    // "photo.jpg", as capitals come first.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.hostName < b.hostName; });
    return found;
}

TEST(FileSearchTest, ListsOnlyRegularFilesAndRealFoldersWithoutOpeningAnything)
{
    testsupport::TestFolder folder;
    const fs::path& at = folder.Path();
    testsupport::WriteFileText(at / "photo.jpg", "x");
    fs::create_directory(at / "Album");
    fs::create_directory_symlink(".", at / "loop");            // a folder that holds itself
    fs::create_directory_symlink(at / "Album", at / "linked"); // a folder elsewhere
    fs::create_symlink(at / "photo.jpg", at / "alias.jpg");
    fs::create_symlink(at / "gone.jpg", at / "dangling.jpg");
    // Opened for reading, a FIFO without a writer would never answer: the search would hang.
    ASSERT_EQ(mkfifo((at / "pipe.jpg").c_str(), 0600), 0);
    // Not valid UTF-8: shown with a replacement character, kept byte for byte.
    const std::string odd = "caf\xE9.jpg";
    testsupport::WriteFileText(at / odd, "y");

    const auto found = ListAll(at);
    // Eight entries were made; the four links and the FIFO are left out.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].hostName, "Album");
    EXPECT_TRUE(found[0].folder);
    EXPECT_EQ(found[0].name, u"Album");
    EXPECT_EQ(found[1].hostName, odd);
    EXPECT_FALSE(found[1].folder);
    // The byte E9 followed by a dot is no complete UTF-8 sequence, so that one byte becomes one
    // U+FFFD.
    EXPECT_EQ(found[1].name, u"caf\uFFFD.jpg");
    EXPECT_TRUE(fs::is_regular_file(at / found[1].hostName)) << "the kept name reaches the file";
    EXPECT_EQ(found[2].hostName, "photo.jpg");
    EXPECT_FALSE(found[2].folder);
}

TEST(FileSearchTest, AFolderThatCannotBeListedGivesNoSearch)
{
    testsupport::TestFolder folder;
    const fs::path& at = folder.Path();
    testsupport::WriteFileText(at / "file", "x");
    fs::create_directory(at / "real");
    fs::create_directory_symlink(at / "real", at / "link");
    // The link is refused although the folder it points at could be listed.
    for (const fs::path& path : {at / "missing", at / "file", at / "link"})
        EXPECT_FALSE(device::FileSearch::Start(path).has_value()) << path;
}

TEST(FileSearchTest, TheDeviceRootIsListedWithoutItsSystemFolder)
{
    testsupport::TestFolder folder;
    const fs::path& at = folder.Path();
    fs::create_directories(at / device::kSystemFolderName);
    // A folder of the same name one level down is an ordinary folder and must still be listed.
    fs::create_directories(at / "Sub" / device::kSystemFolderName);
    const auto atRoot = ListAll(at, at);
    ASSERT_EQ(atRoot.size(), 1u);
    EXPECT_EQ(atRoot[0].hostName, "Sub");
    EXPECT_EQ(ListAll(at / "Sub", at).size(), 1u) << "only the root's own is hidden";
}

} // namespace
