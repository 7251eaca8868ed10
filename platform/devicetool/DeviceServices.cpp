#include "DeviceServices.h"

#include "DeviceStatus.h"
#include "Process.h"
#include "TextEncoding.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace devicetool {
namespace {

using namespace std::chrono_literals;

// New registrations are noticed within this time.
constexpr auto kLookInterval = 250ms;

std::chrono::sys_seconds Now() {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

bool Report(const std::vector<device::TimedStartOutcome>& outcomes, std::ostream& log,
            std::ostream& errors) {
  bool all = true;
  for (const device::TimedStartOutcome& outcome : outcomes) {
    const std::string program = device::ToUtf8(outcome.start.program);
    if (outcome.result) {
      log << "started " << program << " (process " << outcome.result.pid << "), due "
          << FormatUtc(outcome.start.when) << std::endl;
    } else {
      errors << "jexto-device: could not start " << program << ": " << outcome.result.error.text
             << std::endl;
      all = false;
    }
  }
  return all;
}

// Held for the life of the services; the system drops it when the process ends in any way.
class InstanceLock {
 public:
  explicit InstanceLock(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    m_fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    m_held = m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    m_error = m_held ? 0 : errno;
  }
  ~InstanceLock() {
    if (m_fd >= 0) close(m_fd);
  }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  bool Held() const { return m_held; }
  int Error() const { return m_error; }

 private:
  int m_fd = -1;
  bool m_held = false;
  int m_error = 0;
};

}  // namespace

bool FireDueStarts(const device::DeviceRoot& root, std::ostream& log, std::ostream& errors) {
  device::SystemError error;
  auto starts = device::TimedStarts::Open(root, &error);
  if (!starts) {
    errors << "jexto-device: cannot read the timed starts: " << error.text << "\n";
    return false;
  }
  const auto outcomes = device::StartDuePrograms(root, *starts, Now());
  if (outcomes.empty()) {
    log << "no timed start is due\n";
  }
  return Report(outcomes, log, errors);
}

int RunDeviceServices(const device::DeviceRoot& root, const std::atomic<bool>& stop,
                      std::ostream& log, std::ostream& errors) {
  InstanceLock lock(root.SystemFile("services.lock"));
  if (!lock.Held()) {
    if (lock.Error() == EWOULDBLOCK) {
      errors << "jexto-device: the device services already run for "
             << root.HostFolder().string() << "; stop that instance first\n";
    } else {
      errors << "jexto-device: cannot lock " << root.SystemFile("services.lock").string() << ": "
             << device::ErrorFromErrno(lock.Error()).text << "\n";
    }
    return 1;
  }
  device::SystemError error;
  auto starts = device::TimedStarts::Open(root, &error);
  if (!starts) {
    errors << "jexto-device: cannot read the timed starts: " << error.text << "\n";
    return 1;
  }
  log << "jexto-device: device services running for " << root.HostFolder().string()
      << "; stop with Ctrl-C" << std::endl;
  while (!stop) {
    Report(device::StartDuePrograms(root, *starts, Now()), log, errors);
    device::ReapEndedPrograms();
    std::this_thread::sleep_for(kLookInterval);
  }
  log << "jexto-device: device services stopped" << std::endl;
  return 0;
}

}  // namespace devicetool
