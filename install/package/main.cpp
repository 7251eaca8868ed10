// jexto-device: the device tool with Jexto's package.
#include "install/package/JextoPackage.h"
#include "platform/devicetool/DeviceTool.h"

int main(int argc, char** argv)
{
    return devicetool::DeviceToolMain(argc, argv, JextoPackage());
}
