#pragma once
// deskinstall: hands the device package to the desktop's application manager. Started in the
// folder that holds the package description "setup.ini" and the package file, with the package
// file's name as its command line, it moves both into the manager's folder and starts the manager
// with the description. Its exit code tells the outcome; each failure is said in an "Error" box.

#include "install/desktop/DesktopMachine.h"
#include "platform/device/MessageBox.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr char kAppManagerKey[] =
    "software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";
inline constexpr char kManagerMissing[] =
    "Unable to find Application Manager for PocketPC Applications";
inline constexpr char kCannotCopyDescription[] = "Unable to copy setup.ini";
inline constexpr char kCannotCopyPrefix[] = "Unable to copy ";
inline constexpr char kCannotLaunch[] =
    "Unable to Launch Application Manager for PocketPC Applications";

inline constexpr int kExitStarted = 0;
inline constexpr int kExitNoManagerKey = 1;
inline constexpr int kExitNoManagerFile = 2;
inline constexpr int kExitNotHandedOver = 3;

// The buffers of the desktop's strings: the manager's file name (bytes read), the current folder,
// and every path built from them (each with its terminator).
inline constexpr uint32_t kManagerNameLimit = 261;
inline constexpr size_t kCurrentFolderLimit = 258;
inline constexpr size_t kBuiltPathLimit = 264;

struct DeskInstallContext {
    const DesktopMachine& desktop;
    std::string currentFolder; // the desktop path of the folder it was started in
    device::MessagePresenter& messages;
    // Starts the manager (a desktop path) with its one parameter; false when it cannot be started.
    std::function<bool(const std::string& manager, const std::string& parameters)> startManager;
    std::function<void(const std::string&)> trace;
};

int RunDeskInstall(const std::string& commandLine, const DeskInstallContext& context);
