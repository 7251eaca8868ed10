// The drawing surface a note is shown on: the current note's drawing in the note canvas, painted
// into the window. A plain stand-in until the note view with ink and text takes its place; it shows
// the note, stores its drawing when the document asks, and takes no input.
#pragma once

#include "NoteCanvas.h"

#include "NoteSettings.h"
#include "ui/View.h"

#include <optional>
#include <string>

class CJextoDoc;

class CJextoBaseView : public ui::ScrollView, public CanvasWindow {
public:
    CJextoBaseView();
    ~CJextoBaseView() override;

    CJextoDoc* GetJextoDocument() const;

    void SetNoteScrollSizes(ui::Size total, ui::Size page = {}, ui::Size line = {});
    int GetNoteBitmapWidth() const { return m_canvas.GetNoteBitmapWidth(); }
    int GetNoteBitmapHeight() const { return m_canvas.GetNoteBitmapHeight(); }
    bool IsTextEditOpen() const { return false; }
    void EndTextEdit() {}

    void OnInitialUpdate() override;
    void OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object) override;
    void OnDraw(ui::Painter& painter) override;

    void RedrawNow() override;
    void CopyToWindow(const gdi::Dib& noteBitmap, const WindowCopy& copy) override;
    void ShowMessage(const std::string& text) override;

protected:
    std::optional<CurrentNote> Current();
    void FollowBitmapSize();

    NoteCanvas m_canvas;
    NoteSettings m_preferences;
    bool m_hasCanvas = false;
};
