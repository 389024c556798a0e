// CQtDialog: a dialog of the window layer as a Qt window, built from its template, with the
// dialog manager's keyboard and the message routing of the layer's modal loop.
#pragma once

#include "dlgkeys.h"
#include "qtwnd.h"
#include "restable.h"
#include "wndtypes.h"

#include <QDialog>
#include <QLabel>

#include <memory>
#include <string>
#include <vector>

class CDialog;
class QMenu;
class QPainter;

// What a handle points to: HWND, HMENU and HDC of this backend are CQtNode pointers.
struct CQtNode {
    enum class Kind { Dialog, Control, ToolTip };
    explicit CQtNode(Kind kind) : m_kind(kind) {}
    virtual ~CQtNode() = default;
    CQtNode(const CQtNode&) = delete;
    CQtNode& operator=(const CQtNode&) = delete;
    Kind m_kind;
};

class CQtDialog;

struct CQtControl : CQtNode {
    CQtControl(const CResControl& tmpl, int nIndex)
        : CQtNode(Kind::Control), m_tmpl(tmpl), m_nIndex(nIndex), m_strText(tmpl.m_pszText)
    {
    }
    const CResControl& m_tmpl;
    int m_nIndex;                   // place in the template, which is the tab order
    QWidget* m_pWidget = nullptr;   // a child of the dialog widget, which deletes it
    std::string m_strText;          // as the program set it, "\r\n" line breaks and all
    HBITMAP m_hImage = nullptr;     // image controls: the image shown
};

struct CQtToolTip : CQtNode {
    CQtToolTip() : CQtNode(Kind::ToolTip) {}
};

// An image control: its image at the image's own size from the top-left corner, drawn at the
// scale of the screen it is on; nothing, at the template's size, without an image.
class CQtImageLabel : public QLabel {
public:
    CQtImageLabel(QWidget* pParent, QSize emptySize);
    // nImageID 0 (or an id without an image) shows nothing.
    void SetImage(int nImageID);
    int GetImageID() const { return m_nImageID; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nImageID = 0;
    QSize m_emptySize;
};

class CQtDialog : public QDialog, public CQtNode {
public:
    // The window of pDlg from tmpl; pOwner (may be null) is its owner and Qt parent.
    CQtDialog(CDialog* pDlg, const CResDialog& tmpl, CQtDialog* pOwner);
    ~CQtDialog() override;

    // The modal loop, unless the dialog has ended already. Returns the result given to End,
    // or -1 when the loop ended some other way.
    INT_PTR Run();
    void End(INT_PTR nResult);
    bool IsEnded() const { return m_bEnded; }

    CQtControl* Find(int nID) const;
    CQtControl* FindWidget(const QObject* pObject) const;
    const std::vector<std::unique_ptr<CQtControl>>& Controls() const { return m_controls; }

    // The dialog manager's keys; true when it took the key.
    bool HandleKey(const MSG& msg);
    // Puts the focus on the first enabled tab stop.
    void FocusFirstTabStop();
    void SetControlText(CQtControl& control, std::string_view strText);
    void EnableControl(CQtControl& control, bool bEnable);

    // The dialog's context menu, standing in for the window menu: its items, kept until the
    // menu first opens, which is when its widget is built.
    void AppendMenuItem(UINT nFlags, UINT_PTR nID, std::string_view strText);
    CQtToolTip* CreateToolTip();

    // Default processing of the dialog's own messages.
    LRESULT DefaultProc(UINT nMessage, WPARAM wParam, LPARAM lParam);
    // Painting during WM_PAINT only; null outside it or while a painter is open.
    HDC BeginPaint();
    void EndPaint();
    bool DrawIcon(int x, int y, HICON hIcon);

    const CResDialog& m_tmpl;
    bool m_bEnabled = true;  // false while a dialog it owns runs

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void reject() override;

private:
    QWidget* CreateWidget(CQtControl& control, int& nCheckBoxes);
    QRect ToPixels(int x, int y, int cx, int cy) const;
    std::vector<CDlgKeyControl> KeyControls() const;
    HWND FocusHwnd() const;
    void SetFocusTo(int nIndex, Qt::FocusReason reason);
    void OnClicked(CQtControl& control);
    bool OnKey(const QKeyEvent& event);
    bool OnMouse(CQtNode* pTarget, const QMouseEvent& event);
    void OpenMenu(const QPoint& globalPos);
    void OpenMenuAtFocus();

    CDialog* m_pDlg;
    CDialogUnits m_units{};
    std::vector<std::unique_ptr<CQtControl>> m_controls;
    std::unique_ptr<CQtToolTip> m_pToolTip;
    struct CMenuItem {
        UINT m_nFlags;
        UINT_PTR m_nID;
        QString m_strText;
    };
    std::vector<CMenuItem> m_menuItems;
    QMenu* m_pMenu = nullptr;
    HICON m_hBigIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    // The dialog manager's focus. It stays on a control that gets disabled, as the
    // dialog manager keeps it, while Qt's focus waits on the dialog itself.
    int m_nFocus = -1;
    bool m_bHoldFocus = false;  // Qt moves the focus for its own reasons meanwhile
    bool m_bShift = false;      // modifiers of the key being offered
    bool m_bAlt = false;
    bool m_bEnded = false;
    bool m_bInLoop = false;
    INT_PTR m_nResult = -1;
    QPaintEvent* m_pPaintEvent = nullptr;
    std::unique_ptr<QPainter> m_pPainter;
};

HWND ToHwnd(CQtNode* pNode);
CQtNode* FromHwnd(HWND hWnd);
CQtDialog* DialogOf(HWND hWnd);
CQtControl* ControlOf(HWND hWnd);

// The images behind HBITMAP and HICON handles.
struct CQtImage {
    int m_nID;
};
struct CQtIcon {
    int m_nID;
};
