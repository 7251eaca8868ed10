#include "platform/device/ProcessIdentity.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace device {
namespace {

struct ProcessStat {
    char state = 0;
    uint64_t startTime = 0;
};

// Reads the state and start time from the kernel's status line of the process. The command name
// stands in parentheses and may itself hold spaces or parentheses, so the fields after the last
// closing parenthesis are counted.
bool ReadStat(pid_t pid, ProcessStat& stat)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return false;
    }
    const size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return false;
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // Field 3 is the state, field 22 the start time.
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        if (number == 3) {
            stat.state = field.empty() ? 0 : field[0];
        } else if (number == 22) {
            return std::from_chars(field.data(), field.data() + field.size(), stat.startTime).ec ==
                   std::errc();
        }
    }
    return false;
}

} // namespace

ProcessIdentity CurrentProcess()
{
    return IdentityOf(getpid());
}

ProcessIdentity IdentityOf(pid_t pid)
{
    ProcessStat stat;
    if (pid <= 0 || !ReadStat(pid, stat)) {
        return {};
    }
    return ProcessIdentity{pid, stat.startTime};
}

bool IsAlive(const ProcessIdentity& process)
{
    ProcessStat stat;
    if (process.pid <= 0 || !ReadStat(process.pid, stat)) {
        return false;
    }
    return stat.startTime == process.startTime && stat.state != 'Z' && stat.state != 'X';
}

} // namespace device
