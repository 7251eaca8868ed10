/*
 * Builds errors that own their text, copied from strerror or taken from the caller.
 */
#include "platform/device/SystemError.h"

#include <cstring>

namespace device {

SystemError ErrorFromErrno(int code)
{
    return SystemError{code, std::strerror(code)};
}

SystemError MakeError(int code, std::string text)
{
    return SystemError{code, std::move(text)};
}

} // namespace device
