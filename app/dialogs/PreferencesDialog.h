// The preferences dialog: ten values of the preferences record in a scrolling column of rows laid
// out for the screen's size and resolution, the alarm sounds of the Windows folder (one is played
// when chosen, at the volume on the track bar), the duration lists, and the new-note colour chosen
// from a pop-up of swatches. It also holds the soft-key handlers every dialog of the program shares.
#pragma once

#include "app/core/PreferenceRules.h"
#include "app/dialogs/RowScroller.h"

#include "platform/ui/Dialog.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class ProgramServices;

// The swatch button: paints its whole face in the colour of its index.
class CBackgroundButton : public ui::OwnerDrawnButton {
public:
    void SetColourIndex(uint16_t index);
    uint16_t GetColourIndex() const { return m_colourIndex; }
    void DrawItem(ui::Painter& painter, const ui::ButtonState& state) override;

private:
    uint16_t m_colourIndex = 0;
};

class CPreferencesDialog : public ui::Dialog {
public:
    // Saves the device's wave volume; the destructor puts it back, whatever the dialog did.
    // REQUIRES: the services outlive the dialog.
    explicit CPreferencesDialog(ProgramServices& services, ui::Window* parent = nullptr);
    ~CPreferencesDialog() override;

    // ---- The soft keys of every dialog: Accept runs the dialog's OnOK, Cancel its OnCancel ----
    static void OnSoftkeyAccept(ui::Dialog& dialog) { dialog.OnOK(); }
    static void OnSoftkeyCancel(ui::Dialog& dialog) { dialog.OnCancel(); }

    // ---- The values: set before DoModal, read after it gave kDialogOk ----
    void SetAlarmSound(const std::string& name) { m_alarmSound = name; }
    std::string GetAlarmSound() const { return m_alarmSound; }
    void SetPlayTime(uint32_t seconds) { m_playTime = seconds; }
    uint32_t GetPlayTime() const { return m_playTime; }
    void SetRepeatCount(uint32_t count) { m_repeatCount = count; }
    uint32_t GetRepeatCount() const { return m_repeatCount; }
    void SetRepeatInterval(uint32_t seconds) { m_repeatInterval = seconds; }
    uint32_t GetRepeatInterval() const { return m_repeatInterval; }
    void SetNoteColour(uint16_t index) { m_colourIndex = index; }
    uint16_t GetNoteColour() const { return m_colourIndex; }
    void SetVolume(uint16_t level) { m_volume = level; }
    uint16_t GetVolume() const { return m_volume; }
    void SetVoiceAsAlarm(uint8_t on) { m_voiceAsAlarm = on; }
    uint8_t GetVoiceAsAlarm() const { return m_voiceAsAlarm; }
    void SetConfirmDelete(uint8_t on) { m_confirmDelete = on; }
    uint8_t GetConfirmDelete() const { return m_confirmDelete; }
    void SetTimestampNew(uint8_t on) { m_timestampNew = on; }
    uint8_t GetTimestampNew() const { return m_timestampNew; }
    void SetLargeNotes(uint8_t on) { m_largeNotes = on; }
    uint8_t GetLargeNotes() const { return m_largeNotes; }

    // The row column as the last layout left it.
    int GetFirstRow() const { return m_rows.FirstRow(); }
    int GetHiddenRowCount() const { return m_rows.HiddenRows(); }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnSize(gdi::Size size) override;
    void OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar) override;
    std::optional<gdi::Size> OnMeasureMenuItem(const ui::MenuItem& item) override;
    bool OnDrawMenuItem(ui::Painter& painter, const ui::MenuItem& item, const gdi::Rect& rect,
                        bool selected) override;

private:
    void CreateMenuBar();
    void FillSoundCombo();
    void FillPlayTimeCombo();
    void FillRepeatCountCombo();
    void FillRepeatIntervalCombo();
    void LayoutPreferenceRows();
    void OnSoundCloseUp();
    void OnColourButton();
    void OnNoteColour(uint16_t index);
    CBackgroundButton* Swatch() const;

    RowScroller m_rows;
    uint16_t m_colourIndex = 0;
    std::string m_alarmSound;
    uint32_t m_playTime = 0;
    uint32_t m_repeatCount = 0;
    uint32_t m_repeatInterval = 0;
    uint8_t m_voiceAsAlarm = 0;
    uint8_t m_confirmDelete = 0;
    uint8_t m_timestampNew = 0;
    uint16_t m_volume = 0;
    uint8_t m_largeNotes = 0;
    ProgramServices& m_services;
    std::optional<uint32_t> m_savedWaveVolume;
    bool m_shown = false;
    // Where the template put each control, taken once the controls exist: every layout starts there.
    std::map<int, gdi::Rect> m_templateRects;
};
