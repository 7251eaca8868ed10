#include "DeviceState.h"

#include "TestFolder.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

namespace device {
namespace {

TEST(DeviceStateTest, StartsOnDownAndFullAndSharesChangesWithOtherProcesses) {
  testsupport::TestFolder folder;
  const DeviceRoot root(folder.Path());
  auto state = DeviceState::Open(root);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->GetDisplayPower(), DisplayPower::On);
  EXPECT_EQ(state->GetInputPanel(), InputPanel::Down);
  EXPECT_EQ(state->GetWaveVolume(), kFullWaveVolume);

  const pid_t other = testsupport::RunInChild([&] {
    auto mine = DeviceState::Open(root);
    return mine && mine->SetDisplayPower(DisplayPower::Off) && mine->SetInputPanel(InputPanel::Up) &&
                   mine->SetWaveVolume(0x77778888)
               ? 0
               : 1;
  });
  ASSERT_EQ(testsupport::WaitForChild(other), 0);
  EXPECT_EQ(state->GetDisplayPower(), DisplayPower::Off);
  EXPECT_EQ(state->GetInputPanel(), InputPanel::Up);
  EXPECT_EQ(state->GetWaveVolume(), 0x77778888u);
}

}  // namespace
}  // namespace device
