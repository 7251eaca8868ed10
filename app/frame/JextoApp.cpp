/*
 * Takes one start of the program from its command word to its exit. InitApplication parses the
 * word, opens the device, claims the single instance and sends the word either to a running copy
 * or round this process; CheckSingleInstance then turns a second copy away, and InitInstance finds
 * the home folder, opens the document and shows the frame. The order is fixed: OpenDevice fills
 * m_root and m_registry for everything after it, and both later stages dereference the m_instance
 * claimed in the first. The path, alarm and input panel services read the registry or the device
 * state anew on each call.
 */
#include "Shared/ProgramContract.h"
#include "app/frame/JextoApp.h"

#include "app/document/CapturedScreen.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/services/JextoMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/NoteTemplate.h"
#include "app/frame/RunningInstance.h"
#include "app/resources/Resources.h"

#include "platform/device/DeviceState.h"
#include "platform/device/NamedEvent.h"
#include "platform/device/Registry.h"
#include "platform/device/SoundPlayer.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/TimedStart.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenCapture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

constexpr char16_t kShellKey[] = u"Software\\Microsoft\\Shell";
constexpr char kNotInstalled[] = "Jexto not properly installed, home path not found, run installer";
// The install values are taken whole, whatever their length; this only bounds what one read takes.
constexpr uint32_t kPathValueByteLimit = 64 * 1024;
constexpr int64_t kDueAlarmComesBackSeconds = 60;

// A missing registry, key or value all give nullopt, so each caller picks its own default: the
// alarm readers take 0, and the keyboard test takes it as no keyboard.
std::optional<uint32_t> ReadDword(device::Registry* registry, const char16_t* key,
                                  const char16_t* name)
{
    if (!registry)
        return std::nullopt;
    const auto opened = registry->OpenKey(device::RegistryHive::CurrentUser, key);
    if (!opened)
        return std::nullopt;
    // Four bytes are the size of a DWORD, so the read asks for no more than that.
    const device::RegistryQuery query = opened->QueryValue(name, 4);
    if (query.status != device::RegistryStatus::Ok)
        return std::nullopt;
    return device::DwordFromBytes(query.data);
}

} // namespace

// Nothing is opened here: the device waits for InitApplication, which can report a failure. The
// voice scratch file starts without a path and is given one by GetVoiceScratchFile.
CJextoApp::CJextoApp(std::optional<device::DeviceRoot> root, std::optional<std::string> commandWord)
    : m_root(std::move(root)), m_givenWord(std::move(commandWord)),
      m_voiceFile(std::make_unique<VoiceScratchFile>(std::string()))
{
}

CJextoApp::~CJextoApp()
{
    // Released by hand because m_homePath, m_voiceFile and m_noteBaseSize are declared after
    // m_template and would otherwise be destroyed before it, while the template still refers to
    // this application.
    m_template.reset();
    // The ui layer holds a raw pointer to m_presenter, which is freed once this body ends, so the
    // pointer is taken back first.
    ui::UseMessagePresenter(nullptr);
}

CJextoDoc* CJextoApp::GetDocument() const
{
    return m_template ? m_template->GetDocument() : nullptr;
}

// Null when there is no main frame yet or any more, and also when the main frame is of another
// class.
CJextoFrameWnd* CJextoApp::GetMainFrame() const
{
    return dynamic_cast<CJextoFrameWnd*>(MainFrame());
}

// ---- Start-up ----

bool CJextoApp::OpenDevice()
{
    // The program's message boxes are the device's: a dialog, or the message log in tests.
    m_presenter = device::CreateProgramMessagePresenter();
    // Installed before anything below can fail, so that later message boxes already have their
    // presenter; ownership stays with m_presenter.
    ui::UseMessagePresenter(m_presenter.get());
    // A root given to the constructor is kept as it is. Having no root at all is the one failure
    // here that ends the start.
    if (!m_root) {
        device::SystemError error;
        m_root = device::DeviceRoot::FromEnvironment(&error);
        if (!m_root) {
            std::fprintf(stderr, "Jexto: no device to run on: %s\n", error.text.c_str());
            return false;
        }
    }
    device::SystemError error;
    m_registry = device::Registry::Open(m_root->RegistryFile(), &error);
    // The start goes on without a registry. LoadHomePath then finds no install folder, and
    // InitInstance shows the reason kept here below its own text.
    if (!m_registry) {
        std::fprintf(stderr, "Jexto: the registry cannot be opened: %s\n", error.text.c_str());
        std::string reason = error.text;
        const std::string file = m_root->RegistryFile().string();
        // The sentence below names the file itself, so a leading path is cut from the reason. With
        // the file "/d/reg", the text "/d/reg: bad header" loses 6 + 2 characters and leaves "bad
        // header".
        if (reason.starts_with(file + ": "))
            reason.erase(0, file.size() + 2);
        m_registryProblem = "The device's registry " + file + " cannot be read: " + reason + ".";
    }
    // May stay null; the input panel functions then answer that the state is unknown.
    m_deviceState = device::DeviceState::Open(*m_root, &error);
    // A device set to a screen of its own is the screen the program starts on.
    if (const auto screen = m_deviceState ? m_deviceState->GetScreenProfile() : std::nullopt)
        ui::SetScreenProfile(*screen);
    return true;
}

// Gives false when there is no device, no claim on the instance, or a running copy that does not
// answer. A second copy that has passed on its word still gets true here, and is ended by
// CheckSingleInstance.
bool CJextoApp::InitApplication()
{
    const JextoMessageIds& messages = RegisterJextoMessages();
    // A word given to the constructor wins even when it is empty, since only its presence is
    // tested.
    m_word = ParseCommandWord(m_givenWord ? *m_givenWord : CommandLine());
    if (!OpenDevice())
        return false;

    // The launchers wait for this event, at most a few seconds: it is set in every start, whether or
    // not this copy stays, before waiting for a running copy that is still starting.
    if (auto event = device::NamedEvent::CreateOrOpen(*m_root, kStartupEventName,
                                                      device::EventReset::Manual, false))
        event->Set();

    std::string error;
    RunningInstance::Patience patience;
    // Lets the wait for another copy stop early when this program is told to end.
    patience.giveUp = [] { return ui::ProgramIsEnding(); };
    m_instance = RunningInstance::Claim(*m_root, ProgramName(), patience, error);
    if (!m_instance) {
        std::fprintf(stderr, "Jexto: %s\n", error.c_str());
        return false;
    }
    // A copy that holds the instance but never shows its frame cannot take this start's word, and
    // running beside it would give the note file two writers.
    if (!m_instance->IsFirst() && !m_instance->RunningFrame()) {
        ShowRunningCopySilent();
        return false;
    }
    // None means that this is the first copy; otherwise the plan also depends on whether the
    // running copy's frame is in front.
    RunningCopy running = RunningCopy::None;
    if (!m_instance->IsFirst())
        running = m_instance->RunningFrameIsForeground() ? RunningCopy::InFront
                                                         : RunningCopy::InBackground;

    const EarlyStartPlan plan = PlanEarlyStart(m_word, running);
    // Joined with the old value, so a flag that is already set is not cleared by the plan.
    m_openedWithIndex = m_openedWithIndex || plan.openedWithIndex;
    if (plan.pauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(plan.pauseMs));
    ui::MessageId id = 0;
    int64_t wParam = 0;
    switch (plan.message) {
    case EarlyMessage::SwitchNote:
        id = messages.switchNote;
        // The alarm id travels in wParam, and is 0 when none can be read from the registry.
        wParam = ReadNextAlarmId();
        break;
    case EarlyMessage::ShowElapsedAlarm:
        id = messages.showAnyElapsedAlarm;
        break;
    case EarlyMessage::Capture:
        id = messages.capture;
        break;
    case EarlyMessage::None:
        break;
    }
    // An id of 0 means the plan has no message, so neither route is taken.
    if (id != 0) {
        if (plan.toRunningCopy) {
            // A failed post ends the start with a message, as the word would otherwise be lost
            // without the user knowing.
            if (!m_instance->PostToRunningCopy(id, wParam, 0)) {
                ShowRunningCopySilent();
                return false;
            }
        } else {
            ui::Message message{id, wParam, 0, nullptr};
            ui::Broadcast(message);
        }
    }
    // Only sets a flag: the frame does not exist yet, so the check itself is left to OnIdle.
    if (plan.requestElapsedAlarmCheck)
        RequestElapsedAlarmCheck();
    return true;
}

// Shared by the two ways a running copy can fail to answer: its frame is never found, or the post
// to it fails.
void CJextoApp::ShowRunningCopySilent()
{
    ui::ShowMessage(
        ProgramName() +
        " is already running but did not answer, so this start was not passed on to it. "
        "Wait a moment and start it again; if it still does not answer, end the "
        "running " +
        ProgramName() + " first.");
}

// REQUIRES: InitApplication gave true, so m_instance is set. The word has been dealt with by then,
// and a second copy only has to bring the first one forward.
bool CJextoApp::CheckSingleInstance()
{
    if (m_instance->IsFirst())
        return true;
    m_instance->BringRunningCopyToFront();
    return false;
}

// Each check up to the opened document ends the start with false. From there on problems are only
// reported, and the program runs.
bool CJextoApp::InitInstance()
{
    const MainStartPlan plan = PlanMainStart(m_word);
    // The screen as it was before any window of the program appeared.
    std::unique_ptr<CapturedScreen> picture;
    if (plan.captureFirst)
        picture = CaptureScreen();

    // An unreadable registry ends up here as well, because its values read as empty;
    // m_registryProblem then tells that case from a missing installation.
    if (!LoadHomePath()) {
        ui::ShowMessage(m_registryProblem.empty()
                            ? std::string(kNotInstalled)
                            : std::string(kNotInstalled) + "\n\n" + m_registryProblem);
        return false;
    }
    // Without a note file name the home folder itself would be taken for the note file.
    const std::u16string noteFileName = GetNoteFileName();
    // GetNoteFileName has already shown its message, so no second one is needed.
    if (noteFileName.empty())
        return false;
    if (HostPath(InHomeFolder(noteFileName)).empty()) {
        ui::ShowMessage(kNotInstalled);
        return false;
    }

    RegisterJextoResources();
    m_template = std::make_unique<CNoteTemplate>(*this, *this, *this);
    // Comes after the install checks, so an unregister switch takes effect only where a home
    // folder and a note file name were found.
    if (!ProcessShellCommand())
        return false;
    CJextoDoc* doc = m_template->OpenDocumentFile(std::string(), true);
    if (!doc)
        return false;

    std::string error;
    // Not fatal: this copy works, but a later start cannot hand its word to it.
    if (!m_instance->RegisterFrame(*this, device::ToUtf16(ProgramName()), error))
        std::fprintf(stderr, "Jexto: later starts cannot reach this copy: %s\n", error.c_str());
    CJextoFrameWnd* frame = GetMainFrame();
    // The frame is shown and painted before OfferKeptNotes, so the offer does not come ahead of
    // the window.
    frame->Show(true);
    frame->UpdateNow();
    doc->OfferKeptNotes();

    const JextoMessageIds& messages = JextoMessages();
    // At most one of the three is carried out, and a note chosen by number goes before either kind
    // of new note.
    if (plan.openedWithIndex) {
        m_openedWithIndex = true;
        doc->ResetCurrentNote(plan.noteNumber);
    } else if (plan.newNote) {
        ui::Message message{messages.newNoteFromNewMenu, 0, 0, nullptr};
        ui::Broadcast(message);
    } else if (plan.newNoteFromCapture) {
        if (picture) {
            // Braced initialisers are evaluated from left to right, so the width and height are
            // read before the picture is moved into the message. Moving it earlier would leave a
            // null pointer to read them from.
            ui::Message message{messages.newNoteFromCapture, picture->GetWidth(),
                                picture->GetHeight(), std::move(picture)};
            ui::Broadcast(message);
        } else {
            ui::ShowMessage(kScreenNotCaptured);
        }
    }

    // With the panel up the view reset is posted and so waits for the message loop; otherwise the
    // note status is refreshed at once.
    if (IsInputPanelUp())
        frame->Post({messages.resetViewAfterLaunchedWithSip, 0, 0, nullptr});
    else
        frame->RefreshNoteStatus();
    return true;
}

// The result says whether the start goes on. Switches are compared with exact case after one
// leading '-' or '/': "/Unregister" gives the flag "Unregister" and ends the start, while
// "/unregister" matches nothing and starts as usual.
bool CJextoApp::ProcessShellCommand()
{
    const std::string& word = m_word.text;
    if (word.empty() || (word[0] != '-' && word[0] != '/'))
        return true;
    const std::string flag = word.substr(1);
    if (flag == "Register" || flag == "Regserver")
        return false;
    if (flag == "Unregister" || flag == "Unregserver") {
        // Without a registry nothing can be deleted, which counts as not removed and selects the
        // second text.
        const bool removed =
            m_registry && m_registry->DeleteKey(device::RegistryHive::CurrentUser, kProfileKey) ==
                              device::RegistryStatus::Ok;
        ui::ShowMessage(
            removed
                ? "System registry entries have been removed and the INI file (if any) was deleted."
                : "Not all of the system registry entries (or INI file) were removed.");
        return false;
    }
    return true;
}

// Carries out the check asked for during start-up. If there is no frame at this moment the request
// is dropped, as the flag is already cleared.
bool CJextoApp::OnIdle(int)
{
    if (m_elapsedAlarmCheck) {
        // Cleared first: a check that must wait (a dialog is open) asks again.
        m_elapsedAlarmCheck = false;
        if (CJextoFrameWnd* frame = GetMainFrame())
            frame->ShowElapsedAlarm(false);
    }
    return false;
}

int CJextoApp::ExitInstance()
{
    if (m_template)
        m_template->CloseAll();
    // Given up only after the documents are closed: while it is held, a new start cannot become
    // the first copy and open the note file beside this one.
    m_instance.reset();
    return ui::Application::ExitInstance();
}

void CJextoApp::OnDisplayLost()
{
    if (CJextoDoc* document = GetDocument()) {
        // The views go first, since the store that follows can only write what they have already
        // handed to the note; the document is closed last.
        document->UpdateViewsSaveNote();
        document->StoreAtTheEnd();
    }
    if (m_template)
        m_template->CloseDocument();
}

// ---- Install paths ----

std::u16string CJextoApp::ReadFilePathsValue(const char16_t* name)
{
    // No registry, no key and no readable value all give the empty string, so callers have a
    // single case to test.
    if (!m_registry)
        return {};
    const auto key = m_registry->OpenKey(device::RegistryHive::CurrentUser, kFilePathsKey);
    if (!key)
        return {};
    return key->QueryString(name, kPathValueByteLimit).value_or(u"");
}

bool CJextoApp::LoadHomePath()
{
    const std::u16string installDir = ReadFilePathsValue(kInstallDirValue);
    if (installDir.empty())
        return false;
    SetHomePath(installDir);
    return true;
}

void CJextoApp::SetHomePath(const std::u16string& installDir)
{
    // The backslash is added here once so that InHomeFolder can simply append: "\Apps\Jexto"
    // becomes "\Apps\Jexto\", and the name "a.wav" then gives "\Apps\Jexto\a.wav".
    m_homePath = installDir + u"\\";
}

std::u16string CJextoApp::ReadNamedFile(const char16_t* name, const char* missing)
{
    std::u16string value = ReadFilePathsValue(name);
    if (value.empty())
        ui::ShowMessage(missing);
    return value;
}

std::u16string CJextoApp::GetNoteFileName()
{
    return ReadNamedFile(kNoteFileNameValue, "Cant find note file name");
}

std::u16string CJextoApp::GetNotifierAppName()
{
    return ReadNamedFile(kNotifierAppNameValue, "Cant find notifier app name name");
}

std::u16string CJextoApp::GetTempNoteWavFileName()
{
    return ReadNamedFile(kTempNoteWavFileNameValue, "Cant find temp note wav file name");
}

std::u16string CJextoApp::InHomeFolder(const std::u16string& name) const
{
    return name.empty() ? std::u16string() : m_homePath + name;
}

std::u16string CJextoApp::GetNotifierPath()
{
    return InHomeFolder(GetNotifierAppName());
}

std::u16string CJextoApp::GetTempNoteWavDevicePath()
{
    const std::u16string name = GetTempNoteWavFileName();
    if (name.empty())
        return {};
    // The scratch file is deleted and written freely: it must be a plain file of the home folder.
    bool plain = IsPlainFileName(name) && m_root;
    if (plain) {
        // The overload with an error code does not throw; a status that cannot be read gives a
        // type that the test below refuses.
        std::error_code error;
        const auto host = m_root->ToHostPath(InHomeFolder(name));
        const auto type = host ? std::filesystem::symlink_status(*host, error).type()
                               : std::filesystem::file_type::none;
        // symlink_status does not follow a link, so a link is refused even when it points to a
        // regular file. A missing file is accepted, because the first recording has yet to make
        // it.
        plain = type == std::filesystem::file_type::not_found ||
                type == std::filesystem::file_type::regular;
    }
    if (!plain) {
        ShowErrorMessage("The installation names a voice note file that is not a plain file in "
                         "Jexto's folder, so voice notes cannot be recorded or played and the "
                         "notes keep their recordings. Install Jexto again to put this right.");
        return {};
    }
    return InHomeFolder(name);
}

std::string CJextoApp::HostPath(const std::u16string& devicePath)
{
    if (!m_root || devicePath.empty())
        return {};
    const auto host = m_root->ToHostPath(devicePath);
    return host ? host->string() : std::string();
}

std::string CJextoApp::GetNoteFilePath()
{
    return HostPath(InHomeFolder(GetNoteFileName()));
}

std::string CJextoApp::GetTempNoteWavPath()
{
    return HostPath(GetTempNoteWavDevicePath());
}

// The path is set again on each call, so a changed install value takes effect, and the messages of
// the path checks can appear here. The object stays the same, so references to it remain good
// while the application lives.
VoiceScratchFile& CJextoApp::GetVoiceScratchFile()
{
    m_voiceFile->SetPath(GetTempNoteWavPath());
    return *m_voiceFile;
}

// ---- Device services ----

uint32_t CJextoApp::ReadNextAlarmId()
{
    return ReadDword(m_registry.get(), kTodayKey, kNextAlarmIdValue).value_or(0);
}

// A missing time reaches HasElapsed as 0, just as a stored 0 does.
bool CJextoApp::IsAlarmDue()
{
    const uint32_t next = ReadDword(m_registry.get(), kTodayKey, kNextAlarmTimeValue).value_or(0);
    return HasElapsed(next, device::CurrentClock().Now());
}

// Does nothing unless an alarm is due. With the clock at 1000 the notifier is registered for 1060.
void CJextoApp::KeepDueAlarmComing()
{
    if (!m_root || !IsAlarmDue())
        return;
    const std::u16string notifier = GetNotifierPath();
    auto starts = device::TimedStarts::Open(*m_root);
    // A minute on, so that an end asked for does not start the program again at once.
    const int64_t when = device::CurrentClock().Now() + kDueAlarmComesBackSeconds;
    // The order of the tests matters: starts is dereferenced only once it is known to be there.
    // Any of the three failures is written to stderr without a message box.
    if (notifier.empty() || !starts ||
        !ScheduleWakeup(*starts, notifier, static_cast<uint32_t>(when)))
        std::fprintf(stderr, "Jexto: the alarm that is due could not be registered again; it is "
                             "shown the next time Jexto starts.\n");
}

device::SoundPlayer* CJextoApp::GetSoundPlayer()
{
    if (!m_soundPlayer && m_root)
        m_soundPlayer = std::make_unique<device::SoundPlayer>(*m_root);
    return m_soundPlayer.get();
}

bool CJextoApp::DeviceHasKeyboard()
{
    // An empty optional is unequal to 1, so an unreadable value means no keyboard, as does any
    // number other than 1.
    return ReadDword(m_registry.get(), kShellKey, u"HasKeyboard") == 1u;
}

// Has three answers: up, down, and nullopt for unknown, which lets the callers leave a panel alone
// when they cannot tell its state.
std::optional<bool> CJextoApp::ReadInputPanel()
{
    if (!m_deviceState)
        return std::nullopt;
    const auto panel = m_deviceState->GetInputPanel();
    if (!panel)
        return std::nullopt;
    return *panel == device::InputPanel::Up;
}

bool CJextoApp::IsInputPanelUp()
{
    // Unknown compares unequal to true and so counts as down.
    return ReadInputPanel() == true;
}

void CJextoApp::RaiseInputPanel()
{
    // Acts only on a panel known to be down. That also proves m_deviceState is set, because
    // without it the answer is nullopt, which is not equal to false.
    if (ReadInputPanel() == false)
        m_deviceState->SetInputPanel(device::InputPanel::Up);
}

void CJextoApp::LowerInputPanel()
{
    // The counterpart: only a panel known to be up is lowered, so a repeated call changes nothing.
    if (ReadInputPanel() == true)
        m_deviceState->SetInputPanel(device::InputPanel::Down);
}

// ---- Drawing state and messages ----

DisplayInfo CJextoApp::GetDisplayInfo() const
{
    return {ui::kDisplayBitsPerPixel, ui::LogPixelsX()};
}

int CJextoApp::GetLogPixelsX()
{
    return ui::LogPixelsX();
}

void CJextoApp::BroadcastShowNoteView(uint32_t wParam)
{
    ui::Message message{JextoMessages().showNoteView, wParam, 0, nullptr};
    ui::Broadcast(message);
}

std::unique_ptr<CapturedScreen> CJextoApp::CaptureScreen()
{
    // The screen's depth times its one bit layer, raised to 24 when below.
    const int depth = std::max(ui::kDisplayBitsPerPixel * 1, 24);
    // A 16 bit display is captured at 24 bits, and a 32 bit one stays at 32.
    std::optional<gdi::Dib> pixels = ui::CaptureScreen(depth);
    // A failed capture and an empty picture both give null, which InitInstance turns into a
    // message to the user.
    if (!pixels || pixels->Width() <= 0 || pixels->Height() <= 0)
        return nullptr;
    return std::make_unique<CapturedScreen>(std::move(*pixels));
}

void CJextoApp::ShowErrorMessage(const std::string& text)
{
    ui::ShowMessage(text);
}
