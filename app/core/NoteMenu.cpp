/*
 * Compares the item's exact text, ampersand included, with the note's state; a changed lock item
 * keeps the caller's command, while a changed voice item gets the command of its new action.
 */
#include "app/core/NoteMenu.h"

#include "app/resources/ResourceIds.h"

std::optional<NoteMenuItem> RelabelNoteMenuItem(std::string_view text, int command, bool locked,
                                                bool hasVoice)
{
    if (text == "&Lock" && locked)
        return NoteMenuItem{"&Unlock", command};
    if (text == "&Unlock" && !locked)
        return NoteMenuItem{"&Lock", command};
    if (text == "&Add Voice Note" && hasVoice)
        return NoteMenuItem{"E&rase Voice Note", ID_EDIT_ERASEVOICENOTE};
    if (text == "E&rase Voice Note" && !hasVoice)
        return NoteMenuItem{"&Add Voice Note", ID_NOTE_ADDVOICENOTE};
    return std::nullopt;
}
