// Jexto, the main program ("Jexto.exe" on the device).
#include "app/frame/JextoApp.h"

int main(int argc, char** argv)
{
    CJextoApp app;
    return ui::RunApplication(app, argc, argv);
}
