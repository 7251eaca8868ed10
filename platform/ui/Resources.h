// The program's resources, registered as data when it starts: menus (soft-key bars and pop-ups),
// the string table, dialog and form templates, and pictures. Pictures are written as character art
// with a palette, so the artwork stays readable and reviewable in the source.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Menu.h"
#include "platform/gdi/Dib.h"

namespace ui {

// A picture as text: one string per row, top row first, each character a key of the palette.
struct PictureArt {
    std::vector<std::pair<char, gdi::Colour>> palette;
    std::vector<std::string_view> rows;
};

// The picture the art stands for (24 bits per pixel), or the reason it is not one (rows of unequal
// length, a character not in the palette, no rows, more than a picture may hold).
struct PictureOrError {
    std::optional<gdi::Dib> picture;
    std::string error;
};
PictureOrError ParsePictureArt(const PictureArt& art);

class Resources {
public:
    static void AddMenu(int id, Menu menu);
    static void AddString(int id, std::string text);
    static void AddDialog(int id, DialogTemplate dialog);
    // False (with the reason on stderr) when the art is not a picture; nothing is registered then.
    static bool AddPicture(int id, const PictureArt& art);
    static void AddPicture(int id, gdi::Dib picture);

    static const Menu* FindMenu(int id);
    static std::optional<std::string> FindString(int id);
    // The string, or an empty one when the table has none under id.
    static std::string LoadString(int id);
    static const DialogTemplate* FindDialog(int id);
    static const gdi::Dib* FindPicture(int id);

    // Forgets everything (tests only).
    static void Clear();
};

} // namespace ui
