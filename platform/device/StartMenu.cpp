#include "platform/device/StartMenu.h"

#include "platform/device/TextEncoding.h"

#include <algorithm>
#include <system_error>

namespace device {
namespace {

constexpr char16_t kShortcutExtension[] = u".lnk";

} // namespace

std::vector<StartMenuItem> ListStartMenuPrograms(const DeviceRoot& root)
{
    std::vector<StartMenuItem> items;
    const auto folder = root.ToHostPath(kStartMenuProgramsFolder);
    if (!folder)
        return items;
    const std::u16string_view extension = kShortcutExtension;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::u16string file = ToUtf16(it->path().filename().string());
        if (file.size() <= extension.size() || !EndsWithIgnoringCase(file, extension)) {
            continue;
        }
        items.push_back({file.substr(0, file.size() - extension.size()),
                         std::u16string(kStartMenuProgramsFolder) + u"\\" + file});
    }
    std::sort(items.begin(), items.end(), [](const StartMenuItem& a, const StartMenuItem& b) {
        const std::u16string foldedA = FoldCase(a.name);
        const std::u16string foldedB = FoldCase(b.name);
        return foldedA != foldedB ? foldedA < foldedB : a.name < b.name;
    });
    return items;
}

} // namespace device
