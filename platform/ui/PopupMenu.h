// Pop-up menus tracked at a point: the menu opens with the given corner or edge on the point, kept
// on the screen (a menu taller than the screen shows as many items as it holds and pages on its
// arrows), sub-menus open beside their item, picture
// items are measured and drawn by the owner (or show the picture resource their data names). Tracking is a modal loop; the chosen command goes to
// the owner before Track returns.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"

namespace ui {

class Menu;
class Window;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

// Where a menu of this size opens for the point and alignment, moved inside `screen` when it would
// leave it and never taller than it.
gdi::Rect PlacePopup(gdi::Size menu, gdi::Point at, HorizontalAlign horizontal,
                     VerticalAlign vertical, const gdi::Rect& screen);

// Shows menu (the owner hears OnMenuPopup for it, at `position` in its parent, and for each sub-menu
// it opens) and waits until an item is chosen or the menu is dismissed; the chosen command is then
// carried out by owner.OnCommand. Returns the command, or 0 when none was chosen. `at` is in screen
// coordinates.
int TrackPopupMenu(Menu& menu, gdi::Point at, HorizontalAlign horizontal, VerticalAlign vertical,
                   Window& owner, int position = 0);

// The items of the innermost open pop-up, in screen coordinates (separators included); empty when
// no pop-up is open.
std::vector<gdi::Rect> OpenPopupItemRects();
// The texts of the same items, as they show (the owner may have relabelled them as they opened).
std::vector<std::string> OpenPopupItemTexts();
// Ends the innermost tracking as if the user had tapped outside.
void DismissOpenPopups();

} // namespace ui
