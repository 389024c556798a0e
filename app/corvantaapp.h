// CCorvantaApp: the application object, which runs the table window and then ends.
#pragma once

#include "winapp.h"

class CCorvantaApp : public CWinApp {
public:
    CCorvantaApp();

    // Runs the table dialog modally; returns FALSE so the program ends with it.
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CCorvantaApp theApp;
