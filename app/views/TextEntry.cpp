/*
 * Walks from the application to the active view and does nothing when a step gives null.
 */
#include "app/views/TextEntry.h"

#include "app/views/NoteView.h"

#include "platform/ui/Application.h"
#include "platform/ui/FrameWindow.h"

void FinishTextEntry()
{
    ui::Application* app = ui::Application::Current();
    ui::FrameWindow* frame = app ? app->MainFrame() : nullptr;
    // Another kind of view casts to null.
    auto* view = frame ? dynamic_cast<CNoteView*>(frame->GetActiveView()) : nullptr;
    if (view && view->IsTextEditOpen())
        view->EndTextEdit();
}
