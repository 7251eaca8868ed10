// The base of the program's frame: swapping the one view it shows, the note commands that need no
// tool bar, the owner drawing of the pen and colour pop-ups, and the registered messages with which
// the views, the start-up and other copies of the program ask for a note. It declares the frame's
// own operations; the program's frame (CJextoFrameWnd) gives each its body.
#pragma once

#include "app/core/ViewSwitching.h"

#include "platform/gdi/Dib.h"
#include "platform/ui/FrameWindow.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CJextoDoc;
class CNoteView;
class Note;
class ProgramServices;

class CBaseFrameWnd : public ui::FrameWindow {
public:
    // REQUIRES: the services and the document outlive the frame (the note template closes the
    // frame before it lets the document go).
    CBaseFrameWnd(ProgramServices& services, CJextoDoc& doc);
    ~CBaseFrameWnd() override;

    CJextoDoc& GetJextoDocument() const { return m_doc; }
    ViewKind GetViewKind() const { return m_viewKind; }

    // ---- The frame's own operations ----
    // Takes over the picture (a CapturedScreen) and makes a new note from it; size is the
    // picture's width and height.
    virtual int NewNoteFromPicture(std::unique_ptr<ui::MessageObject> picture, gdi::Size size);
    virtual int CaptureScreenToNote(int64_t wParam, int64_t lParam);
    virtual void SetPenButtonBitmap();
    virtual void NewNote(int kind);
    virtual int CreateNoteControlBars();
    virtual int CreateThumbnailListControlBars();
    virtual void RemoveControlBars();
    virtual void RefreshNoteStatus() {}
    virtual void SetColourButtonBitmap();
    virtual void SwitchToNote(int index, ViewKind requiredView);
    virtual void ShowCurrentNote(ViewKind requiredView);

    // Puts the new view in the place of the active one and runs its initial update. When the new
    // view's window cannot be made, the old view stays, the failure is shown, and the result is null.
    ui::View* SwapToView(std::unique_ptr<ui::View> view);
    // Deletes the current note after the lock check and the confirmation, and makes the note that
    // followed it current, else the one before; 1 when the note was deleted, 0 otherwise.
    int DeleteCurrentNote();
    void ShowCurrentNoteWaiting();

    // ---- Registered messages ----
    int64_t OnSwitchNote(ui::Message& message);
    int64_t OnShowNoteView(ui::Message& message);
    int64_t OnNewNoteFromNewMenu(ui::Message& message);
    int64_t OnNewNoteFromCapture(ui::Message& message);
    int64_t OnCapture(ui::Message& message);
    int64_t OnResetViewAfterLaunchedWithSip(ui::Message& message);

    // ---- Commands ----
    void OnNoteClear();
    void OnNoteNewsmall();
    void OnNoteNewlarge();
    // Writes the note's drawing as a JPEG in "\Windows\Temp" and opens a new message with it
    // attached, the title as subject and the body text as body. The JPEG stays after sending. The
    // mail program's answer is collected by a timer, so the program goes on meanwhile.
    void OnNoteSend();
    // The JPEG of the active view's drawing at the device path; false after saying which step
    // failed.
    bool SaveNoteViewToTempFile(const std::u16string& path);
    // The active view's export copy as a picture for the encoder; none after saying why.
    std::optional<gdi::Dib> GetBitmapFromNoteView();
    void OnInkColour(int command);
    void OnPenTool(int command);

    // ---- The pen and colour pop-ups ----
    std::optional<gdi::Size> OnMeasureMenuItem(const ui::MenuItem& item) override;
    bool OnDrawMenuItem(ui::Painter& painter, const ui::MenuItem& item, const gdi::Rect& rect,
                        bool selected) override;
    // Draws a pop-up item's picture (the resource named by the low 16 bits of its data); as the
    // program-wide DrawBitmapMenuItem.
    static bool DrawBitmapMenuItem(ui::Painter& painter, const ui::MenuItem& item,
                                   const gdi::Rect& rect, bool selected);

    void OnDestroy() override;
    // Collects the answers of the mail programs Send Note started.
    void OnTimer(int id) override;

    // Commits and closes the note view's open text edit, so that what was typed is part of the
    // note a command acts on.
    void FinishTextEntry();

protected:
    // The message a base body shows for an operation the program's frame must give.
    static void MissingDeclaration(const char* operation);
    // Commands and messages mapped so finish the text entry before their handler runs; the few
    // that work on the open edit itself, or leave it open, are mapped as plain commands.
    void MapNoteCommand(int id, std::function<void()> handler);
    void MapNoteCommandRange(int first, int last, std::function<void(int id)> handler);
    void MapNoteMessage(ui::MessageId id, std::function<int64_t(ui::Message&)> handler);

    ProgramServices& m_services;
    CJextoDoc& m_doc;

    ViewKind m_viewKind = VIEW_NOTE;
    bool m_handlingPanelChange = false;

private:
    // A mail program whose answer is still looked for, and the picture it was given.
    struct ComposeCall {
        pid_t pid = 0;
        std::chrono::steady_clock::time_point until;
        std::u16string picture;
    };
    std::vector<ComposeCall> m_composeCalls;
};
