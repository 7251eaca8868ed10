// The frame's three tool bars and their pictures: the note bar at the bottom, the list's at the
// bottom and the matrix's at the top, each built with its view kind and taken down with it. Away
// from 96 dpi the pictures are made at the screen's resolution and kept while their bar shows.
#pragma once

#include "app/core/CommandBars.h"

#include "platform/gdi/Dib.h"
#include "platform/ui/ToolBar.h"

#include <array>
#include <memory>

namespace ui {
class FrameWindow;
}

class CommandBarSet {
public:
    CommandBarSet();
    ~CommandBarSet();
    CommandBarSet(const CommandBarSet&) = delete;
    CommandBarSet& operator=(const CommandBarSet&) = delete;

    // The note bar on the frame with every note picture and button; false, and no bar kept, when
    // none can be made. REQUIRES: the frame outlives the bar.
    bool CreateNoteBar(ui::FrameWindow& frame, bool greys);
    // The list's or the matrix's bar, docked as given; the same otherwise.
    bool CreateSummaryBar(ToolBarKind kind, ui::Dock dock, ui::FrameWindow& frame);
    void RemoveNoteBar();
    void RemoveSummaryBar(ToolBarKind kind);

    ui::ToolBar* NoteToolBar() const { return m_noteToolBar.get(); }
    ui::ToolBar* ListToolBar() const { return m_listToolBar.get(); }
    ui::ToolBar* MatrixToolBar() const { return m_matrixToolBar.get(); }
    // The pictures made at the screen's resolution that exist now.
    int ScaledPictureCount() const;
    // The image index a picture got in the bar built last, -1 before.
    int ImageIndex(NotePicture picture) const { return m_images[static_cast<size_t>(picture)]; }
    // The note bar's button shows the picture; nothing without a note bar.
    void SetButtonPicture(int button, NotePicture picture);
    // The note bar's button carries the command.
    bool ButtonCarries(int button, int command) const;

    // The resource picture at the size; none when there is no such picture.
    static std::unique_ptr<gdi::Dib> LoadScaledBitmap(int resourceId, int width, int height);

private:
    bool AddPictures(ui::ToolBar& bar, const ToolBarMetrics& metrics, const int* slots, int count,
                     bool greys);
    std::unique_ptr<ui::ToolBar>& SummaryBar(ToolBarKind kind);

    std::unique_ptr<ui::ToolBar> m_noteToolBar;
    std::unique_ptr<ui::ToolBar> m_listToolBar;
    std::unique_ptr<ui::ToolBar> m_matrixToolBar;
    std::array<int, kNotePictureCount> m_images;
    std::array<std::unique_ptr<gdi::Dib>, kNotePictureCount> m_scaledPictures;
};
