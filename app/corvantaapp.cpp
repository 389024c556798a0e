// CCorvantaApp and theApp: the program lives exactly as long as the table window.
#include "corvantaapp.h"

#include "corvantadlg.h"
#include "tableimages.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CCorvantaApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CCorvantaApp::CCorvantaApp()
    : CWinApp(CORVANTA_APP_NAME, CORVANTA_APP_ID, &TableImageSource(), CORVANTA_EXE_NAME)
{
}

CCorvantaApp theApp;

BOOL CCorvantaApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    m_nExitCode = 0;
    CCorvantaDlg dlg;
    m_pMainWnd = &dlg;
    // -1: the backend could not make the table's window (or could not read its messages).
    if (dlg.DoModal() == -1) {
        std::fprintf(stderr, "%s: cannot open the table's window\n", AfxGetExeName());
        m_nExitCode = 1;
    }
    return FALSE;
}

int CCorvantaApp::ExitInstance()
{
    CWinApp::ExitInstance();
    return m_nExitCode;
}
