/*
 * Runs RelabelNoteMenuItem over a table of item texts and note states, covering both directions of
 * the lock and voice pairs as well as items that must stay unchanged.
 */
#include "app/core/NoteMenu.h"

#include "app/resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteMenuTest, LockAndVoiceItemsFollowTheNote)
{
    struct Case {
        const char* text;
        int command;
        bool locked, hasVoice;
        // nullopt means that the item keeps its text and command.
        std::optional<NoteMenuItem> result;
    };
    // The last two rows match nothing: "Lock" lacks the ampersand, which is part of the
    // comparison, so it stays as it is even for a locked note.
    const Case cases[] = {
        {"&Lock", ID_NOTE_LOCKUNLOCK, true, false, NoteMenuItem{"&Unlock", ID_NOTE_LOCKUNLOCK}},
        {"&Lock", ID_NOTE_LOCKUNLOCK, false, true, std::nullopt},
        {"&Unlock", ID_NOTE_LOCKUNLOCK, false, false, NoteMenuItem{"&Lock", ID_NOTE_LOCKUNLOCK}},
        {"&Unlock", ID_NOTE_LOCKUNLOCK, true, false, std::nullopt},
        {"&Add Voice Note", ID_NOTE_ADDVOICENOTE, false, true,
         NoteMenuItem{"E&rase Voice Note", ID_EDIT_ERASEVOICENOTE}},
        {"&Add Voice Note", ID_NOTE_ADDVOICENOTE, true, false, std::nullopt},
        {"E&rase Voice Note", ID_EDIT_ERASEVOICENOTE, true, false,
         NoteMenuItem{"&Add Voice Note", ID_NOTE_ADDVOICENOTE}},
        {"E&rase Voice Note", ID_EDIT_ERASEVOICENOTE, false, true, std::nullopt},
        {"Lock", ID_NOTE_LOCKUNLOCK, true, true, std::nullopt},
        {"&Clear", ID_NOTE_CLEAR, true, true, std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(RelabelNoteMenuItem(k.text, k.command, k.locked, k.hasVoice), k.result)
            << k.text << " locked " << k.locked << " voice " << k.hasVoice;
}

} // namespace
