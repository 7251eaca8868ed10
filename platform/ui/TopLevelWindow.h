// A window that fills the device's screen: the caption strip at the top, the window's own area
// (its client area, where views, tool bars and controls live) and its soft-key bar at the bottom.
// The program's frame and its dialogs are top-level windows; broadcasts reach each of them.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SoftKeyBar.h"
#include "platform/ui/Window.h"

class wxTopLevelWindow;

namespace ui {

namespace detail {
class CaptionStrip;
class EventSink;
} // namespace detail

class TopLevelWindow : public Window {
public:
    TopLevelWindow();
    ~TopLevelWindow() override;

    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return m_caption; }

    // The soft keys from the menu resource menuId; false when there is no such menu.
    bool CreateMenuBar(int menuId, bool showInputPanelButton = false);
    void SetSoftKeys(Menu menu, bool showInputPanelButton = false);
    SoftKeyBar& SoftKeys() { return *m_softKeys; }
    // A window without soft keys shows no bar: its own area reaches the bottom of the screen.
    void ShowSoftKeyBar(bool shown);

    // Moves the window's own area, in the screen's coordinates (the screen window's client area).
    void Move(const gdi::Rect& onScreen) override;
    // Shows the window and brings it to the front.
    void Show(bool visible) override;
    // The screen changed: the window takes the size of the profile now in force and lays out its
    // caption strip, its own area and its soft keys anew.
    void FitScreen();

    // The OK button at the right end of the caption strip, as the device's full-screen dialogs
    // show it; hidden unless asked for.
    void ShowCaptionOkButton(bool show);
    bool ShowsCaptionOkButton() const { return m_captionOk; }
    // Where the OK button lies, in screen coordinates; empty while it is hidden.
    gdi::Rect CaptionOkButtonRect() const;

    // The start control at the left end of the caption strip, as the device's shell shows it to say
    // that a tap on the caption opens the Start menu; hidden unless asked for.
    void ShowCaptionStartControl(bool show);
    bool ShowsCaptionStartControl() const { return m_captionStart; }
    // Where the start control lies, in screen coordinates; empty while it is hidden.
    gdi::Rect CaptionStartControlRect() const;

    // A tap on the caption strip (the device shell's Start), in screen coordinates.
    virtual void OnCaptionTap(gdi::Point) {}
    // A tap on the caption's OK button; it runs after the tap, as a soft key's command does.
    virtual void OnCaptionOk() {}

protected:
    // Makes the screen-sized toolkit window: a frame, or a dialog for modal use.
    bool CreateScreen(bool dialog);
    wxTopLevelWindow* ScreenWindow() const { return m_screen; }
    wxWindow* ChildParent() const override;
    // The user asked the window to close (the desktop's close button).
    virtual void OnCloseRequest() {}
    void DestroyScreen();

private:
    gdi::Rect OwnArea(const ScreenLayout& layout) const;
    wxTopLevelWindow* m_screen = nullptr;
    bool m_softKeyBarShown = true;
    std::string m_caption;
    bool m_captionOk = false;
    bool m_captionStart = false;
    std::unique_ptr<SoftKeyBar> m_softKeys;
    std::unique_ptr<detail::CaptionStrip> m_captionStrip;
    std::unique_ptr<detail::EventSink> m_sink;
};

} // namespace ui
