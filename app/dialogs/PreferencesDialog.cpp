/*
 * Edits the dialog's own copy of the preferences: OnInitDialog puts the members into the controls,
 * and OnOK takes the controls back into the members once every list has a selection. Sounds are
 * tried at the volume of the slider, and the device's volume is saved on construction and put back
 * on destruction. The rows are always laid out from the rectangles of the template, recorded
 * before the first layout, while m_rows keeps which row comes first. A colour picked from the
 * pop-up changes only the swatch until OnOK.
 */
#include "app/dialogs/PreferencesDialog.h"

#include "app/core/CommandBars.h"
#include "app/dialogs/PictureMenuItem.h"
#include "app/services/ProgramServices.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/views/ScreenResolution.h"

#include "platform/device/SoundPlayer.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Painter.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

// One row of the dialog: a control with its label, or a check box that carries its own text.
struct RowIds {
    int label; // 0: a check box row
    int control;
};
// The layout gives its rows back in this order, and LayoutPreferenceRows matches them to the
// controls by index.
constexpr std::array<RowIds, 10> kRows = {{{IDC_ALARM_SOUND_LABEL, IDC_ALARM_SOUND},
                                           {IDC_PLAY_TIME_LABEL, IDC_PLAY_TIME},
                                           {IDC_REPEAT_ALARM_LABEL, IDC_REPEAT_COUNT},
                                           {IDC_REPEAT_AFTER_LABEL, IDC_REPEAT_INTERVAL},
                                           {IDC_VOLUME_LABEL, IDC_VOLUME},
                                           {IDC_COLOUR_LABEL, IDC_COLOUR_BUTTON},
                                           {0, IDC_VOICE_AS_ALARM},
                                           {0, IDC_CONFIRM_DELETE},
                                           {0, IDC_TIMESTAMP_NEW},
                                           {0, IDC_LARGE_NOTES}}};

// A colour of the pop-up: its command, its picture, and the grey picture that replaces it on
// displays of few colours.
struct ColourItem {
    int command;
    int picture;
    int greyPicture;
};
// The position in this table is the colour index that the swatch shows and OnNoteColour receives,
// so moving an entry changes the meaning of every index already held. The command's number also
// names the colour picture.
constexpr std::array<ColourItem, 8> kColourItems = {
    {{ID_NOTECOLOUR_WHITE, ID_NOTECOLOUR_WHITE, IDB_NOTE_GREY_WHITE},
     {ID_NOTECOLOUR_BLACK, ID_NOTECOLOUR_BLACK, IDB_NOTE_GREY_BLACK},
     {ID_NOTECOLOUR_YELLOW, ID_NOTECOLOUR_YELLOW, IDB_NOTE_GREY_YELLOW},
     {ID_NOTECOLOUR_PALEBLUE, ID_NOTECOLOUR_PALEBLUE, IDB_NOTE_GREY_PALEBLUE},
     {ID_NOTECOLOUR_PURPLE, ID_NOTECOLOUR_PURPLE, IDB_NOTE_GREY_PURPLE},
     {ID_NOTECOLOUR_BLUE, ID_NOTECOLOUR_BLUE, IDB_NOTE_GREY_BLUE},
     {ID_NOTECOLOUR_GREEN, ID_NOTECOLOUR_GREEN, IDB_NOTE_GREY_GREEN},
     {ID_NOTECOLOUR_RED, ID_NOTECOLOUR_RED, IDB_NOTE_GREY_RED}}};

bool IsColourItem(int command)
{
    return std::any_of(kColourItems.begin(), kColourItems.end(),
                       [command](const ColourItem& item) { return item.command == command; });
}

// Each item carries its value as item data, which OnOK reads back. Items go in entry by entry
// because SelectionForValue works out the selection from the entries and not from the list.
void FillDurations(ui::DropDownList* list, std::span<const DurationEntry> entries, uint32_t value)
{
    if (!list)
        return;
    for (const DurationEntry& entry : entries)
        list->SetItemData(list->AddItem(ui::Resources::LoadString(entry.stringId)), entry.value);
    list->SetSelection(SelectionForValue(entries, value));
}

} // namespace

// ---- CBackgroundButton ----

void CBackgroundButton::SetColourIndex(uint16_t index)
{
    m_colourIndex = index;
    Invalidate();
}

void CBackgroundButton::DrawItem(ui::Painter& painter, const ui::ButtonState& state)
{
    // The colour depends on the depth of the display as well as on the index.
    painter.FillRect(state.rect, SwatchColour(m_colourIndex, ui::kDisplayBitsPerPixel));
    painter.FrameRect(state.rect, gdi::Black);
}

// ---- CPreferencesDialog ----

CPreferencesDialog::CPreferencesDialog(ProgramServices& services, ui::Window*)
    : ui::Dialog(IDD_PREFERENCES), m_services(services)
{
    // Stays empty without a player or when the volume cannot be read, and the destructor then
    // leaves the volume alone.
    if (device::SoundPlayer* player = m_services.GetSoundPlayer())
        m_savedWaveVolume = player->GetWaveVolume();
    // The caption's OK accepts as the Accept key does.
    ShowCaptionOkButton(true);
    BindControl(IDC_COLOUR_BUTTON, std::make_unique<CBackgroundButton>());
    // The sound is tried when the drop-down closes, not at each change of selection while it is
    // open.
    MapNotification(IDC_ALARM_SOUND, ui::Notification::CloseUp, [this] { OnSoundCloseUp(); });
    MapCommand(IDC_COLOUR_BUTTON, [this] { OnColourButton(); });
    MapCommand(ID_SOFTKEY_ACCEPT, [this] { OnSoftkeyAccept(*this); });
    MapCommand(ID_SOFTKEY_CANCEL, [this] { OnSoftkeyCancel(*this); });
    // Each command is bound to its place in the table, so the handler gets the colour index
    // straight away.
    for (size_t i = 0; i < kColourItems.size(); ++i)
        MapCommand(kColourItems[i].command, [this, i] { OnNoteColour(static_cast<uint16_t>(i)); });
}

CPreferencesDialog::~CPreferencesDialog()
{
    // A tested sound leaves its volume on the device only while the dialog is open.
    if (m_savedWaveVolume)
        if (device::SoundPlayer* player = m_services.GetSoundPlayer())
            player->SetWaveVolume(*m_savedWaveVolume);
    // A dialog that was made but never initialised leaves the input panel as it is.
    if (m_shown)
        m_services.LowerInputPanel();
}

void CPreferencesDialog::CreateMenuBar()
{
    TopLevelWindow::CreateMenuBar(IDR_PREFERENCES_MENUBAR);
}

CBackgroundButton* CPreferencesDialog::Swatch() const
{
    return GetControlAs<CBackgroundButton>(IDC_COLOUR_BUTTON);
}

bool CPreferencesDialog::OnInitDialog()
{
    m_shown = true;
    CreateMenuBar();
    // The Cancel soft key, bound in the constructor, takes the place of this button.
    if (ui::Control* cancel = GetControl(IDC_PREF_CANCEL))
        cancel->Show(false);
    if (CBackgroundButton* swatch = Swatch())
        swatch->SetColourIndex(m_colourIndex);
    FillSoundCombo();
    FillPlayTimeCombo();
    FillRepeatCountCombo();
    FillRepeatIntervalCombo();
    const std::pair<int, uint8_t> checks[] = {{IDC_VOICE_AS_ALARM, m_voiceAsAlarm},
                                              {IDC_CONFIRM_DELETE, m_confirmDelete},
                                              {IDC_TIMESTAMP_NEW, m_timestampNew},
                                              {IDC_LARGE_NOTES, m_largeNotes}};
    for (const auto& [id, on] : checks)
        if (auto* box = GetControlAs<ui::CheckBox>(id))
            box->SetChecked(on != 0);
    if (auto* track = GetControlAs<ui::TrackBar>(IDC_VOLUME)) {
        track->SetRange(0, 15);
        track->SetPosition(m_volume);
    }
    // Recorded before any control is moved. Taken after a layout, the rectangles would already
    // hold its shifts, and each new layout would add to them.
    for (const ui::Control* control : {GetControl(IDC_PREF_SCROLLBAR)})
        if (control)
            m_templateRects[control->Id()] = control->RectInParent();
    for (const RowIds& row : kRows)
        for (int id : {row.label, row.control})
            if (const ui::Control* control = id ? GetControl(id) : nullptr)
                m_templateRects[id] = control->RectInParent();
    // Gives the first layout by hand: a resize that came before the rectangles were recorded would
    // have placed nothing.
    OnSize(ClientSize());
    return true;
}

void CPreferencesDialog::FillSoundCombo()
{
    auto* list = GetControlAs<ui::DropDownList>(IDC_ALARM_SOUND);
    const device::DeviceRoot* root = m_services.Root();
    // Without a device, or when the path has no place on this machine, the list stays empty.
    const std::optional<std::filesystem::path> folder =
        root ? root->ToHostPath(u"\\Windows") : std::nullopt;
    if (!list || !folder)
        return;
    // A search that cannot start leaves the list empty without a word.
    std::error_code error;
    std::filesystem::directory_iterator it(*folder, error);
    if (error)
        return;
    std::vector<std::string> names;
    // The error_code forms do not throw. When increment fails it makes the iterator the end one,
    // so the loop stops, and the names found so far are still listed after the message.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        // A separate error for each entry, so that one whose kind cannot be read is skipped
        // without counting as a failure of the search.
        std::error_code kind;
        if (it->is_regular_file(kind))
            if (std::optional<std::string> name = AlarmSoundName(it->path().filename().string()))
                names.push_back(*name);
    }
    if (error)
        ui::ShowMessage("Unable to close search handle");
    // A directory is read in no set order. The sort compares bytes, so capitals come before small
    // letters.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const int index = list->AddItem(name);
        // When the stored sound is no longer in the folder, nothing is selected here, and OnOK
        // asks for a choice if that is still so.
        if (name == m_alarmSound)
            list->SetSelection(index);
    }
}

void CPreferencesDialog::FillPlayTimeCombo()
{
    FillDurations(GetControlAs<ui::DropDownList>(IDC_PLAY_TIME), PlayTimeEntries(), m_playTime);
}

void CPreferencesDialog::FillRepeatCountCombo()
{
    FillDurations(GetControlAs<ui::DropDownList>(IDC_REPEAT_COUNT), RepeatCountEntries(),
                  m_repeatCount);
}

void CPreferencesDialog::FillRepeatIntervalCombo()
{
    FillDurations(GetControlAs<ui::DropDownList>(IDC_REPEAT_INTERVAL), RepeatIntervalEntries(),
                  m_repeatInterval);
}

// Works from the template's rectangles, the client size and the first row on show, never from
// where the controls are now, so it can be run again and again without drift.
void CPreferencesDialog::LayoutPreferenceRows()
{
    auto* bar = GetControlAs<ui::ScrollBarControl>(IDC_PREF_SCROLLBAR);
    if (!bar || m_templateRects.empty())
        return;
    std::vector<PreferenceRow> rows;
    for (const RowIds& row : kRows) {
        // A check box row leaves its label empty.
        PreferenceRow placed;
        if (row.label)
            placed.label = m_templateRects[row.label];
        placed.control = m_templateRects[row.control];
        rows.push_back(placed);
    }
    // The scroll bar's width is that of the template, like the rows, and not its present one.
    const RowMetrics metrics{ClientSize(),
                             static_cast<int>(m_templateRects[IDC_PREF_SCROLLBAR].Width()),
                             GetLogPixelsX(), m_rows.FirstRow()};
    // The leading colons reach the free function; without them the name would mean this method.
    const PreferenceLayout layout = ::LayoutPreferenceRows(rows, metrics);
    for (size_t i = 0; i < kRows.size(); ++i) {
        const PlacedRow& placed = layout.rows[i];
        ui::Control* label = kRows[i].label ? GetControl(kRows[i].label) : nullptr;
        ui::Control* control = GetControl(kRows[i].control);
        for (ui::Control* window : {label, control})
            if (window)
                window->Show(placed.shown);
        // A hidden row keeps its old place, as it is placed afresh before it is shown again.
        if (!placed.shown)
            continue;
        if (label)
            label->Move(placed.label);
        if (control)
            control->Move(placed.control);
    }
    // Hands the new column to m_rows, which the bar's update and later scrolling go through.
    m_rows.Placed(layout.column, *bar);
}

void CPreferencesDialog::OnSize(gdi::Size)
{
    // The order matters: back to the first row, lay out with it, and only then set the bar from
    // that layout. The size passed in is not used, since the layout asks for the client size
    // itself.
    m_rows.Reset();
    LayoutPreferenceRows();
    m_rows.UpdateBar(GetControlAs<ui::ScrollBarControl>(IDC_PREF_SCROLLBAR));
}

void CPreferencesDialog::OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar)
{
    if (bar.Id() != IDC_PREF_SCROLLBAR)
        return;
    // The rows are laid out again only when the scroll reports a change.
    if (m_rows.Scroll(code, position, bar))
        LayoutPreferenceRows();
}

void CPreferencesDialog::OnSoundCloseUp()
{
    auto* list = GetControlAs<ui::DropDownList>(IDC_ALARM_SOUND);
    auto* track = GetControlAs<ui::TrackBar>(IDC_VOLUME);
    device::SoundPlayer* player = m_services.GetSoundPlayer();
    if (!list || list->Selection() < 0 || !player)
        return;
    const std::string name = list->ItemText(list->Selection());
    // The list shows names without their ending, so it is put back here: the item "Bell" plays
    // "\Windows\Bell.wav".
    const std::u16string path = u"\\Windows\\" + device::ToUtf16(name) + u".wav";
    // The volume just before this try, which may be that of an earlier try and not the one saved
    // on construction. A sound that does play leaves its volume set until the dialog is destroyed.
    const std::optional<uint32_t> before = player->GetWaveVolume();
    player->SetWaveVolume(WaveVolumeForLevel(track ? track->Position() : 0));
    if (const device::SystemError error = player->Play(path, device::PlayMode::Once)) {
        // Nothing changes for a sound that cannot be played, not even the volume.
        if (before)
            player->SetWaveVolume(*before);
        ui::ShowMessage(
            "The alarm sound \"" + name +
            "\" cannot be played: its file is missing, cannot be read or is not a wave file. "
            "Choose another sound.");
    }
}

void CPreferencesDialog::OnColourButton()
{
    CBackgroundButton* swatch = Swatch();
    if (!swatch)
        return;
    // Below 5 bits per pixel a display has at most 16 colours, so the grey pictures are used.
    const bool greys = ui::kDisplayBitsPerPixel < 5;
    ui::Menu menu;
    for (const ColourItem& item : kColourItems)
        menu.AddPicture(item.command,
                        static_cast<uint32_t>(greys ? item.greyPicture : item.picture));
    const gdi::Rect button = swatch->ClientRect();
    // The menu hangs on the middle of the swatch's bottom edge, in screen coordinates.
    const gdi::Point at = swatch->ClientToScreen({(button.left + button.right) / 2, button.bottom});
    // This dialog is the owner, so the menu asks it to measure and draw the items, and the chosen
    // command comes to OnNoteColour.
    ui::TrackPopupMenu(menu, at, ui::HorizontalAlign::Center, ui::VerticalAlign::Bottom, *this);
    swatch->Invalidate();
    swatch->UpdateNow();
}

void CPreferencesDialog::OnNoteColour(uint16_t index)
{
    // m_colourIndex is left alone, so cancelling the dialog drops the new colour.
    if (CBackgroundButton* swatch = Swatch()) {
        swatch->SetColourIndex(index);
        swatch->UpdateNow();
    }
}

std::optional<gdi::Size> CPreferencesDialog::OnMeasureMenuItem(const ui::MenuItem& item)
{
    // No value leaves the item to the menu's own measuring; OnDrawMenuItem makes the same test, so
    // the two agree on which items are pictures.
    if (!IsColourItem(item.command))
        return std::nullopt;
    return gdi::Size{PictureMenuItemSide(GetLogPixelsX()), PictureMenuItemSide(GetLogPixelsY())};
}

bool CPreferencesDialog::OnDrawMenuItem(ui::Painter& painter, const ui::MenuItem& item,
                                        const gdi::Rect& rect, bool selected)
{
    if (!IsColourItem(item.command))
        return false;
    return DrawBitmapMenuItem(painter, item, rect, selected);
}

void CPreferencesDialog::OnOK()
{
    auto* sound = GetControlAs<ui::DropDownList>(IDC_ALARM_SOUND);
    auto* playTime = GetControlAs<ui::DropDownList>(IDC_PLAY_TIME);
    auto* repeatCount = GetControlAs<ui::DropDownList>(IDC_REPEAT_COUNT);
    auto* repeatInterval = GetControlAs<ui::DropDownList>(IDC_REPEAT_INTERVAL);
    // A list that is missing counts as one without a selection.
    auto selected = [](const ui::DropDownList* list) { return list && list->Selection() >= 0; };
    const PreferenceSelections selections{selected(sound), selected(playTime),
                                          selected(repeatCount), selected(repeatInterval)};
    // What the lists before the first empty one hold is taken into the dialog's copy.
    if (selections.sound)
        m_alarmSound = sound->ItemText(sound->Selection());
    // Each list is taken only if all those before it have a selection. With a sound and a play
    // time chosen but no repeat count, the first two are stored, the message appears and the
    // dialog stays open.
    if (selections.sound && selections.playTime)
        m_playTime = static_cast<uint32_t>(playTime->ItemData(playTime->Selection()));
    if (selections.sound && selections.playTime && selections.repeatCount)
        m_repeatCount = static_cast<uint32_t>(repeatCount->ItemData(repeatCount->Selection()));
    // Relied on to report every empty list: past this point the interval list is used without
    // another test, and the remaining members are changed.
    if (const std::optional<std::string> missing = MissingSelectionMessage(selections)) {
        ui::ShowMessage(*missing);
        return;
    }
    m_repeatInterval = static_cast<uint32_t>(repeatInterval->ItemData(repeatInterval->Selection()));
    if (CBackgroundButton* swatch = Swatch())
        m_colourIndex = swatch->GetColourIndex();
    // A check box that is missing counts as off.
    auto checked = [this](int id) -> uint8_t {
        const auto* box = GetControlAs<ui::CheckBox>(id);
        return box && box->IsChecked() ? 1 : 0;
    };
    m_voiceAsAlarm = checked(IDC_VOICE_AS_ALARM);
    m_confirmDelete = checked(IDC_CONFIRM_DELETE);
    m_timestampNew = checked(IDC_TIMESTAMP_NEW);
    m_largeNotes = checked(IDC_LARGE_NOTES);
    if (const auto* track = GetControlAs<ui::TrackBar>(IDC_VOLUME))
        m_volume = static_cast<uint16_t>(track->Position());
    EndDialog(ui::kDialogOk);
}
