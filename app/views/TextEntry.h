// The text typed into the note view's open edit becomes part of the note before a command acts on
// the note.
#pragma once

// Commits and closes an open text edit of the note view the main frame shows.
void FinishTextEntry();
