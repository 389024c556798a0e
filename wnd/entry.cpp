// The program's entry point: hands over to the window layer, ignoring the command line.
#include "winapp.h"

int main()
{
    char szCmdLine[] = "";
    return AfxWinMain(nullptr, nullptr, szCmdLine, SW_SHOWNORMAL);
}
