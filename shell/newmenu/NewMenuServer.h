#pragma once
// JextoNewItem: the in-process server behind the shell's New-menu entry "Jexto Note", which starts
// the main program with "New". Its class id is fixed here, in the one form that both the
// registration and the class-object lookup use. The library's exports are extern "C" (see
// PluginLibrary.h for their names and ordinals).

#include "platform/device/Com.h"
#include "Shared/ProgramContract.h"

#include <cstdint>

inline constexpr device::Guid kJextoNewItemClassId{
    0x6D1F3A52, 0x8C47, 0x4E0B, {0x9A, 0x3D, 0x2F, 0x5B, 0x7C, 0x1E, 0x4A, 0x90}};

inline constexpr char16_t kNewMenuKeyPrefix[] =
    u"Software\\Microsoft\\Shell\\Extensions\\NewMenu\\";
inline constexpr char16_t kClassDescription[] = u"Jexto New Menu Extension";
inline constexpr char16_t kNewMenuText[] = u"Jexto Note";

extern "C" {
int DllMain(void* instance, uint32_t reason, void* reserved);
device::HResult DllCanUnloadNow();
device::HResult DllGetClassObject(const device::Guid& clsid, const device::Guid& iid, void** out);
device::HResult DllRegisterServer();
device::HResult DllUnregisterServer();
}
