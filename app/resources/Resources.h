// The main program's resources as data: the soft-key menu bars of the views and dialogs, and the
// 16 x 16 pictures of the tool bars and pop-ups (our own artwork, drawn as character art or made by
// code from the colour table). Registered once when the program starts.
#pragma once

// Registers every menu bar and picture; registering again replaces them with the same.
void RegisterJextoResources();
