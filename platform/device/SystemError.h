#pragma once
// The reason a device service failed, as the device reports it: an error number and the
// system's text for it. Services return it by value; nothing in this layer throws.

#include <string>

namespace device {

struct SystemError {
    int code = 0;     // an errno value; 0 means no error
    std::string text; // the system's text for the code, or a more precise one

    explicit operator bool() const { return code != 0; }
};

// The error for an errno value, with the system's own text.
SystemError ErrorFromErrno(int code);

// An error with a code and a text of its own (for failures the system has no text for).
SystemError MakeError(int code, std::string text);

} // namespace device
