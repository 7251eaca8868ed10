#pragma once
// The stand-in desktop laid out for a person to try the desktop launcher by hand: the stand-in
// application manager copied onto drive C: and registered under App Paths, and a package folder
// (its description "setup.ini" and package file) whose package names the folder of the built
// programs. Nothing already there is lost: laying out again renews these files only.

#include "install/desktop/DesktopMachine.h"

#include <filesystem>
#include <optional>
#include <string>

inline constexpr char kManagerDesktopPath[] = "C:\\Program Files\\CEAppMgr\\CEAppMgr.exe";
inline constexpr char kPackageDesktopFolder[] = "C:\\Downloads\\Jexto";
inline constexpr char kPackageFileName[] = "Jexto.cab";

// Lays out the desktop; `manager` is the stand-in's own program file, `programs` the folder the
// package installs from. The reason when something could not be written.
std::optional<std::string> LayOutDesktop(const DesktopMachine& desktop,
                                         const std::filesystem::path& manager,
                                         const std::filesystem::path& programs);
