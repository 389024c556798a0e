// CWinApp: the application object, and the hand-over from the program's entry point.
#pragma once

#include "imagesource.h"
#include "wnd.h"

class CWinApp : public CCmdTarget {
public:
    // The one application object, named pszAppName; pszAppID is the desktop's id for the
    // program (a reverse domain name, for the backends whose desktop asks); pImages draws the
    // program's images for the backends that show pixels (kept, not copied); pszExeName is the
    // program's command name, which heads its messages on stderr. Null for none.
    explicit CWinApp(const char* pszAppName = nullptr, const char* pszAppID = nullptr,
                     const CImageSource* pImages = nullptr, const char* pszExeName = nullptr);
    ~CWinApp() override;

    // Called once by AfxWinMain; FALSE ends the program without entering Run.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();

    // The icon group nID, shared and never destroyed; null when the program has none.
    HICON LoadIcon(UINT nID) const;
    // Dialog and control look; kept for the program's start-up sequence, always TRUE.
    BOOL Enable3dControls();
    // Help: asks the main window for it (its WinHelp).
    void OnHelp();

    const char* m_pszAppName;       // never null
    const char* m_pszExeName;       // never null
    const char* m_pszAppID;         // null for none
    const CImageSource* m_pImages;  // null for none
    CWnd* m_pMainWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// The running application's command name for a message on stderr; "" without one.
const char* AfxGetExeName();
CWnd* AfxGetMainWnd();
// Support for embedded controls in dialogs; this program's templates hold none.
void AfxEnableControlContainer();

// Runs the application object: backend start-up, InitInstance, then Run or ExitInstance, and
// the backend clean-up.
// Returns the process exit status. The command line and show state are not used.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* pszCmdLine, int nCmdShow);
