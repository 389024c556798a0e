// The window layer: windows, dialogs, controls, menus and images, backed by one platform.
#pragma once

#include "cmdtarget.h"
#include "wndstring.h"

#include <memory>
#include <string_view>
#include <vector>

class CDataExchange;
class CMenu;

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// An image from the program's resources. Copies share one image, which is released when the
// last copy (including every control showing it) lets go.
class CBitmap {
public:
    // Loads image resource nID; false and empty when the program has no such image.
    BOOL LoadBitmap(UINT nID);
    HBITMAP GetSafeHandle() const;
    UINT GetResourceID() const;  // 0 when empty

    // Number of images alive in the process: loaded and not yet released.
    static int GetLiveCount();

private:
    class CImage;
    std::shared_ptr<CImage> m_pImage;
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    int GetDlgCtrlID() const { return m_nDlgCtrlID; }

    void SetWindowText(std::string_view strText);
    CString GetWindowText() const;
    // Returns whether the window was disabled before the call.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    // The name screen readers give this control where its text does not say what it is (a box
    // without a caption, an image); an image control is named after its image until then. The
    // texts handed to screen readers here and below go as one line (SpokenText).
    void SetAccessibleName(std::string_view strName);
    // What screen readers add after the name, such as what a check box acts on. Empty for
    // none. On a dialog, what they read with it when it opens, where its texts alone may go
    // unread; a dialog with a status region reads as that region's text instead.
    void SetAccessibleDescription(std::string_view strDescription);
    // Marks a text control as the window's status: screen readers present it as a status
    // region, announce each new text of it, and read it as the window's description.
    void SetAccessibleStatus();
    // Has screen readers speak strText once, wherever the focus is, as news from this window
    // (a notification or an alert, by platform). The text on the screen does not change.
    void Announce(std::string_view strText);

    // The child with control id nID: its attached member object, or a wrapper owned by this
    // window until it is destroyed. Null when there is no such child.
    CWnd* GetDlgItem(int nID);
    // The window menu, or null where the window or the platform has none.
    CMenu* GetSystemMenu(BOOL bRevert);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    BOOL IsIconic() const;
    void GetClientRect(RECT* pRect) const;

    // Sends a message through this object's message map, then default processing.
    LRESULT SendMessage(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);

    virtual LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // Binds this object to an existing child window; false if it is bound already.
    BOOL SubclassWindow(HWND hWnd, int nDlgCtrlID);
    // Forgets the window and whatever the object held for it; called when the window goes.
    virtual void OnWindowGone();

    HWND m_hWnd = nullptr;

protected:
    // The handler of this message in the map chain; false sends it to default processing.
    virtual BOOL OnWndMsg(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Default processing of the message WindowProc is handling.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    friend class CDialog;
    friend class CToolTipCtrl;
    friend void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

private:
    struct CCurrentMsg {
        UINT nMessage;
        WPARAM wParam;
        LPARAM lParam;
    };

    int m_nDlgCtrlID = 0;
    const CCurrentMsg* m_pCurrentMsg = nullptr;
    std::vector<CWnd*> m_attached;                  // member objects bound to children
    std::vector<std::unique_ptr<CWnd>> m_wrappers;  // GetDlgItem wrappers of the others
    std::unique_ptr<CMenu> m_pSystemMenu;
};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds rControl to the dialog's child nIDC the first time it runs; later calls do nothing.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Builds the window from the template, runs OnInitDialog and the modal loop until
    // EndDialog; the window is gone on return. -1 when the window cannot be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    // The child with the keyboard focus, when it is bound to a member object or GetDlgItem gave
    // it before; null otherwise, and when no child has the focus.
    CWnd* GetFocusCtrl();
    // Moves the keyboard focus to pWndCtrl as the dialog manager moves it by key (a push button
    // takes the default look); null or a control of another window does nothing.
    void GotoDlgCtrl(CWnd* pWndCtrl);
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

    UINT GetTemplateID() const { return m_nIDTemplate; }

protected:
    BOOL OnWndMsg(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};

class CStatic : public CWnd {
public:
    // Shows bitmap at its own size (nothing for an empty one) and holds it while shown.
    void SetBitmap(const CBitmap& bitmap);
    UINT GetBitmapID() const { return m_bitmap.GetResourceID(); }
    void OnWindowGone() override;

private:
    CBitmap m_bitmap;
};

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int nCheck);
};

class CToolTipCtrl : public CWnd {
public:
    // Creates the tooltip window, owned by pParentWnd and destroyed with it.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // Shows strText while the mouse rests on pWnd's whole window.
    BOOL AddTool(CWnd* pWnd, std::string_view strText);
    // Passes a mouse message on, so the tip can tell where the mouse is.
    void RelayEvent(MSG* pMsg);
};

class CMenu {
public:
    // Appends a separator (MF_SEPARATOR) or a command item with its text.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, std::string_view strNewItem = {});
    HMENU m_hMenu = nullptr;
};

// Painting of a window for the duration of one WM_PAINT.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon);

private:
    CWnd* m_pWnd;
    HDC m_hDC;
};

#if !defined(_WIN32)
int GetSystemMetrics(int nIndex);
#endif

// Module handle holding resource nID of the given type.
HINSTANCE AfxFindResourceHandle(UINT nID, UINT nType);
constexpr UINT AFX_RT_GROUP_ICON = 14;
