#include "app/core/NoteCanvas.h"

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"
#include "app/core/VoiceScratchFile.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kFreshDrawingMode = 1;

} // namespace

NoteCanvas::NoteCanvas(const DisplayInfo& display, NoteBaseSize& baseSize)
    : m_display(display), m_baseSize(baseSize)
{
    m_bitmap = CreateScreenDIBSection(m_display, 0, 0).value_or(gdi::Dib());
}

gdi::Painter NoteCanvas::Paint()
{
    m_keepStoredDrawing = false;
    return gdi::Painter(m_bitmap);
}

void NoteCanvas::SelectBackground(uint16_t noteColour)
{
    m_backgroundColour = NoteColour(noteColour);
}

void NoteCanvas::ApplyInkPens(const NoteSettings& preferences, uint16_t noteColour)
{
    m_inkPen = SelectInkPen(preferences.InkColour, preferences.PenTool, noteColour, m_display);
}

bool NoteCanvas::ResizeNoteBitmap(int width, int height)
{
    auto bitmap = CreateScreenDIBSection(m_display, height, width);
    if (!bitmap)
        return false;
    m_bitmap = std::move(*bitmap);
    FillBackground();
    return true;
}

void NoteCanvas::ClearNoteBitmap()
{
    m_keepStoredDrawing = false;
    FillBackground();
    RedrawWindow();
}

void NoteCanvas::FillBackground()
{
    gdi::Painter painter(m_bitmap);
    painter.FillRect(painter.Bounds(), m_backgroundColour);
}

void NoteCanvas::RedrawWindow()
{
    if (m_window)
        m_window->RedrawNow();
}

LoadOutcome NoteCanvas::LoadNoteBitmap(const CurrentNote& current, LoadFit fit)
{
    const uint16_t noteColour = current.note.GetColour();
    SelectBackground(noteColour);
    ApplyInkPens(current.preferences, noteColour);
    FillBackground();
    const LoadOutcome outcome = PlaceStoredDrawing(current, fit);
    m_keepStoredDrawing = outcome == LoadOutcome::Unreadable;
    RedrawWindow();
    return outcome;
}

LoadOutcome NoteCanvas::PlaceStoredDrawing(const CurrentNote& current, LoadFit fit)
{
    BitmapHeader stored;
    if (!current.note.GetBitmapHeader(stored)) {
        current.bitmapMode = kFreshDrawingMode;
        return LoadOutcome::NoDrawing;
    }
    // The reader compares only sizes and row lengths; pixels of another depth would be read as
    // if they were ours.
    if (stored.bitsPerPixel != m_display.bitsPerPixel || stored.width == 0 || stored.height == 0)
        return LoadOutcome::Unreadable;
    auto section = CreateScreenDIBSection(m_display, stored.height, stored.width);
    if (!section)
        return LoadOutcome::Unreadable;
    BitmapHeader header;
    uint32_t mode = 0;
    if (!current.note.ReadBitmap(header, section->Bytes(), stored.height, stored.width,
                                 static_cast<uint32_t>(section->Stride()),
                                 static_cast<uint16_t>(section->BitsPerPixel()), mode))
        return LoadOutcome::Unreadable;

    gdi::Painter painter(m_bitmap);
    const int width = section->Width();
    const int height = section->Height();
    if (fit == LoadFit::KeepProportions && width < m_bitmap.Width() && height < m_bitmap.Height()) {
        const float scale =
            std::min(static_cast<float>(m_bitmap.Width()) / static_cast<float>(width),
                     static_cast<float>(m_bitmap.Height()) / static_cast<float>(height));
        const int targetWidth = static_cast<int>(static_cast<float>(width) * scale);
        const int targetHeight = static_cast<int>(static_cast<float>(height) * scale);
        painter.StretchCopy({0, 0, targetWidth, targetHeight}, *section, {0, 0, width, height});
    } else {
        painter.Copy(0, 0, std::min(width, m_bitmap.Width()), std::min(height, m_bitmap.Height()),
                     *section, 0, 0);
    }
    current.bitmapMode = mode;
    return LoadOutcome::Loaded;
}

bool NoteCanvas::SaveNoteBitmap(Note& note, uint32_t bitmapMode)
{
    if (m_keepStoredDrawing || m_bitmap.Width() == 0 || m_bitmap.Height() == 0)
        return false;
    BitmapHeader header;
    if (!note.WriteBitmap(
            header, m_bitmap.Bytes(), static_cast<uint16_t>(m_bitmap.Height()),
            static_cast<uint16_t>(m_bitmap.Width()), static_cast<uint32_t>(m_bitmap.Stride()),
            static_cast<uint16_t>(m_bitmap.BitsPerPixel()), static_cast<uint16_t>(bitmapMode)))
        return false;
    note.RemoveFirstElement(NoteElementTag::Thumbnail);
    return true;
}

gdi::Size ScaledToFit(gdi::Size picture, gdi::Size box)
{
    if (box.width <= 0 || box.height <= 0 || (picture.width <= 0 && picture.height <= 0))
        return {};
    const float rx = static_cast<float>(picture.width) / static_cast<float>(box.width);
    const float ry = static_cast<float>(picture.height) / static_cast<float>(box.height);
    const float s = rx > ry ? 1.0f / rx : 1.0f / ry;
    return {static_cast<int>(static_cast<float>(picture.width) * s),
            static_cast<int>(static_cast<float>(picture.height) * s)};
}

void NoteCanvas::DrawPictureFullSize(const gdi::Dib& picture)
{
    const int w = m_bitmap.Width();
    const int h = m_bitmap.Height();
    if (picture.Width() <= 0 || picture.Height() <= 0 || w <= 0 || h <= 0)
        return;
    const gdi::Size fitted = ScaledToFit({picture.Width(), picture.Height()}, {w, h});
    const int targetWidth = fitted.width;
    const int targetHeight = fitted.height;
    const gdi::Rect source{0, 0, picture.Width(), picture.Height()};
    const gdi::Rect target = gdi::Rect::FromSize({(w - targetWidth) / 2, (h - targetHeight) / 2},
                                                 {targetWidth, targetHeight});
    gdi::Painter painter = Paint();
    if (target.GetSize() == source.GetSize())
        painter.Copy(target.left, target.top, targetWidth, targetHeight, picture, 0, 0);
    else
        painter.StretchCopy(target, picture, source);
    RedrawWindow();
}

std::optional<NoteBitmapData> NoteCanvas::GetNoteBitmapData()
{
    try {
        // The copy is labelled 16-bit RGB 5-5-5 for the encoder, whatever the display's depth.
        std::optional<gdi::Dib> converted;
        if (m_bitmap.BitsPerPixel() != kExportBitsPerPixel) {
            converted = m_bitmap.ConvertedTo(kExportBitsPerPixel);
            if (!converted)
                throw std::bad_alloc();
        }
        const gdi::Dib& exported = converted ? *converted : m_bitmap;
        return NoteBitmapData{exported.Width(), exported.Height(), exported.Stride(),
                              exported.BitsPerPixel(), gdi::TopDownStandardOrder(exported)};
    } catch (const std::bad_alloc&) {
        if (m_window)
            m_window->ShowMessage("GetNoteBitmapData() - failed to malloc bitmapdata");
        return std::nullopt;
    }
}

TextCommit NoteCanvas::CommitText(Note& note, const TextFace& face, const TextEntry& entry,
                                  gdi::Point scroll)
{
    TextCommit result;
    if (entry.editedLabel) {
        const TextLabelHeader& old = entry.editedLabel->header;
        Paint().FillRect({old.x, old.y, old.x + old.width, old.y + old.height}, m_backgroundColour);
        note.RetireTextLabel(*entry.editedLabel);
    }
    if (!entry.text.empty()) {
        const std::u16string text = FitToLabel(entry.text, result.cut);
        const gdi::Point at = entry.box.TopLeft();
        const LabelLayout layout = LayOutLabel(face, text, at, m_bitmap.Width());
        gdi::Painter painter = Paint();
        const gdi::TextStyle style{m_inkPen.inkColour, m_backgroundColour};
        for (const LabelLine& line : layout.lines)
            face.Draw(painter, line.at.x, line.at.y, line.text, style);
        const gdi::Rect box = LabelBox(layout, at, {m_bitmap.Width(), m_bitmap.Height()});
        TextLabelHeader header;
        header.x = static_cast<uint16_t>(box.left);
        header.y = static_cast<uint16_t>(box.top);
        header.width = static_cast<uint16_t>(box.Width());
        header.height = static_cast<uint16_t>(box.Height());
        result.stored = note.AddTextLabel(header, text);
        result.failed = !result.stored;
    }
    if (m_window && !entry.box.IsEmpty())
        m_window->CopyToWindow(m_bitmap,
                               {entry.box, {entry.box.left - scroll.x, entry.box.top - scroll.y}});
    return result;
}

bool NoteCanvas::StartWithNote(const CurrentNote& current, VoiceScratchFile& voice)
{
    BitmapHeader stored;
    if (!current.note.GetBitmapHeader(stored)) {
        ResizeNoteBitmap(m_baseSize.Width(), m_baseSize.Height());
        // The file may still hold another note's recording, which storing would read into this one.
        voice.SaveVoiceToTempFile(current.note);
        return false;
    }
    ResizeNoteBitmap(std::max<int>(m_baseSize.Width(), stored.width),
                     std::max<int>(m_baseSize.Height(), stored.height));
    voice.SaveVoiceToTempFile(current.note);
    LoadNoteBitmap(current);
    return true;
}

bool NoteCanvas::ShowNote(const CurrentNote& current, VoiceScratchFile& voice)
{
    BitmapHeader stored;
    bool resized = false;
    if (current.note.GetBitmapHeader(stored) &&
        (stored.width != m_bitmap.Width() || stored.height != m_bitmap.Height())) {
        ResizeNoteBitmap(std::max<int>(m_baseSize.Width(), stored.width),
                         std::max<int>(m_baseSize.Height(), stored.height));
        resized = true;
    }
    voice.SaveVoiceToTempFile(current.note);
    LoadNoteBitmap(current);
    return resized;
}

void NoteCanvas::OnScreenSizeChanged(int clientWidth, int clientHeight, const CurrentNote* current,
                                     VoiceScratchFile& voice)
{
    m_baseSize.TakeScreenSize(clientWidth, clientHeight);
    if (clientWidth <= m_bitmap.Width() && clientHeight <= m_bitmap.Height())
        return;
    if (current)
        SaveNoteBitmap(current->note, current->bitmapMode);
    ResizeNoteBitmap(std::max(clientWidth, m_bitmap.Width()),
                     std::max(clientHeight, m_bitmap.Height()));
    if (!current)
        return;
    voice.SaveVoiceToTempFile(current->note);
    LoadNoteBitmap(*current, LoadFit::OneToOne);
}
