#pragma once
// Tovik's application object: started from its Start-menu shortcut, it asks the main program for a
// new note made from the screen ("Capture") and ends after one pass, without a window of its own.

#include "companions/launch/LauncherServices.h"

#include <string>

class CTovikApp {
public:
    CTovikApp(std::u16string commandLine, LauncherServices& services)
        : m_commandLine(std::move(commandLine)), m_services(services)
    {
    }

    // Always false, so Tovik ends without a window or message loop.
    bool InitInstance();

private:
    std::u16string m_commandLine;
    LauncherServices& m_services;
};
