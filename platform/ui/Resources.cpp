/*
 * Keeps menus, strings, dialog templates and pictures in process-wide tables keyed by id, and
 * turns character art into 24-bit pictures. Adding under an id already in use replaces the former
 * entry. Menus, dialogs and pictures are found as pointers into the tables, while strings are
 * handed out as copies. Art is parsed in full before anything is registered, so refused art leaves
 * the tables as they were.
 */
#include "platform/ui/Resources.h"

#include <cstdio>
#include <map>

namespace ui {
namespace {

struct Tables {
    std::map<int, Menu> menus;
    std::map<int, std::string> strings;
    std::map<int, DialogTemplate> dialogs;
    std::map<int, gdi::Dib> pictures;
};

Tables& All()
{
    // Built on the first call, so resources registered during another file's static initialisation
    // find the tables ready, whatever the order.
    static Tables tables;
    return tables;
}

template <typename Map>
const typename Map::mapped_type* Find(const Map& map, int id)
{
    // Looks up without operator[], which would insert an empty entry for an unknown id. Map
    // entries stay put when others are added, so the pointer holds until Clear.
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

PictureOrError ParsePictureArt(const PictureArt& art)
{
    if (art.rows.empty() || art.rows.front().empty())
        return {std::nullopt, "picture has no rows"};
    // The first row sets the width that the other rows must match.
    int width = static_cast<int>(art.rows.front().size());
    int height = static_cast<int>(art.rows.size());
    std::optional<gdi::Dib> picture = gdi::Dib::Create(width, height, 24);
    if (!picture)
        return {std::nullopt, std::to_string(width) + " x " + std::to_string(height) +
                                  " is too large for a picture"};
    for (int y = 0; y < height; ++y) {
        std::string_view row = art.rows[static_cast<std::size_t>(y)];
        if (static_cast<int>(row.size()) != width)
            return {std::nullopt, "row " + std::to_string(y) + " has " +
                                      std::to_string(row.size()) + " characters, not " +
                                      std::to_string(width)};
        std::uint8_t* out = picture->Row(y).data();
        for (int x = 0; x < width; ++x) {
            const gdi::Colour* colour = nullptr;
            // The loop runs on after a match, so when a key appears twice in the palette its last
            // entry wins.
            for (const auto& [key, value] : art.palette)
                if (key == row[static_cast<std::size_t>(x)])
                    colour = &value;
            if (!colour)
                return {std::nullopt,
                        "character '" + std::string(1, row[static_cast<std::size_t>(x)]) +
                            "' at row " + std::to_string(y) + " is not in the palette"};
            // Pixels are stored blue first: red {255, 0, 0} at x = 2 puts 0, 0, 255 into bytes 6
            // to 8.
            out[3 * x] = colour->blue;
            out[3 * x + 1] = colour->green;
            out[3 * x + 2] = colour->red;
        }
    }
    return {std::move(picture), {}};
}

void Resources::AddMenu(int id, Menu menu)
{
    All().menus[id] = std::move(menu);
}
void Resources::AddString(int id, std::string text)
{
    All().strings[id] = std::move(text);
}
void Resources::AddDialog(int id, DialogTemplate dialog)
{
    All().dialogs[id] = std::move(dialog);
}
void Resources::AddPicture(int id, gdi::Dib picture)
{
    All().pictures[id] = std::move(picture);
}

bool Resources::AddPicture(int id, const PictureArt& art)
{
    PictureOrError parsed = ParsePictureArt(art);
    if (!parsed.picture) {
        std::fprintf(stderr, "resources: picture %d: %s\n", id, parsed.error.c_str());
        return false;
    }
    AddPicture(id, std::move(*parsed.picture));
    return true;
}

const Menu* Resources::FindMenu(int id)
{
    return Find(All().menus, id);
}
const DialogTemplate* Resources::FindDialog(int id)
{
    return Find(All().dialogs, id);
}
const gdi::Dib* Resources::FindPicture(int id)
{
    return Find(All().pictures, id);
}

std::optional<std::string> Resources::FindString(int id)
{
    const std::string* text = Find(All().strings, id);
    if (!text)
        return std::nullopt;
    return *text;
}

std::string Resources::LoadString(int id)
{
    return FindString(id).value_or(std::string());
}

void Resources::Clear()
{
    // Destroys the entries, so pointers got earlier from the finders must not be used afterwards.
    All() = Tables{};
}

} // namespace ui
