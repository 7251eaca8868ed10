#include "platform/device/DeviceAccess.h"

namespace device {

DeviceAccess OpenDeviceFromEnvironment()
{
    DeviceAccess access;
    access.root = DeviceRoot::FromEnvironment();
    if (access.root) {
        access.registry = Registry::Open(access.root->RegistryFile());
    }
    return access;
}

} // namespace device
