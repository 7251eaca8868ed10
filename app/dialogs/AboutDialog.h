// The about box: the program's icon, name and version, a one-line notice and a link to the
// product's web page, which a tap opens in the desktop's web browser.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <string>

// Text drawn as a link (blue, underlined, on white) that opens its address when tapped: the address
// given, or else its own text.
class CUrlStatic : public ui::StaticText {
public:
    void SetAddress(const std::string& address) { m_address = address; }
    void OnPaint(ui::Painter& painter) override;
    void OnPenUp(gdi::Point p) override;
    void OnStnClicked();
    // Starts the program with the address as its one argument; a program that cannot be started is
    // said in a message. False then.
    static bool OpenInBrowser(const std::string& program, const std::string& address);

private:
    std::string m_address;
};

// Where the link's text is drawn: centred by an estimate of its width (its length x the average
// character width x 1.2), as wide as the control, so a long text starts left of the control and is
// clipped at both sides.
gdi::Rect LinkTextRect(const gdi::Rect& client, int textLength, int averageCharWidth);

class CAboutDialog : public ui::Dialog {
public:
    explicit CAboutDialog(ui::Window* parent = nullptr);
    bool OnInitDialog() override;

private:
    void CreateMenuBar();
};
