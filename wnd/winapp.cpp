// CWinApp and the hand-over from the entry point.
#include "winapp.h"
#include "platform.h"

namespace {
// Holds the application object that the Afx functions below work on. The constructor registers the
// object here, and AfxWinMain later runs it between platform start-up and shutdown, so it must
// exist before AfxWinMain is called. Without one, the getters answer with null, an empty name,
// false or an empty list.
CWinApp* s_pApp = nullptr;
}

CWinApp::CWinApp(const char* pszAppName, const char* pszAppID, const CImageSource* pImages,
                 const char* pszExeName)
    : m_pszAppName(pszAppName ? pszAppName : ""), m_pszExeName(pszExeName ? pszExeName : ""),
      m_pszAppID(pszAppID), m_pImages(pImages)
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    // A later object may have taken the slot over; then it stays registered.
    if (s_pApp == this)
        s_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

int CWinApp::Run()
{
    // Every window of this layer is modal, so there is no modeless loop to run.
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT nID) const
{
    // The resource table is asked first, so the platform is not called for an icon the program
    // lacks.
    if (!AfxFindResourceHandle(nID, AFX_RT_GROUP_ICON))
        return nullptr;
    return CPlatform::LoadIcon(static_cast<int>(nID));
}

BOOL CWinApp::Enable3dControls()
{
    return TRUE;
}

void CWinApp::OnHelp()
{
    if (m_pMainWnd)
        m_pMainWnd->WinHelp(0, HELP_CONTEXT);
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp* AfxGetApp()
{
    return s_pApp;
}

const char* AfxGetExeName()
{
    return s_pApp ? s_pApp->m_pszExeName : "";
}

CWnd* AfxGetMainWnd()
{
    return s_pApp ? s_pApp->m_pMainWnd : nullptr;
}

void AfxEnableControlContainer() {}

bool AfxGetImagePixels(int nID, int nSize, int nDpi, CImagePixels& image)
{
    image = CImagePixels{};
    const CImageSource* pSource = s_pApp ? s_pApp->m_pImages : nullptr;
    if (!pSource || !pSource->m_pfnPixels || !pSource->m_pfnPixels(nID, nSize, nDpi, image)) {
        // Cleared again because a drawing function that failed may have left part of an image
        // behind.
        image = CImagePixels{};
        return false;
    }
    return true;
}

std::vector<int> AfxGetWarmImageIDs()
{
    const CImageSource* pSource = s_pApp ? s_pApp->m_pImages : nullptr;
    if (!pSource || !pSource->m_pWarmIDs)
        return {};
    return {pSource->m_pWarmIDs, pSource->m_pWarmIDs + pSource->m_nWarmIDs};
}

HINSTANCE AfxFindResourceHandle(UINT nID, UINT nType)
{
    // One module holds every resource; a non-null handle says it has this one.
    static int s_nModule;
    // A type other than AFX_RT_GROUP_ICON is looked up among the bitmaps.
    const bool bFound = nType == AFX_RT_GROUP_ICON ? ResHasIcon(static_cast<int>(nID))
                                                   : ResHasBitmap(static_cast<int>(nID));
    return bFound ? reinterpret_cast<HINSTANCE>(&s_nModule) : nullptr;
}

int AfxWinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, char* /*pszCmdLine*/,
               int /*nCmdShow*/)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !CPlatform::Startup())
        return 1;
    // The exit status comes from ExitInstance on either path, since Run ends by calling it. An
    // override of Run has to do the same if it wants that clean-up.
    const int nResult = pApp->InitInstance() ? pApp->Run() : pApp->ExitInstance();
    CPlatform::Shutdown();
    return nResult;
}
