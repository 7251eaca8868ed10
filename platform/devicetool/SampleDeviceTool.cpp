// sample-device: the device tool with the sample package, for the tests of the tool itself.
#include "platform/devicetool/DeviceTool.h"
#include "platform/devicetool/SamplePackage.h"

int main(int argc, char** argv)
{
    return devicetool::DeviceToolMain(argc, argv, devicetool::SamplePackage());
}
