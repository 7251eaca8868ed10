/*
 * Checks the path translation in both directions, the matching of names that differ in case, and
 * the order in which environment variables choose the root. The path tests use a TestFolder as the
 * device root and compare results relative to it. The environment test changes the process's
 * variables through ScopedVariable, so that each case leaves them as it found them.
 */
#include "platform/device/DeviceRoot.h"

#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace device {
namespace {

using testsupport::TestFolder;

struct PathCase {
    const char16_t* devicePath;
    const char* hostBelowRoot; // nullptr: refused
};

TEST(DeviceRootTest, MapsDevicePathsBelowTheRootAndRefusesEscapes)
{
    // A ".." is refused wherever it stands, without counting depth: "\a\..\b" would stay below the
    // root and still gives nothing. A colon is refused in a later name as well as in a drive.
    const PathCase cases[] = {
        {u"\\Windows\\Temp\\a.jpg", "Windows/Temp/a.jpg"},
        {u"\\Program Files\\Jexto\\Jexto.exe", "Program Files/Jexto/Jexto.exe"},
        {u"Windows\\Default.wav", "Windows/Default.wav"},
        {u"\\", "."},
        {u"\\a\\.\\b\\\\c\\", "a/b/c"},
        {u"\\a/b", "a/b"},
        {u"\\..\\outside", nullptr},
        {u"\\a\\..\\b", nullptr},
        {u"..", nullptr},
        {u"C:\\Windows", nullptr},
        {u"/etc/passwd", nullptr},
        {u"\\a\\b:stream", nullptr},
    };
    TestFolder folder;
    const DeviceRoot root(folder.Path());
    for (const PathCase& c : cases) {
        const std::optional<std::filesystem::path> host = root.ToHostPath(c.devicePath);
        if (c.hostBelowRoot == nullptr) {
            EXPECT_FALSE(host) << *host;
        } else {
            // Ends the test here when there is no path, before the next line dereferences it.
            ASSERT_TRUE(host);
            // Both sides are normalised so that names are compared and not spelling; the root
            // alone compares as ".".
            EXPECT_EQ(host->lexically_relative(folder.Path()).lexically_normal(),
                      std::filesystem::path(c.hostBelowRoot).lexically_normal());
        }
    }
}

TEST(DeviceRootTest, HostFilesBelowTheRootHaveDevicePathsAndOthersNone)
{
    TestFolder folder;
    const DeviceRoot root(folder.Path());
    EXPECT_EQ(root.ToDevicePath(folder.Path() / "Program Files" / "Jexto" / "JextoToday.dll"),
              u"\\Program Files\\Jexto\\JextoToday.dll");
    // The ".." is allowed in a host path, since it is resolved before the comparison with the
    // root.
    EXPECT_EQ(root.ToDevicePath(folder.Path() / "Windows" / ".." / "Temp" / "a.jpg"),
              u"\\Temp\\a.jpg");
    EXPECT_EQ(root.ToDevicePath(folder.Path()), std::nullopt);
    EXPECT_EQ(root.ToDevicePath(folder.Path().parent_path() / "elsewhere.dll"), std::nullopt);
    EXPECT_EQ(root.ToDevicePath("relative.dll"), std::nullopt);
}

TEST(DeviceRootTest, ExistingNamesMatchIgnoringCase)
{
    TestFolder folder;
    testsupport::WriteFileText(folder.Path() / "Windows" / "Default.wav", "x");
    testsupport::WriteFileText(folder.Path() / "Sounds" / "a.wav", "x");
    // On a case-sensitive host these are two files, so a lookup that took the first match ignoring
    // case could return a.wav for A.wav.
    testsupport::WriteFileText(folder.Path() / "Sounds" / "A.wav", "y");
    const DeviceRoot root(folder.Path());
    // Folder and file both differ in case, so the match has to work at each level.
    EXPECT_EQ(*root.ToHostPath(u"\\WINDOWS\\default.WAV"),
              folder.Path() / "Windows" / "Default.wav");
    EXPECT_EQ(*root.ToHostPath(u"\\windows\\New.txt"), folder.Path() / "Windows" / "New.txt")
        << "a name not yet there keeps its case";
    EXPECT_EQ(*root.ToHostPath(u"\\Sounds\\A.wav"), folder.Path() / "Sounds" / "A.wav")
        << "the exact name wins";
}

// Sets a variable for one scope, or removes it when the value is null, and restores the earlier
// state at the end. The name is kept as a pointer, so it must outlive the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        // Copied before the variable changes, as setenv may invalidate what getenv returned. m_old
        // stays empty for a variable that was not set, and the destructor then unsets it.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DeviceRootTest, TheEnvironmentChoosesTheRoot)
{
    // The last case shows two values being passed over: an empty root counts as unset, and a
    // relative data folder is ignored, so HOME decides.
    struct Case {
        const char* root;
        const char* dataHome;
        const char* home;
        const char* expected;
    } const cases[] = {
        {"/tmp/dev-a", "/tmp/data", "/tmp/home", "/tmp/dev-a"},
        {nullptr, "/tmp/data", "/tmp/home", "/tmp/data/jexto/device"},
        {"", "relative/data", "/tmp/home", "/tmp/home/.local/share/jexto/device"},
    };
    for (const Case& c : cases) {
        ScopedVariable root(kDeviceRootVariable, c.root);
        ScopedVariable data("XDG_DATA_HOME", c.dataHome);
        ScopedVariable home("HOME", c.home);
        const auto found = DeviceRoot::FromEnvironment();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->HostFolder(), c.expected);
    }
}

} // namespace
} // namespace device
