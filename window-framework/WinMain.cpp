// The program's main(): a program defines only its application object.

#include "Resources.h"
#include "WinApp.h"

int main(int argc, char** argv)
{
    framework::AddResourceModule(g_ProgramResources);
    return AfxWinMain(argc, argv);
}
