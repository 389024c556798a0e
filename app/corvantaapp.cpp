// CCorvantaApp and theApp: the program lives exactly as long as the table window.
#include "corvantaapp.h"

#include "corvantadlg.h"
#include "tableimages.h"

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

    CCorvantaDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
