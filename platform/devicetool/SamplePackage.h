#pragma once
// A small package for the device tool's own tests, standing for any package: a program, a setup
// library and an in-process server that do not load, registry values and keys, a shortcut, a
// folder and a sound. `sample-device` is the device tool with this package.

#include "platform/devicetool/Package.h"

namespace devicetool {

const Package& SamplePackage();

} // namespace devicetool
