/*
 * Lists one folder and turns each shortcut file into a title and a device path, then sorts them. A
 * listing error ends the walk quietly with the items found so far.
 */
#include "platform/device/StartMenu.h"

#include "platform/device/Shortcut.h"
#include "platform/device/TextEncoding.h"

#include <algorithm>
#include <system_error>

namespace device {
std::vector<StartMenuItem> ListStartMenuPrograms(const DeviceRoot& root)
{
    std::vector<StartMenuItem> items;
    const auto folder = root.ToHostPath(kStartMenuProgramsFolder);
    if (!folder)
        return items;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec, so that one entry whose type cannot be read is skipped without
        // ending the loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::u16string file = ToUtf16(it->path().filename().string());
        if (!IsShortcutName(file))
            continue;
        items.push_back({std::u16string(ShortcutTitle(file)),
                         std::u16string(kStartMenuProgramsFolder) + u"\\" + file});
    }
    std::sort(items.begin(), items.end(), [](const StartMenuItem& a, const StartMenuItem& b) {
        const std::u16string foldedA = FoldCase(a.name);
        const std::u16string foldedB = FoldCase(b.name);
        // Names differing only in case are ordered by their exact text, which keeps the result
        // independent of the directory's order.
        return foldedA != foldedB ? foldedA < foldedB : a.name < b.name;
    });
    return items;
}

} // namespace device
