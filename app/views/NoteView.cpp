/*
 * Turns the document's update hints and the user's pen and keys into changes of the current note.
 * Pen events go through m_stroke straight into the canvas bitmap, and the ink enters the note only
 * with a later store hint, while the two picture hints store what they draw at once. The canvas
 * and the current note can each be absent, so drawing starts with a check for both. A browse key
 * does not switch notes here: it posts the wanted index to the parent frame.
 */
#include "app/views/NoteView.h"

#include "app/core/InkPen.h"
#include "app/core/NoteMenu.h"
#include "app/document/CapturedScreen.h"
#include "app/document/JextoDoc.h"
#include "app/services/JextoMessages.h"
#include "app/document/UpdateHints.h"
#include "app/views/VOImage.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Stylus.h"

#include <algorithm>
#include <array>

namespace {

// The stylus positions recorded between two pen moves, from the platform's point reader.
class RecordedStylus : public StylusPointSource {
public:
    // Hands over one batch at most, the smaller of out and kStylusBatch. The platform's count is
    // clamped to 0..capacity, so a negative or oversized answer cannot take the loop past either
    // buffer.
    int ReadStylusPoints(std::span<gdi::Point> out) override
    {
        std::array<gdi::Point, ui::kStylusBatch> points;
        const int capacity = static_cast<int>(std::min(out.size(), points.size()));
        const int count = std::clamp(ui::ReadStylusPoints(points.data(), capacity), 0, capacity);
        for (int i = 0; i < count; ++i)
            out[size_t(i)] = {points[size_t(i)].x, points[size_t(i)].y};
        return count;
    }
};

BrowseKey ToBrowseKey(ui::Key key)
{
    switch (key) {
    case ui::Key::Up:
        return BrowseKey::Up;
    case ui::Key::Down:
        return BrowseKey::Down;
    case ui::Key::PageUp:
        return BrowseKey::Repeat;
    default:
        return BrowseKey::Other;
    }
}

} // namespace

// In a 240 x 320 note a 100 x 50 picture lands at left (240 - 100) / 2 = 70, top 0. One of 480 x
// 320 is too wide and shrinks to 240 x 160 at the corner. A note without area gives an empty
// rectangle.
gdi::Rect ReducedPicturePlacement(gdi::Size picture, gdi::Size note)
{
    if (note.width <= 0 || note.height <= 0)
        return {};
    if (picture.width <= note.width && picture.height <= note.height)
        return gdi::Rect::FromSize({(note.width - picture.width) / 2, 0}, picture);
    return gdi::Rect::FromSize({0, 0}, ScaledToFit(picture, note));
}

CNoteView::CNoteView(CJextoDoc& doc, CanvasHost& host) : CJextoBaseView(doc, host)
{
}
CNoteView::~CNoteView() = default;

void CNoteView::OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object)
{
    switch (hint) {
    case HINT_SAVE_NOTE:
        // A view without a drawing never showed the note: its scratch file is not the note's.
        if (HasCanvas() && Current()) {
            // Marked whether or not ink was drawn, as the recording may have changed in the
            // scratch file.
            GetJextoDoc().SetNoteChanged(true);
            LoadVoiceFromTempFile();
            SaveNoteBitmap();
        }
        break;
    case NOTE_SMALL:
    case NOTE_LARGE:
        NewNote(hint);
        break;
    case HINT_PICTURE_REDUCED:
        // A hint that comes with no object, or one of another type, is dropped.
        if (const auto* picture = dynamic_cast<const CVOImage*>(object)) {
            LoadNoteBitmap();
            DrawImageReduced(*picture);
        }
        break;
    case HINT_PICTURE_FULL_SIZE:
        if (auto* picture = dynamic_cast<CapturedScreen*>(object);
            picture && HasCanvas() && Current()) {
            // The drawing takes the picture's size first, since only then does the picture cover
            // it 1:1.
            ResizeNoteBitmap(picture->GetWidth(), picture->GetHeight());
            // The new note has no recording: the scratch file must not lend it the last one's.
            SaveVoiceToTempFile();
            LoadNoteBitmap();
            DrawImageFullSize(*picture);
        }
        break;
    default:
        CJextoBaseView::OnUpdate(sender, hint, object);
        break;
    }
}

void CNoteView::DrawImageFullSize(const CapturedScreen& picture)
{
    // Closing the edit now puts its text under the picture; closed later, the text would land on
    // top and miss this store.
    if (IsTextEditOpen())
        EndTextEdit();
    Canvas()->DrawPictureFullSize(picture.Pixels());
    SaveNoteBitmap();
}

void CNoteView::OnPenDown(gdi::Point point)
{
    auto current = Current();
    if (!HasCanvas() || !current)
        return;
    // Tested before the tool, so a locked note refuses typed text as well as ink.
    if (!current->note.IsUnlocked()) {
        ui::ShowMessage(kNoteLockedText);
        return;
    }
    if (current->preferences.PenTool == kPenText) {
        // A tap beside an open edit only closes it.
        if (IsTextEditOpen()) {
            EndTextEdit();
        } else {
            // The pen reports window points but the edit lies in note coordinates: a tap at (60,
            // 120) with the view scrolled by (100, 50) opens it at (160, 170).
            const gdi::Point scroll = GetScrollPosition();
            BeginTextEdit(point.x + scroll.x, point.y + scroll.y, true);
        }
        return;
    }
    CapturePen();
    m_stroke.PenDown(point, Viewport());
}

void CNoteView::OnPenMove(gdi::Point point)
{
    // Moves also arrive when no stroke began, as after a tap on a locked note or a lost capture.
    if (!m_stroke.IsPenDown() || !HasCanvas())
        return;
    RecordedStylus stylus;
    m_stroke.PenMove(*Canvas(), point, stylus, Viewport());
}

void CNoteView::OnPenUp(gdi::Point point)
{
    if (!m_stroke.IsPenDown())
        return;
    m_stroke.PenUp(*Canvas(), point, Viewport());
    ReleasePen();
}

void CNoteView::OnPenCaptureLost()
{
    m_stroke.CaptureLost();
}

bool CNoteView::OnKeyDown(ui::Key key, int)
{
    const BrowseKey browse = ToBrowseKey(key);
    if (browse == BrowseKey::Other)
        return false;
    Note* note = GetJextoDoc().GetCurrentNote();
    bool handled = false;
    const uint16_t count = GetJextoDoc().CountNotes();
    // Without a current note the count is passed as 0, so there is nothing to step to.
    const auto target = m_browseKeys.KeyDown(
        browse, note ? note->GetRecordIndex() : StoreRecord::kNoRecord, note ? count : 0, handled);
    ui::FrameWindow* frame = GetParentFrame();
    if (target && frame)
        frame->Post(ui::Message{JextoMessages().switchNote, *target, 0, nullptr});
    return handled;
}

bool CNoteView::OnKeyUp(ui::Key key, int)
{
    return m_browseKeys.KeyUp(ToBrowseKey(key));
}

void CNoteView::UpdateNoteMenu(ui::Menu& menu, int)
{
    Note* note = GetJextoDoc().GetCurrentNote();
    if (!note)
        return;
    const bool locked = !note->IsUnlocked();
    const bool hasVoice = note->HasVoice();
    for (int position = menu.Count() - 1; position >= 0; --position) {
        const ui::MenuItem& item = menu.Item(position);
        if (item.kind != ui::MenuItem::Kind::Command)
            continue;
        // Text and command change together, so the entry does what its new label says.
        if (auto change = RelabelNoteMenuItem(item.text, item.command, locked, hasVoice))
            menu.SetItem(position, change->text, change->command);
    }
}

void CNoteView::DrawImageReduced(const CVOImage& picture)
{
    NoteCanvas* canvas = Canvas();
    if (!canvas || !Current())
        return;
    const gdi::Rect at =
        ReducedPicturePlacement({picture.GetWidth(), picture.GetHeight()},
                                {canvas->GetNoteBitmapWidth(), canvas->GetNoteBitmapHeight()});
    gdi::Painter painter = canvas->Paint();
    if (at.GetSize() == gdi::Size{picture.GetWidth(), picture.GetHeight()})
        picture.DrawAt(painter, at.left, at.top, -1, -1);
    else
        picture.DrawAt(painter, at.left, at.top, static_cast<int>(at.Width()),
                       static_cast<int>(at.Height()));
    SaveNoteBitmap();
    Invalidate();
    UpdateNow();
}
