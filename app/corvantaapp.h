// CCorvantaApp: the application object, which runs the table window and then ends.
#pragma once

#include "winapp.h"

class CCorvantaApp : public CWinApp {
public:
    CCorvantaApp();

    // Runs the table dialog modally; returns FALSE so the program ends with it. Where the
    // table's window cannot be made it says so in one line on stderr.
    BOOL InitInstance() override;
    // The program's exit status: 0 once the table has run, 1 when its window could not be made.
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()

private:
    int m_nExitCode = 0;
};

extern CCorvantaApp theApp;
