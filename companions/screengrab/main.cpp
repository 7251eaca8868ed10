/*
 * Runs Tovik once; its outcome never changes the exit code, 0.
 */
#include "companions/screengrab/TovikApp.h"

int main(int argc, char** argv)
{
    LauncherServices services = OpenLauncherServices();
    CTovikApp app(CommandLineOf(argc, argv), services);
    app.InitInstance();
    return 0;
}
