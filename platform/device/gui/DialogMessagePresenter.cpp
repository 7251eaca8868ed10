#include "DialogMessagePresenter.h"

#include "TextEncoding.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/msgdlg.h>

#include <cstdio>

namespace device {
namespace {

wxString ToWx(const std::u16string& text) {
  return wxString::FromUTF8(ToUtf8(text));
}

long ButtonStyle(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return wxOK;
    case MessageButtons::OkCancel: return wxOK | wxCANCEL;
    case MessageButtons::YesNo: return wxYES_NO;
    case MessageButtons::YesNoCancel: return wxYES_NO | wxCANCEL;
  }
  return wxOK;
}

long IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return wxICON_NONE;
    case MessageIcon::Information: return wxICON_INFORMATION;
    case MessageIcon::Warning: return wxICON_WARNING;
    case MessageIcon::Error: return wxICON_ERROR;
    case MessageIcon::Question: return wxICON_QUESTION;
  }
  return wxICON_NONE;
}

long DefaultStyle(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Ok: return wxOK_DEFAULT;
    case MessageAnswer::Cancel: return wxCANCEL_DEFAULT;
    case MessageAnswer::Yes: return wxYES_DEFAULT;
    case MessageAnswer::No: return wxNO_DEFAULT;
  }
  return 0;
}

MessageAnswer AnswerOf(int result, const MessageRequest& request) {
  switch (result) {
    case wxID_OK: return MessageAnswer::Ok;
    case wxID_CANCEL: return MessageAnswer::Cancel;
    case wxID_YES: return MessageAnswer::Yes;
    case wxID_NO: return MessageAnswer::No;
    default: return DefaultAnswer(request);
  }
}

MessageAnswer ShowDialog(const MessageRequest& request) {
  const long style = ButtonStyle(request.buttons) | IconStyle(request.icon) |
                     DefaultStyle(DefaultAnswer(request)) | wxCENTRE;
  wxMessageDialog dialog(nullptr, ToWx(request.text), ToWx(ShownCaption(request)), style);
  return AnswerOf(dialog.ShowModal(), request);
}

// A program with no toolkit application gets one for the rest of its life: the toolkit cannot be
// started again once it has been cleaned up, and a program may show several boxes.
bool ToolkitReady() {
  static const bool started = wxTheApp != nullptr || [] {
    wxApp::SetInstance(new wxApp());
    static int argc = 1;
    static char name[] = "jexto";
    static char* argv[] = {name, nullptr};
    return wxEntryStart(argc, argv);
  }();
  return started;
}

}  // namespace

MessageAnswer DialogMessagePresenter::Show(const MessageRequest& request) {
  if (!ToolkitReady()) {
    std::fprintf(stderr, "%s: %s\n", ToUtf8(ShownCaption(request)).c_str(),
                 ToUtf8(request.text).c_str());
    return DefaultAnswer(request);
  }
  return ShowDialog(request);
}

}  // namespace device
