#include "app/NoteTemplate.h"

#include "app/JextoApp.h"
#include "app/JextoDoc.h"
#include "app/MainFrame.h"
#include "app/NoteFileMessages.h"

#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <chrono>
#include <thread>

namespace {

// As often as the running program looks again at a note file another program holds.
constexpr auto kHeldNoteFileLook = std::chrono::milliseconds(250);

bool HeldByAnother(const std::optional<StoreProblem>& problem)
{
    return problem && problem->error == std::errc::device_or_resource_busy;
}

} // namespace

CNoteTemplate::CNoteTemplate(CJextoApp& app) : m_app(app)
{
}

CNoteTemplate::~CNoteTemplate()
{
    CloseAll();
}

void CNoteTemplate::CloseAll()
{
    if (m_frame) {
        m_frame->Close();
        m_frame.reset();
    }
    CloseDocument();
}

void CNoteTemplate::CloseDocument()
{
    // The test lets this run twice, as it does when the destructor follows an earlier CloseAll.
    if (m_document) {
        m_document.reset();
        m_app.SetDocument(nullptr);
    }
}

CJextoDoc* CNoteTemplate::OpenDocumentFile(const std::string&, bool makeVisible)
{
    if (CJextoDoc* existing = m_app.GetDocument())
        return existing;
    m_document = std::make_unique<CJextoDoc>(m_app);
    // A note file another program holds is waited for, as the running program waits for it: an
    // alarm that woke this start must not be lost to a moment's hold.
    bool waitSaid = false;
    while (HeldByAnother(m_document->UnreadableAtStart())) {
        if (!waitSaid) {
            // Said once; the box goes by itself when the file is free, so that the wait does not
            // hang on a box nobody answers.
            ui::ShowMessageUntil(
                NoteFileHeldAtStartText(m_app.GetNoteFileDevicePath(), m_app.IsAlarmDue()),
                [this] {
                    m_document.reset();
                    m_document = std::make_unique<CJextoDoc>(m_app);
                    return !HeldByAnother(m_document->UnreadableAtStart()) || ui::ProgramIsEnding();
                },
                static_cast<unsigned>(kHeldNoteFileLook.count()));
            waitSaid = true;
            continue;
        }
        if (ui::ProgramIsEnding()) {
            m_document.reset();
            m_app.KeepDueAlarmComing();
            return nullptr;
        }
        std::this_thread::sleep_for(kHeldNoteFileLook);
        m_document.reset();
        m_document = std::make_unique<CJextoDoc>(m_app);
    }
    // A note file that cannot be read ends the start with nothing written, as a missing install does.
    if (const auto problem = m_document->UnreadableAtStart()) {
        ui::ShowMessage(CannotReadNoteFileText(m_app.GetNoteFileDevicePath(), *problem));
        m_document.reset();
        return nullptr;
    }
    m_app.SetDocument(m_document.get());
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->Create(m_document.get(), m_app.ProgramName())) {
        ui::ShowMessage("Failed to create empty document.");
        frame.reset();
        m_document.reset();
        m_app.SetDocument(nullptr);
        return nullptr;
    }
    m_frame = std::move(frame);
    if (!m_app.MainFrame())
        m_app.SetMainFrame(m_frame.get());
    if (makeVisible)
        m_frame->Show(true);
    if (const auto readable = m_document->NotesBeforeDamage())
        ui::ShowMessage(DamagedNoteFileText(m_app.GetNoteFileDevicePath(), *readable));
    return m_document.get();
}
