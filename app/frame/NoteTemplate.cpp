#include "app/frame/NoteTemplate.h"

#include "app/document/JextoDoc.h"
#include "app/frame/MainFrame.h"
#include "app/document/NoteFileMessages.h"
#include "app/services/ProgramServices.h"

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

CNoteTemplate::CNoteTemplate(DocumentHost& host, ProgramServices& services,
                             ui::Application& program)
    : m_host(host), m_services(services), m_program(program)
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
    if (m_document) {
        m_document.reset();
        m_open = nullptr;
    }
}

CJextoDoc* CNoteTemplate::OpenDocumentFile(const std::string&, bool makeVisible)
{
    if (CJextoDoc* existing = m_open)
        return existing;
    m_document = std::make_unique<CJextoDoc>(m_host);
    // A note file another program holds is waited for, as the running program waits for it: an
    // alarm that woke this start must not be lost to a moment's hold.
    bool waitSaid = false;
    while (HeldByAnother(m_document->UnreadableAtStart())) {
        if (!waitSaid) {
            // Said once; the box goes by itself when the file is free, so that the wait does not
            // hang on a box nobody answers.
            ui::ShowMessageUntil(
                NoteFileHeldAtStartText(m_host.GetNoteFileDevicePath(), m_services.IsAlarmDue()),
                [this] {
                    m_document.reset();
                    m_document = std::make_unique<CJextoDoc>(m_host);
                    return !HeldByAnother(m_document->UnreadableAtStart()) || ui::ProgramIsEnding();
                },
                static_cast<unsigned>(kHeldNoteFileLook.count()));
            waitSaid = true;
            continue;
        }
        if (ui::ProgramIsEnding()) {
            m_document.reset();
            m_services.KeepDueAlarmComing();
            return nullptr;
        }
        std::this_thread::sleep_for(kHeldNoteFileLook);
        m_document.reset();
        m_document = std::make_unique<CJextoDoc>(m_host);
    }
    // A note file that cannot be read ends the start with nothing written, as a missing install does.
    if (const auto problem = m_document->UnreadableAtStart()) {
        ui::ShowMessage(CannotReadNoteFileText(m_host.GetNoteFileDevicePath(), *problem));
        m_document.reset();
        return nullptr;
    }
    m_open = m_document.get();
    auto frame = std::make_unique<CMainFrame>(m_services, *m_document);
    if (!frame->Create(m_document.get(), m_services.ProgramName())) {
        ui::ShowMessage("Failed to create empty document.");
        frame.reset();
        m_document.reset();
        m_open = nullptr;
        return nullptr;
    }
    m_frame = std::move(frame);
    if (!m_program.MainFrame())
        m_program.SetMainFrame(m_frame.get());
    if (makeVisible)
        m_frame->Show(true);
    if (const auto readable = m_document->NotesBeforeDamage())
        ui::ShowMessage(DamagedNoteFileText(m_host.GetNoteFileDevicePath(), *readable));
    return m_document.get();
}
