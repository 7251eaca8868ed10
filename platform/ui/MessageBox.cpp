/*
 * Picks who answers a message box, an installed presenter or a fallback that logs the text and
 * gives a fixed answer, and holds a ModalScope while it is up. The text overload builds a request
 * and hands it to the request overload, and ShowMessageUntil goes the same way with a GLib timer
 * running beside it. The presenter pointer is the one piece of state the calls share.
 */
#include "platform/ui/MessageBox.h"

#include <glib.h>

#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Window.h"
#include "platform/device/TextEncoding.h"

namespace ui {
namespace {

// Not owned: nothing here deletes it, so the presenter has to stay alive until it is replaced.
device::MessagePresenter* g_presenter = nullptr;

} // namespace

void UseMessagePresenter(device::MessagePresenter* presenter)
{
    g_presenter = presenter;
}

device::MessageAnswer ShowMessage(const device::MessageRequest& request)
{
    ModalScope modal;
    // A program that is ending waits for no one: its boxes go to stderr, and to a presenter only
    // when it answers at once.
    const bool ending = ProgramIsEnding();
    if (g_presenter && !ending)
        return g_presenter->Show(request);
    std::fprintf(stderr, "message [%s]: %s\n",
                 device::ToUtf8(device::ShownCaption(request)).c_str(),
                 device::ToUtf8(request.text).c_str());
    // Recorded, but answered as every box of an ending program is.
    if (g_presenter && g_presenter->AnswersAtOnce())
        g_presenter->Show(request);
    switch (request.buttons) {
    case device::MessageButtons::Ok:
        return device::MessageAnswer::Ok;
    case device::MessageButtons::YesNo:
        return device::MessageAnswer::No;
    case device::MessageButtons::OkCancel:
    case device::MessageButtons::YesNoCancel:
        return device::MessageAnswer::Cancel;
    }
    // Reached only by a value that no case above names.
    return device::MessageAnswer::Cancel;
}

device::MessageAnswer ShowMessage(const std::string& text, device::MessageButtons buttons)
{
    Application* app = Application::Current();
    device::MessageRequest request;
    // Without a current application the request carries an empty caption.
    request.caption = device::ToUtf16(app ? app->Name() : std::string());
    request.text = device::ToUtf16(text);
    request.buttons = buttons;
    return ShowMessage(request);
}

device::MessageAnswer ShowMessageUntil(const std::string& text, const std::function<bool()>& over,
                                       unsigned lookMs)
{
    // Lives on this stack frame while the timer holds its address, so the timer must be gone
    // before the function returns.
    struct Watch {
        const std::function<bool()>& over;
        bool ended = false;
    } watch{over};
    const guint source = g_timeout_add(
        lookMs,
        [](gpointer data) -> gboolean {
            auto& seen = *static_cast<Watch*>(data);
            if (!seen.over())
                return G_SOURCE_CONTINUE;
            seen.ended = true;
            detail::CancelModalLoops();
            return G_SOURCE_REMOVE;
        },
        &watch);
    const device::MessageAnswer answer = ShowMessage(text);
    // Once the callback has returned G_SOURCE_REMOVE its id is no longer valid, so the source is
    // removed here only if it never fired that way.
    if (!watch.ended)
        g_source_remove(source);
    return answer;
}

} // namespace ui
