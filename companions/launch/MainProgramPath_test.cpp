/*
 * Checks the path lookup against one table of registry contents and expected results. Each row is
 * written into a new registry file and read back through GetMainProgramPath, so key lookup, type
 * check, decoding and length limits are tested together. A missing key and a missing value are
 * separate conditions: a flag leaves out the key, an empty optional only the value.
 */
#include "companions/launch/MainProgramPath.h"

#include "platform/testsupport/TestFolder.h"
#include "platform/device/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

using device::RegistryType;

struct Value {
    RegistryType type;
    std::vector<uint8_t> bytes;
};

// The two-byte terminator counts towards the byte limit: 127 characters take exactly 256 bytes.
Value Sz(std::u16string_view text)
{
    return {RegistryType::String, device::TerminatedUtf16Bytes(text)};
}

Value Unterminated(std::u16string_view text)
{
    Value value = Sz(text);
    // Two bytes are one UTF-16 unit, the terminator that Sz added.
    value.bytes.resize(value.bytes.size() - 2);
    return value;
}

struct Case {
    const char* what;
    std::optional<Value> installDir; // nullopt: the value is missing
    std::optional<Value> appName;
    std::optional<std::u16string> expected;
    // Last and true by default, so only the rows about missing keys name them.
    bool installKey = true;
    bool filePathsKey = true;
};

TEST(MainProgramPathTest, BuildsThePathOnlyFromUsableStringValues)
{
    // Sized for the path limit: 121 + 7 + 127 gives 255 characters, the longest path accepted, and
    // one more d is refused.
    const std::u16string dir120(120, u'd');
    const std::u16string name127(127, u'n');
    // The 128-character folder takes 258 bytes with its terminator, so it fails on reading
    // although its path would fit. In the odd row the fifth byte is half a character and is
    // dropped. The explicit length 10 keeps the text behind the inner terminator.
    const Case cases[] = {
        {"installed", Sz(u"\\Program Files"), Sz(u"Jexto.exe"),
         u"\\Program Files\\Jexto\\Jexto.exe"},
        {"no install key", Sz(u"\\Program Files"), Sz(u"Jexto.exe"), std::nullopt, false, true},
        {"no FilePaths key", Sz(u"\\Program Files"), Sz(u"Jexto.exe"), std::nullopt, true, false},
        {"no InstallDir", std::nullopt, Sz(u"Jexto.exe"), std::nullopt},
        {"no AppName", Sz(u"\\Program Files"), std::nullopt, std::nullopt},
        {"empty AppName", Sz(u"\\Program Files"), Sz(u""), std::nullopt},
        {"empty InstallDir", Sz(u""), Sz(u"Jexto.exe"), std::nullopt},
        {"a zero-byte value", Value{RegistryType::String, {}}, Sz(u"Jexto.exe"), std::nullopt},
        {"an expandable string", Value{RegistryType::ExpandString, Sz(u"\\Program Files").bytes},
         Sz(u"Jexto.exe"), std::nullopt},
        {"a number", Sz(u"\\Program Files"), Value{RegistryType::Dword, {1, 0, 0, 0}},
         std::nullopt},
        {"text stored as binary", Sz(u"\\Program Files"),
         Value{RegistryType::Binary, Sz(u"Jexto.exe").bytes}, std::nullopt},
        {"no terminator: ends at the byte count", Unterminated(u"\\Program Files"),
         Unterminated(u"Jexto.exe"), u"\\Program Files\\Jexto\\Jexto.exe"},
        {"an odd byte count", Sz(u"\\Apps"), Value{RegistryType::String, {'J', 0, 'x', 0, 'e'}},
         u"\\Apps\\Jexto\\Jx"},
        {"ends at an inner terminator", Sz(u"\\Apps"), Sz(std::u16string(u"J.exe\0junk", 10)),
         u"\\Apps\\Jexto\\J.exe"},
        {"a value over 256 bytes", Sz(std::u16string(128, u'd')), Sz(u"Jexto.exe"), std::nullopt},
        {"255 characters fit", Sz(dir120 + u"d"), Sz(name127), dir120 + u"d\\Jexto\\" + name127},
        {"256 characters do not", Sz(dir120 + u"dd"), Sz(name127), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row keeps its values from reaching the next.
        testsupport::TestFolder folder;
        auto registry = device::Registry::Open(folder.Path() / "registry.db");
        ASSERT_TRUE(registry);
        if (c.installKey) {
            auto key = registry->CreateKey(device::RegistryHive::LocalMachine, kInstallKey);
            if (c.installDir)
                key->SetValue(u"InstallDir", c.installDir->type, c.installDir->bytes);
        }
        if (c.filePathsKey) {
            auto key = registry->CreateKey(device::RegistryHive::CurrentUser, kFilePathsKey);
            if (c.appName)
                key->SetValue(u"AppName", c.appName->type, c.appName->bytes);
        }
        EXPECT_EQ(GetMainProgramPath(*registry), c.expected);
    }
}

} // namespace
