#include "app/dialogs/AboutDialog.h"

#include "app/dialogs/PictureStatic.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"

#include "platform/device/Process.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Painter.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// The desktop's own way to open an address in the user's browser.
constexpr const char* kBrowserProgram = "xdg-open";

} // namespace

gdi::Rect LinkTextRect(const gdi::Rect& client, int textLength, int averageCharWidth)
{
    const int64_t estimate = int64_t{textLength} * averageCharWidth * 120 / 100;
    const int64_t width = client.Width();
    const int64_t left = client.left + width / 2 - estimate / 2;
    const int64_t right = left + width;
    auto fit = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {fit(left), client.top, fit(right), client.bottom};
}

// ---- CUrlStatic ----

void CUrlStatic::OnPaint(ui::Painter& painter)
{
    const gdi::Rect client = ClientRect();
    painter.FillRect(client, gdi::White);
    const std::string text = GetText();
    if (text.empty())
        return;
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int average = (painter.TextWidth(kAlphabet, FontHeight()) / 26 + 1) / 2;
    const gdi::Rect rect = LinkTextRect(client, static_cast<int>(text.size()), average);
    constexpr gdi::Colour kLinkBlue{0, 0, 255};
    painter.DrawText(text, rect, ui::TextAlign::Left, kLinkBlue, FontHeight());
    // The underline, just below the vertically centred line of text.
    const int textWidth = painter.TextWidth(text, FontHeight());
    const int baseline = (client.top + client.bottom + FontHeight()) / 2;
    const gdi::Rect underline{rect.left, std::min(baseline, client.bottom - 1),
                              rect.left + textWidth, std::min(baseline, client.bottom - 1) + 1};
    painter.FillRect(underline.Intersect(client), kLinkBlue);
}

void CUrlStatic::OnPenUp(gdi::Point p)
{
    if (ClientRect().Contains(p))
        OnStnClicked();
}

void CUrlStatic::OnStnClicked()
{
    OpenInBrowser(kBrowserProgram, m_address.empty() ? GetText() : m_address);
}

bool CUrlStatic::OpenInBrowser(const std::string& program, const std::string& address)
{
    const device::ProgramStart start = device::StartHostProgram(program, {address});
    if (start)
        return true;
    ui::ShowMessage("No web browser could be started to open " + address + " (" + start.error.text +
                    "). Open the address in a web browser yourself.");
    return false;
}

// ---- CAboutDialog ----

CAboutDialog::CAboutDialog(ui::Window*) : ui::Dialog(IDD_ABOUTBOX)
{
    BindControl(IDC_WEB_LINK, std::make_unique<CUrlStatic>());
    BindControl(IDC_ABOUT_ICON, std::make_unique<CPictureStatic>());
    MapCommand(ID_SOFTKEY_ACCEPT, [this] { CPreferencesDialog::OnSoftkeyAccept(*this); });
}

void CAboutDialog::CreateMenuBar()
{
    TopLevelWindow::CreateMenuBar(IDR_ABOUT_MENUBAR);
}

bool CAboutDialog::OnInitDialog()
{
    if (auto* link = GetControlAs<CUrlStatic>(IDC_WEB_LINK))
        link->SetText(kJextoWebAddress);
    CreateMenuBar();
    return true;
}
