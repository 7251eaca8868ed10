#include "MessageBox.h"

#include <cstdio>

#include "Application.h"
#include "Window.h"

namespace ui {
namespace {

MessageBoxService* g_service = nullptr;

}  // namespace

void UseMessageBoxService(MessageBoxService* service) { g_service = service; }

MessageAnswer ShowMessage(const MessageRequest& request) {
  ModalScope modal;
  if (g_service) return g_service->Show(request);
  std::fprintf(stderr, "message [%s]: %s\n", request.caption.c_str(), request.text.c_str());
  switch (request.buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
  }
  return MessageAnswer::Cancel;
}

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) {
  Application* app = Application::Current();
  return ShowMessage(MessageRequest{app ? app->Name() : std::string(), text, buttons, MessageIcon::None});
}

}  // namespace ui
