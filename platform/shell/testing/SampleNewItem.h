#pragma once
// SampleNewItem: the smallest New-menu server, for the shell's tests, as a package's server would
// be loaded: its class factory comes from DllGetClassObject and its one server object makes the
// new item by appending "CreateNewItem(parent)" (or "CreateNewItem()" without a parent window) and
// a line break to the file JEXTO_STUB_RECORD names. It registers nothing itself.

#include "platform/device/Com.h"

inline constexpr device::Guid kSampleNewItemClassId{
    0x5A3C7E10, 0x2B4D, 0x4F61, {0x8E, 0x97, 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA}};

extern "C" {
device::HResult DllCanUnloadNow();
device::HResult DllGetClassObject(const device::Guid& clsid, const device::Guid& iid, void** out);
}
