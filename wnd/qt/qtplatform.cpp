// The Qt backend of the window layer: Qt start-up and clean-up, its dialogs and its images.
#include "platform.h"

#include "qtart.h"
#include "qtdialog.h"
#include "qtdisplay.h"
#include "qtwnd.h"
#include "winapp.h"
#include "wnd.h"

#include <QApplication>
#include <QThreadPool>

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// Qt keeps argc and argv for the application's lifetime. The real command line never gets
// here, so neither it nor Qt's own options change anything; the program's name does, as the
// window system's class of its windows.
int s_nArgc = 1;
std::string s_strArg0;
char* s_argv[] = {nullptr, nullptr};

QApplication* s_pApp = nullptr;

}  // namespace

bool CPlatform::Startup()
{
    // The desktop matches the window to its entry by this id.
    if (const CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pszAppID)
        QGuiApplication::setDesktopFileName(QString::fromUtf8(pApp->m_pszAppID));
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    std::string strReason;
    if (!QtReadyProcess(strReason) || !QtCanShowWindows(strReason)) {
        QtEndDisplayCheck();
        std::fprintf(stderr, "%s: %s\n", AfxGetExeName(), strReason.c_str());
        return false;
    }
    QtHoldMessages();
    s_strArg0 = AfxGetExeName();
    s_argv[0] = s_strArg0.data();
    s_pApp = new QApplication(s_nArgc, s_argv);
    // A platform that started without a screen would abort at the first window.
    const bool bScreen = QGuiApplication::primaryScreen() != nullptr;
    QtReleaseMessages(bScreen);
    QtEndDisplayCheck();
    if (!bScreen) {
        std::fprintf(stderr, "%s: cannot open a window: the Qt platform '%s' found no screen\n",
                     AfxGetExeName(), qUtf8Printable(QGuiApplication::platformName()));
        // Such a platform leaves its input devices half set up; tearing it down helps nobody.
        std::fflush(nullptr);
        _exit(1);
    }
    // Every window is modal and its loop ends the program; Qt's own quitting stays out of it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Qt's raster engine splits larger fills over the global thread pool, which for the group
    // boxes' translucent frames above 1x starts a thread per core (10 at 3x here), each with its
    // stack and malloc arena, to share work of a few microseconds. One thread is the fewest the
    // pool allows; nothing else here uses it. It is kept for good, so that a click after a pause
    // does not start it again.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    return true;
}

void CPlatform::Shutdown()
{
    QtReleaseArt();
    delete s_pApp;
    s_pApp = nullptr;
}

std::unique_ptr<CDlgWindow> DlgCreateWindow(CDialog* pDlg, const CResDialog& tmpl,
                                            CDlgWindow* pOwner)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<CQtDialog>(pDlg, tmpl, dynamic_cast<CQtDialog*>(pOwner));
}

HBITMAP CPlatform::LoadBitmap(int nID)
{
    // Rendered now at the screens' scale, so that showing it costs nothing; another scale is
    // rendered when a screen asks for it.
    const qreal dRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (!ResHasBitmap(nID) || QtImagePixmap(nID, 0, QtArtScale(dRatio)).isNull())
        return nullptr;
    return reinterpret_cast<HBITMAP>(new CDlgImage{nID});
}

QWidget* QtWidgetOf(HWND hWnd)
{
    if (CDlgControl* p = ControlOf(hWnd)) {
        const auto* pDialog = dynamic_cast<const CQtDialog*>(&p->m_dialog);
        return pDialog ? pDialog->WidgetAt(p->m_nIndex) : nullptr;
    }
    return dynamic_cast<CQtDialog*>(DialogOf(hWnd));
}

int QtTemplateOf(const QWidget* pWindow)
{
    const auto* p = dynamic_cast<const CQtDialog*>(pWindow);
    return p ? p->Template().m_nID : 0;
}

QWidget* QtControlOf(const QWidget* pDialog, int nID)
{
    const auto* p = dynamic_cast<const CQtDialog*>(pDialog);
    const CDlgControl* pControl = p ? p->Find(nID) : nullptr;
    return pControl ? p->WidgetAt(pControl->m_nIndex) : nullptr;
}

QWidget* QtControlAt(const QWidget* pDialog, int nIndex)
{
    const auto* p = dynamic_cast<const CQtDialog*>(pDialog);
    return p ? p->WidgetAt(nIndex) : nullptr;
}
