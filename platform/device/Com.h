#pragma once
// The device's small component model, as a host and its in-process servers share it: result codes,
// 16-byte class and interface ids, and interfaces of pure virtual functions in their fixed slot
// order. The interfaces have no virtual destructor: an object ends itself in Release, inside the
// library that made it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace device {

using HResult = int32_t;

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;
inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002);
inline constexpr HResult kPointer = static_cast<HResult>(0x80004003);
inline constexpr HResult kFail = static_cast<HResult>(0x80004005);
inline constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000E);
inline constexpr HResult kClassNoAggregation = static_cast<HResult>(0x80040110);
inline constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111);

// A GUID in its 16-byte layout: Data1 (32 bits), Data2, Data3 (16 bits each), then 8 bytes.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};
    friend bool operator==(const Guid&, const Guid&) = default;
};
static_assert(sizeof(Guid) == 16);

inline constexpr Guid kIidUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidNewMenuItemServer{
    0x42650BC0, 0x41C1, 0x11D2, {0x88, 0xE3, 0x00, 0x00, 0xF8, 0x7A, 0x49, 0xDB}};

// "{42650BC0-41C1-11D2-88E3-0000F87A49DB}", as the registry writes class ids.
std::u16string GuidString(const Guid& guid);
// The id a registry string names; nullopt unless it has exactly that form.
std::optional<Guid> ParseGuid(std::u16string_view text);

class IUnknown {
public:
    virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HResult CreateInstance(IUnknown* outer, const Guid& iid, void** out) = 0;
    virtual HResult LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The shell's New menu: one entry whose choice makes a new item.
class INewMenuItemServer : public IUnknown {
public:
    virtual HResult CreateNewItem(void* parentWindow) = 0;

protected:
    ~INewMenuItemServer() = default;
};

} // namespace device
