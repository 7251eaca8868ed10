// The frame's command bars: the note, list and matrix tool bars with their menu bars, the
// pictures they carry (scaled away from 96 dpi), the note bar's changing buttons, and taking the
// bars of the current view kind down again.
#include "app/frame/JextoFrameWnd.h"

#include "app/document/JextoDoc.h"
#include "app/resources/ResourceIds.h"
#include "app/views/ScreenResolution.h"

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"
#include "platform/ui/MessageBox.h"

std::unique_ptr<gdi::Dib> CJextoFrameWnd::LoadScaledBitmap(int resourceId, int width, int height)
{
    return CommandBarSet::LoadScaledBitmap(resourceId, width, height);
}

// Gives 0 when the note bar was made and -1 when it was not; the menu bar is made first and stays
// in either case.
int CJextoFrameWnd::CreateNoteControlBars()
{
    const bool greys = IsLowColourDisplay(this);
    CreateMenuBar(IDR_NOTE_MENUBAR);
    if (!m_bars.CreateNoteBar(*this, greys))
        return -1;
    // Has to follow the creation of the bar, since the picture functions ask its buttons which
    // commands they carry.
    SetNoteButtonImages();
    return 0;
}

int CJextoFrameWnd::CreateThumbnailListControlBars()
{
    return CreateSummaryControlBars(ToolBarKind::List, ui::Dock::Bottom);
}

int CJextoFrameWnd::CreateThumbnailMatrixControlBars()
{
    return CreateSummaryControlBars(ToolBarKind::Matrix, ui::Dock::Top);
}

// List and matrix share one menu bar and differ only in the kind of tool bar and the edge it docks
// to: the list at the bottom, the matrix at the top.
int CJextoFrameWnd::CreateSummaryControlBars(ToolBarKind kind, ui::Dock dock)
{
    CreateMenuBar(IDR_SUMMARY_MENUBAR);
    return m_bars.CreateSummaryBar(kind, dock, *this) ? 0 : -1;
}

void CJextoFrameWnd::RemoveNoteControlBars()
{
    m_bars.RemoveNoteBar();
}

void CJextoFrameWnd::RemoveControlBars()
{
    RemoveControlBarsOf(m_viewKind);
}

// Takes the kind as an argument, so the bars of a kind other than the current m_viewKind can be
// removed too.
void CJextoFrameWnd::RemoveControlBarsOf(ViewKind kind)
{
    switch (kind) {
    case VIEW_NOTE:
        RemoveNoteControlBars();
        break;
    // The alarm view is given a menu bar but no tool bar, so there is nothing to take from m_bars.
    case VIEW_ALARM:
        break;
    case VIEW_THUMBNAIL_LIST:
        m_bars.RemoveSummaryBar(ToolBarKind::List);
        break;
    case VIEW_THUMBNAIL_MATRIX:
        m_bars.RemoveSummaryBar(ToolBarKind::Matrix);
        break;
    default:
        ui::ShowMessage("CJextoFrameWnd::RemoveControlBars() - unexpected view type");
        break;
    }
}

void CJextoFrameWnd::CreateControlBarsOf(ViewKind kind)
{
    // There is no default case: an unknown kind simply gets no bars, while removing one shows a
    // message.
    switch (kind) {
    case VIEW_NOTE:
        CreateNoteControlBars();
        break;
    case VIEW_ALARM:
        CreateMenuBar(IDR_ALARM_MENUBAR);
        break;
    case VIEW_THUMBNAIL_LIST:
        CreateThumbnailListControlBars();
        break;
    case VIEW_THUMBNAIL_MATRIX:
        CreateThumbnailMatrixControlBars();
        break;
    }
}

void CJextoFrameWnd::SetButtonPicture(int button, NotePicture picture)
{
    m_bars.SetButtonPicture(button, picture);
}

// Six buttons keep a fixed picture, set by position. The voice, pen, colour and alarm pictures
// depend on the note or the settings, so they go through the functions that also refresh them
// later.
void CJextoFrameWnd::SetNoteButtonImages()
{
    SetButtonPicture(0, PIC_SWAP_VIEW);
    SetButtonPicture(1, PIC_NEW);
    SetButtonPicture(3, PIC_DELETE);
    SetButtonPicture(2, PIC_IMPORT);
    UpdateVoiceButtonImage();
    SetPenButtonBitmap();
    SetColourButtonBitmap();
    UpdateAlarmButtonImage();
    SetButtonPicture(9, PIC_NEXT);
    SetButtonPicture(8, PIC_PREVIOUS);
}

// Tests the command at the button's position, not just that a button is there. The picture
// functions below rely on this and the three similar tests to do nothing when their button is
// absent.
bool CJextoFrameWnd::HasPenButton() const
{
    return m_bars.ButtonCarries(kPenButton, ID_PEN_MENU);
}

bool CJextoFrameWnd::HasColourButton() const
{
    return m_bars.ButtonCarries(kColourButton, ID_COLOUR_MENU);
}

bool CJextoFrameWnd::HasVoiceButton() const
{
    return m_bars.ButtonCarries(kVoiceButton, ID_NOTE_ADDVOICENOTE);
}

bool CJextoFrameWnd::HasAlarmButton() const
{
    return m_bars.ButtonCarries(kAlarmButton, ID_ALARM_MENU);
}

void CJextoFrameWnd::SetPenButtonBitmap()
{
    // The settings are loaded on each call, so the picture follows the pen tool stored at that
    // moment.
    if (HasPenButton())
        SetButtonPicture(kPenButton, PenPicture(m_doc.GetNoteList().LoadSettings().PenTool));
}

void CJextoFrameWnd::SetColourButtonBitmap()
{
    if (HasColourButton())
        SetButtonPicture(kColourButton,
                         ColourPicture(m_doc.GetNoteList().LoadSettings().InkColour));
}

void CJextoFrameWnd::UpdateVoiceButtonImage()
{
    if (!HasVoiceButton())
        return;
    Note* note = m_doc.GetCurrentNote();
    // Having no current note counts as having no voice recording.
    SetButtonPicture(kVoiceButton, VoicePicture(note && note->HasVoice()));
}

void CJextoFrameWnd::UpdateAlarmButtonImage()
{
    if (!HasAlarmButton())
        return;
    Note* note = m_doc.GetCurrentNote();
    // Asks ShownDueTime instead of the note, so the button agrees with the time the alarm
    // controller shows; a null note is passed on as it is.
    SetButtonPicture(kAlarmButton, AlarmPicture(ShownDueTime(note)));
}
