#include "companions/screengrab/TovikApp.h"
#include "Shared/ProgramContract.h"
#include "platform/device/TextEncoding.h"

#include "companions/launch/MainProgramLaunch.h"
#include "companions/launch/MainProgramPath.h"

bool CTovikApp::InitInstance()
{
    if (m_commandLine == u"NoCapture") {
        return false;
    }
    const auto path = m_services.registry ? GetMainProgramPath(*m_services.registry) : std::nullopt;
    if (!path) {
        ShowLauncherMessage(*m_services.messages, kRegistryEntriesMissing);
        return false;
    }
    LaunchMainProgram(*m_services.root, *path, device::ToUtf16(kCaptureWord), *m_services.messages);
    return false;
}
