// The Qt backend of the window layer: CPlatform on Qt Widgets.
#include "platform.h"

#include "qtart.h"
#include "qtdialog.h"
#include "qtdisplay.h"
#include "qtwnd.h"
#include "wnd.h"

#include <QApplication>
#include <QCheckBox>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Qt keeps argc and argv for the application's lifetime. The real command line never gets
// here, so neither it nor Qt's own options change anything.
int s_nArgc = 1;
char s_szArg0[] = "corvanta";
char* s_argv[] = {s_szArg0, nullptr};

QApplication* s_pApp = nullptr;

}  // namespace

bool CPlatform::Startup()
{
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.corvanta.Corvanta"));
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    std::string strReason;
    if (!QtReadyProcess(strReason) || !QtCanShowWindows(strReason)) {
        QtEndDisplayCheck();
        std::fprintf(stderr, "corvanta: %s\n", strReason.c_str());
        return false;
    }
    QtHoldMessages();
    s_pApp = new QApplication(s_nArgc, s_argv);
    QtReleaseMessages();
    QtEndDisplayCheck();
    // Every window is modal and its loop ends the program; Qt's own quitting stays out of it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return true;
}

void CPlatform::Shutdown()
{
    QtReleaseArt();
    delete s_pApp;
    s_pApp = nullptr;
}

INT_PTR CPlatform::RunModal(CDialog* pDlg, const CResDialog& tmpl, HWND hOwner)
{
    if (!pDlg || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return -1;
    CQtDialog* pOwner = DialogOf(hOwner);
    auto pNode = std::make_unique<CQtDialog>(pDlg, tmpl, pOwner);
    const bool bOwnerWasEnabled = pOwner && pOwner->m_bEnabled;
    if (pOwner)
        pOwner->m_bEnabled = false;
    pDlg->m_hWnd = ToHwnd(pNode.get());
    if (pDlg->WindowProc(WM_INITDIALOG, 0, 0))
        pNode->FocusFirstTabStop();
    const INT_PTR nResult = pNode->Run();
    if (pOwner && bOwnerWasEnabled)
        pOwner->m_bEnabled = true;
    return nResult;
}

void CPlatform::EndModal(HWND hDlg, INT_PTR nResult)
{
    if (CQtDialog* p = DialogOf(hDlg))
        p->End(nResult);
}

bool CPlatform::IsDialogMessage(HWND hDlg, MSG* pMsg)
{
    CQtDialog* p = DialogOf(hDlg);
    return p && pMsg && p->HandleKey(*pMsg);
}

LRESULT CPlatform::DefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (CQtControl* p = ControlOf(hWnd)) {
        auto* pBox = p->m_tmpl.m_kind == CtrlKind::CheckBox ? static_cast<QCheckBox*>(p->m_pWidget) : nullptr;
        switch (nMessage) {
        case BM_GETCHECK:
            return pBox && pBox->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            if (pBox)
                pBox->setChecked(wParam == static_cast<WPARAM>(BST_CHECKED));
            return 0;
        case STM_SETIMAGE: {
            if (p->m_tmpl.m_kind != CtrlKind::Bitmap)
                return 0;
            HBITMAP hOld = p->m_hImage;
            p->m_hImage = reinterpret_cast<HBITMAP>(lParam);
            const auto* pImage = reinterpret_cast<const CQtImage*>(p->m_hImage);
            static_cast<CQtImageLabel*>(p->m_pWidget)->SetImage(pImage ? pImage->m_nID : 0);
            return reinterpret_cast<LRESULT>(hOld);
        }
        default:
            return 0;
        }
    }
    // A tooltip follows the mouse by itself under Qt, so relayed mouse moves change nothing.
    if (CQtDialog* p = DialogOf(hWnd))
        return p->DefaultProc(nMessage, wParam, lParam);
    return 0;
}

HWND CPlatform::GetDlgItem(HWND hDlg, int nID)
{
    CQtDialog* p = DialogOf(hDlg);
    return p ? ToHwnd(p->Find(nID)) : nullptr;
}

void CPlatform::SetWindowText(HWND hWnd, std::string_view strText)
{
    if (CQtControl* p = ControlOf(hWnd)) {
        if (CQtDialog* pDialog = static_cast<CQtDialog*>(p->m_pWidget->parentWidget()))
            pDialog->SetControlText(*p, strText);
    } else if (CQtDialog* pDialog = DialogOf(hWnd)) {
        pDialog->setWindowTitle(QString::fromUtf8(strText.data(), static_cast<qsizetype>(strText.size())));
    }
}

std::string CPlatform::GetWindowText(HWND hWnd)
{
    if (CQtControl* p = ControlOf(hWnd))
        return p->m_strText;
    if (CQtDialog* pDialog = DialogOf(hWnd))
        return pDialog->windowTitle().toStdString();
    return {};
}

void CPlatform::EnableWindow(HWND hWnd, bool bEnable)
{
    if (CQtControl* p = ControlOf(hWnd)) {
        static_cast<CQtDialog*>(p->m_pWidget->parentWidget())->EnableControl(*p, bEnable);
    } else if (CQtDialog* pDialog = DialogOf(hWnd)) {
        // Disabling a Qt window would grey every control in it; the dialog takes no input
        // instead, as a disabled owner does.
        pDialog->m_bEnabled = bEnable;
    }
}

bool CPlatform::IsWindowEnabled(HWND hWnd)
{
    if (CQtControl* p = ControlOf(hWnd))
        return p->m_pWidget->isEnabled();
    CQtDialog* pDialog = DialogOf(hWnd);
    return pDialog && pDialog->m_bEnabled;
}

bool CPlatform::IsIconic(HWND hWnd)
{
    CQtDialog* p = DialogOf(hWnd);
    return p && p->windowState().testFlag(Qt::WindowMinimized);
}

RECT CPlatform::GetClientRect(HWND hWnd)
{
    const QWidget* pWidget = QtWidgetOf(hWnd);
    return pWidget ? RECT{0, 0, pWidget->width(), pWidget->height()} : RECT{0, 0, 0, 0};
}

int CPlatform::GetSystemMetrics(int nIndex)
{
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? 32 : 0;
}

HMENU CPlatform::GetSystemMenu(HWND hWnd)
{
    // Linux window managers own the window menu; the dialog's context menu stands in for it.
    CQtDialog* p = DialogOf(hWnd);
    if (!p || !(p->m_tmpl.m_dwStyle & ResStyle::WS_SYSMENU))
        return nullptr;
    return reinterpret_cast<HMENU>(static_cast<CQtNode*>(p));
}

bool CPlatform::AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nID, std::string_view strText)
{
    CQtDialog* p = DialogOf(reinterpret_cast<HWND>(hMenu));
    if (!p)
        return false;
    p->AppendMenuItem(nFlags, nID, strText);
    return true;
}

HWND CPlatform::CreateToolTip(HWND hOwner, DWORD /*dwStyle*/)
{
    CQtDialog* p = DialogOf(hOwner);
    return p ? ToHwnd(p->CreateToolTip()) : nullptr;
}

bool CPlatform::AddTool(HWND hToolTip, HWND hTool, std::string_view strText)
{
    CQtNode* pTip = FromHwnd(hToolTip);
    CQtControl* pTool = ControlOf(hTool);
    if (!pTip || pTip->m_kind != CQtNode::Kind::ToolTip || !pTool)
        return false;
    pTool->m_pWidget->setToolTip(QString::fromUtf8(strText.data(), static_cast<qsizetype>(strText.size())));
    return true;
}

HDC CPlatform::BeginPaint(HWND hWnd)
{
    CQtDialog* p = DialogOf(hWnd);
    return p ? p->BeginPaint() : nullptr;
}

void CPlatform::EndPaint(HWND hWnd, HDC /*hDC*/)
{
    if (CQtDialog* p = DialogOf(hWnd))
        p->EndPaint();
}

bool CPlatform::DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    CQtDialog* p = DialogOf(reinterpret_cast<HWND>(hDC));
    return p && p->DrawIcon(x, y, hIcon);
}

HICON CPlatform::LoadIcon(int nID)
{
    if (!ResHasIcon(nID))
        return nullptr;
    static std::map<int, CQtIcon> s_icons;
    auto [it, bNew] = s_icons.try_emplace(nID, CQtIcon{nID});
    return reinterpret_cast<HICON>(&it->second);
}

HBITMAP CPlatform::LoadBitmap(int nID)
{
    // Rendered now at the screens' scale, so that showing it costs nothing; another scale is
    // rendered when a screen asks for it.
    const qreal dRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (!ResHasBitmap(nID) || QtCardPixmap(nID, QtArtScale(dRatio)).isNull())
        return nullptr;
    return reinterpret_cast<HBITMAP>(new CQtImage{nID});
}

void CPlatform::DeleteBitmap(HBITMAP hBitmap)
{
    delete reinterpret_cast<CQtImage*>(hBitmap);
}

QWidget* QtWidgetOf(HWND hWnd)
{
    if (CQtControl* p = ControlOf(hWnd))
        return p->m_pWidget;
    return DialogOf(hWnd);
}

int QtTemplateOf(const QWidget* pWindow)
{
    const auto* p = dynamic_cast<const CQtDialog*>(pWindow);
    return p ? p->m_tmpl.m_nID : 0;
}

QWidget* QtControlOf(const QWidget* pDialog, int nID)
{
    const auto* p = dynamic_cast<const CQtDialog*>(pDialog);
    const CQtControl* pControl = p ? p->Find(nID) : nullptr;
    return pControl ? pControl->m_pWidget : nullptr;
}

QWidget* QtControlAt(const QWidget* pDialog, int nIndex)
{
    const auto* p = dynamic_cast<const CQtDialog*>(pDialog);
    if (!p || nIndex < 0 || static_cast<std::size_t>(nIndex) >= p->Controls().size())
        return nullptr;
    return p->Controls()[static_cast<std::size_t>(nIndex)]->m_pWidget;
}
