/*
 * Reads the environment afresh at each call and gives the caller a presenter of its own.
 */
#include "platform/device/gui/ProgramMessagePresenter.h"

#include "platform/device/gui/DialogMessagePresenter.h"

#include <cstdlib>

namespace device {

std::unique_ptr<MessagePresenter> CreateProgramMessagePresenter()
{
    // An empty variable counts as unset.
    if (const char* log = std::getenv(kMessageLogVariable); log && *log) {
        return std::make_unique<MessageLog>(log);
    }
    return std::make_unique<DialogMessagePresenter>();
}

} // namespace device
