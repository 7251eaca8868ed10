#include "app/core/NoteBaseSize.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteBaseSizeTest, InitialUpdateLearnsTheSmallNoteSize)
{
    struct Case {
        const char* what;
        int knownWidth, knownHeight; // -1: nothing learned yet
        int clientWidth, clientHeight;
        bool panelUp;
        int dpi;
        bool canvas;
        int width, height;
    };
    const Case cases[] = {
        {"first view: less the bars", -1, -1, 480, 640, false, 192, true, 480, 640 - 4 - 46},
        {"first view at 96 dpi", -1, -1, 240, 320, false, 96, true, 240, 320 - 2 - 23},
        {"matching size kept, panel or not", 480, 590, 480, 590, true, 192, true, 480, 590},
        {"panel up: nothing learned", -1, -1, 480, 400, true, 192, false, -1, -1},
        {"panel up, other size", 480, 590, 480, 400, true, 192, false, 480, 590},
        {"later view: the plain client area", 480, 590, 640, 430, false, 192, true, 640, 430},
    };
    for (const Case& k : cases) {
        NoteBaseSize base;
        if (k.knownWidth != NoteBaseSize::kUnknown)
            base.TakeScreenSize(k.knownWidth, k.knownHeight);
        EXPECT_EQ(base.TakeInitialClientSize(k.clientWidth, k.clientHeight, k.panelUp, k.dpi),
                  k.canvas)
            << k.what;
        EXPECT_EQ(base.Width(), k.width) << k.what;
        EXPECT_EQ(base.Height(), k.height) << k.what;
    }
}

TEST(NoteBaseSizeTest, LargeNotesAreTwiceTheBaseAndOtherKindsHaveNoSize)
{
    NoteBaseSize base;
    base.TakeScreenSize(240, 295);
    const int kinds[][3] = {{NOTE_SMALL, 240, 295}, {NOTE_LARGE, 480, 590}, {18, 0, 0}, {0, 0, 0}};
    for (const auto& k : kinds) {
        EXPECT_EQ(base.GetNoteWidth(k[0]), k[1]) << k[0];
        EXPECT_EQ(base.GetNoteHeight(k[0]), k[2]) << k[0];
    }
}

} // namespace
