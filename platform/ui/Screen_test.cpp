#include "ui/Screen.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ScreenTest, ParsesDeviceSettings) {
  EXPECT_EQ(ParseScreenProfile(""), (ScreenProfile{480, 640, 192}));
  EXPECT_EQ(ParseScreenProfile("vga"), (ScreenProfile{480, 640, 192}));
  EXPECT_EQ(ParseScreenProfile("qvga"), (ScreenProfile{240, 320, 96}));
  EXPECT_EQ(ParseScreenProfile("480x800@192"), (ScreenProfile{480, 800, 192}));
  for (const char* bad : {"480x640", "x640@96", "480x640@", "480x640@96dpi", "10x10@96", "480x640@1000", "-480x640@96", "vga "})
    EXPECT_FALSE(ParseScreenProfile(bad)) << bad;
}

TEST(ScreenTest, LayoutLeavesTheProgramTheScreenBetweenItsBars) {
  ScreenLayout vga = LayOutScreen({480, 640, 192});
  EXPECT_EQ(vga.title, (Rect{0, 0, 480, 52}));
  EXPECT_EQ(vga.content, (Rect{0, 52, 480, 588}));
  EXPECT_EQ(vga.softKeys, (Rect{0, 588, 480, 640}));
  ScreenLayout qvga = LayOutScreen({240, 320, 96});
  EXPECT_EQ(qvga.content, (Rect{0, 26, 240, 294}));
}

}  // namespace
}  // namespace ui
