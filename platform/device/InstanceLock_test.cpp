/*
 * Checks the one-copy-per-program lock inside one process and between a parent and the child that
 * RunInChild starts. A child cannot report through the parent's test, so it returns a different
 * exit status for each check that fails. Each test builds its device roots in its own TestFolder,
 * so a lock taken in one test cannot be met in another.
 */
#include "platform/device/InstanceLock.h"

#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using device::InstanceLock;

TEST(InstanceLockTest, OneHolderPerNameAndDeviceAndTheOthersLearnWhoHoldsIt)
{
    testsupport::TestFolder folder;
    const device::DeviceRoot root(folder.Path() / "device");
    const device::DeviceRoot otherRoot(folder.Path() / "other");
    auto lock = InstanceLock::TryAcquire(root, "Jexto");
    ASSERT_TRUE(lock);
    EXPECT_FALSE(InstanceLock::TryAcquire(root, "Jexto"));
    EXPECT_TRUE(InstanceLock::TryAcquire(root, "Tovik"));
    EXPECT_TRUE(InstanceLock::TryAcquire(otherRoot, "Jexto"));

    const device::ProcessIdentity self = device::CurrentProcess();
    // The child asks for a lock its parent still holds. Exit 1 means it got the lock, 2 that the
    // refusal set no error, 3 that the reported holder was not the parent. `self` is read before
    // the child starts, because CurrentProcess called in the child would name the child.
    const pid_t child = testsupport::RunInChild([&] {
        std::optional<device::ProcessIdentity> holder;
        device::SystemError error;
        if (InstanceLock::TryAcquire(root, "Jexto", &holder, &error))
            return 1;
        if (!error)
            return 2;
        return holder == self ? 0 : 3;
    });
    EXPECT_EQ(testsupport::WaitForChild(child), 0);
}

TEST(InstanceLockTest, AHolderThatDiesLetsTheLockGo)
{
    testsupport::TestFolder folder;
    const device::DeviceRoot root(folder.Path() / "device");
    const pid_t child = testsupport::RunInChild([&] {
        auto lock = InstanceLock::TryAcquire(root, "Jexto");
        if (!lock)
            return 1;
        raise(SIGKILL);
        return 2;
    });
    // SIGKILL runs no destructor, so only the end of the process can free the lock. -1 stands for
    // that death by signal; 1 or 2 would mean the child never got the lock or outlived the kill.
    EXPECT_EQ(testsupport::WaitForChild(child), -1);
    std::optional<device::ProcessIdentity> holder;
    EXPECT_TRUE(InstanceLock::TryAcquire(root, "Jexto", &holder));
    EXPECT_FALSE(holder);
}

TEST(InstanceLockTest, AskingWhetherALockIsHeldNeitherTakesItNorMakesAFile)
{
    testsupport::TestFolder folder;
    const device::DeviceRoot root(folder.Path() / "device");
    EXPECT_FALSE(InstanceLock::IsHeld(root, "Jexto"));
    EXPECT_FALSE(std::filesystem::exists(root.HostFolder()));

    auto lock = InstanceLock::TryAcquire(root, "Jexto");
    ASSERT_TRUE(lock);
    const device::ProcessIdentity self = device::CurrentProcess();
    const pid_t child = testsupport::RunInChild([&] {
        std::optional<device::ProcessIdentity> holder;
        if (!InstanceLock::IsHeld(root, "Jexto", &holder))
            return 1;
        if (holder != self)
            return 2;
        // Being asked about must not free the lock either: exit 3 would mean the child could take
        // what its parent still holds.
        return InstanceLock::TryAcquire(root, "Jexto") ? 3 : 0;
    });
    EXPECT_EQ(testsupport::WaitForChild(child), 0);
    lock.reset();
    EXPECT_FALSE(InstanceLock::IsHeld(root, "Jexto"));
    EXPECT_TRUE(InstanceLock::TryAcquire(root, "Jexto")) << "asking left the lock free";
}

TEST(InstanceLockTest, NamesThatAreNoProgramNameAreRefused)
{
    testsupport::TestFolder folder;
    const device::DeviceRoot root(folder.Path() / "device");
    for (const char* name : {"", "../Jexto", "a/b", "Jexto.exe"}) {
        device::SystemError error;
        EXPECT_FALSE(InstanceLock::TryAcquire(root, name, nullptr, &error)) << name;
        EXPECT_EQ(error.code, EINVAL) << name;
    }
}

} // namespace
