// The dialog manager for backends whose toolkit has none (headless, Qt): written once here.
//
// CDlgWindow owns what the layer sees of one modal dialog: its controls' state, the focus, the
// keys, the modal run with its disabled owner, the icon slots and default processing. A backend
// derives its dialog from it and adds only what is its own: the widgets, showing the focus and
// a change, running and ending the loop, painting. The Win32 backend has the system's own.
#pragma once

#include "caption.h"
#include "dlgkeys.h"
#include "restable.h"
#include "wndtypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDialog;
class CDlgWindow;

// What the layer's handles point to here: HWND and HMENU of a dialog, HWND of a control or a
// tooltip, and HDC while a dialog paints, are CDlgNode pointers told apart by their kind.
struct CDlgNode {
    enum class Kind { Dialog, Control, ToolTip };
    explicit CDlgNode(Kind kind) : m_kind(kind) {}
    virtual ~CDlgNode() = default;
    CDlgNode(const CDlgNode&) = delete;
    CDlgNode& operator=(const CDlgNode&) = delete;
    Kind m_kind;
};

// One control of a dialog, as the program last set it.
struct CDlgControl : CDlgNode {
    CDlgControl(const CResControl& tmpl, int nIndex, CDlgWindow& dialog);
    // A push button or a check box: what a click, Enter or Space acts on.
    bool IsButton() const;
    // The text as it shows, its mnemonic's marks taken out where the control has them (all but
    // a text with SS_NOPREFIX), and where its underlined letter stands.
    CCaption ShownCaption() const;
    // What a screen reader reads of the control by default: its caption shown, as one line.
    std::string SpokenName() const;

    const CResControl& m_tmpl;
    int m_nIndex;  // place in the template, which is the tab order
    CDlgWindow& m_dialog;
    std::string m_strText;  // "\r\n" line breaks and all
    bool m_bEnabled;
    int m_nCheck = BST_UNCHECKED;  // check boxes only
    HBITMAP m_hImage = nullptr;    // image controls only
    std::string m_strToolTip;
    std::string m_strName;         // for screen readers; an image control's follows its image
    std::string m_strDescription;  // for screen readers, after the name
    bool m_bStatus = false;        // the dialog's status region: its text is news
};

struct CDlgToolTip : CDlgNode {
    explicit CDlgToolTip(CDlgWindow& dialog) : CDlgNode(Kind::ToolTip), m_dialog(dialog) {}
    CDlgWindow& m_dialog;
};

// An item of the dialog's window menu, which the backend shows as it can.
struct CDlgMenuItem {
    UINT m_nFlags;
    UINT_PTR m_nID;
    std::string m_strText;
};

// The images behind HBITMAP and HICON: the resource drawn.
struct CDlgImage {
    int m_nID;
};
struct CDlgIcon {
    int m_nID;
};

// What changed on a control, for the backend to show.
enum class DlgChange { Text, Enabled, Check, Image, ToolTip, Name, Description, Status };

class CDlgWindow : public CDlgNode {
public:
    // Key messages carry their modifiers in lParam as the system's do (Alt held, already down,
    // going up), and Shift in a bit the system leaves unused, as there is no GetKeyState here.
    static constexpr LPARAM KEY_DATA_SHIFT = LPARAM{1} << 25;
    static constexpr LPARAM KEY_DATA_ALT = LPARAM{1} << 29;
    static constexpr LPARAM KEY_DATA_REPEAT = LPARAM{1} << 30;
    static constexpr LPARAM KEY_DATA_UP = LPARAM{1} << 31;

    // The dialog of pDlg from tmpl, owned by pOwner (null for none); its controls in template
    // order, as the template sets them.
    CDlgWindow(CDialog* pDlg, const CResDialog& tmpl, CDlgWindow* pOwner);
    ~CDlgWindow() override;

    // The modal run: the owner disabled, with no focus of its own meanwhile, pDlg's window set,
    // WM_INITDIALOG (nonzero puts the focus on the first enabled tab stop, as Tab would), the
    // loop unless the dialog has ended already, the owner enabled again with its focus back
    // where it was. Returns the result given to End; -1 when the loop ended without it.
    INT_PTR RunModal();
    // Ends the loop with nResult; later input does nothing. Only the first call counts.
    void End(INT_PTR nResult);
    bool HasEnded() const { return m_bEnded; }
    INT_PTR Result() const { return m_nResult; }
    // False while a dialog it owns runs (or the program disabled it): it then takes no input.
    bool IsDialogEnabled() const { return m_bEnabled; }
    void EnableDialog(bool bEnable) { m_bEnabled = bEnable; }

    // Input from the toolkit, in the layer's terms. Each is offered to the dialog first
    // (PreTranslateMessage); once the dialog has ended or while it is disabled, each is taken
    // and does nothing. True when the dialog or its dialog manager took it.
    bool OfferKey(UINT vk, bool bDown, bool bShift, bool bAlt, bool bRepeat = false);
    // pTarget: the dialog or one of its controls; lPoint packed as the system packs it.
    bool OfferMouse(CDlgNode* pTarget, UINT nMessage, LPARAM lPoint = 0, POINT screen = {0, 0},
                    DWORD dwTime = 0);
    // A click of the dialog manager's own (a key, or a toolkit without buttons): the focus
    // moves to control nIndex, a check box toggles, and the dialog gets BN_CLICKED.
    void ClickControl(int nIndex);
    // A click the toolkit's button made itself (the mouse, a screen reader's press), its check
    // box already toggled to nCheck; the focus goes to the control, shown where it was not.
    void ControlClicked(int nIndex, int nCheck);
    // A window-menu command, or SC_CLOSE from the close box; nothing while disabled or ended.
    void SendSysCommand(UINT nID);
    // What the toolkit would cancel the dialog for: IDCANCEL, as Esc sends it.
    void SendCancel();
    // WM_PAINT through the dialog.
    void SendPaint();

    // The dialog manager's keys (IsDialogMessage); true when it took the message.
    bool HandleKey(const MSG& msg);
    // Default processing of the dialog's own messages: WM_SETICON (the two slots),
    // WM_ICONERASEBKGND, WM_SYSCOMMAND (SC_CLOSE sends IDCANCEL), WM_PAINT; 0 for the rest.
    LRESULT DefaultProc(UINT nMessage, WPARAM wParam, LPARAM lParam);

    CDialog* Owner() const { return m_pDlg; }
    const CResDialog& Template() const { return m_tmpl; }
    CDlgControl* Find(int nID) const;  // the first control with that id; null for none
    const std::vector<std::unique_ptr<CDlgControl>>& Controls() const { return m_controls; }
    int GetFocusIndex() const { return m_nFocus; }  // -1 for none
    // The push button that shows the default look now, and so takes Enter: the focused one, or
    // with the focus elsewhere the template's default push button; -1 for none. It changes only
    // with the focus (OnFocus, FocusMovedTo).
    int DefaultLookIndex() const;
    // Where the toolkit put its focus (a mouse click, say); the dialog manager's own moves show
    // through OnFocus.
    void FocusMovedTo(int nIndex);
    // The program moves the focus to control nIndex, as a key would move it.
    void GotoControl(int nIndex);
    const std::string& Caption() const { return m_strCaption; }
    const std::vector<CDlgMenuItem>& MenuItems() const { return m_menu; }
    // True once the menu holds an item that is no separator: a menu of none is not shown.
    bool HasMenuEntries() const;
    HICON GetIcon(bool bBig) const { return bBig ? m_hBigIcon : m_hSmallIcon; }

    // The layer's operations.
    void SetCaption(std::string_view strText);
    void SetText(CDlgControl& control, std::string_view strText);
    void EnableControl(CDlgControl& control, bool bEnable);
    void SetCheck(CDlgControl& control, int nCheck);
    HBITMAP SetImage(CDlgControl& control, HBITMAP hImage);  // the image shown before
    void SetToolTip(CDlgControl& control, std::string_view strText);
    void SetName(CDlgControl& control, std::string_view strName);
    void SetDescription(CDlgControl& control, std::string_view strDescription);
    // The dialog's own description, which screen readers read with it; empty for none.
    void SetDescription(std::string_view strDescription);
    const std::string& Description() const { return m_strDescription; }
    void SetStatus(CDlgControl& control);
    // News for screen readers from control, spoken once wherever the focus is.
    void Announce(CDlgControl& control, std::string_view strText) { OnAnnounce(control, strText); }
    CDlgToolTip* CreateToolTip();
    void AppendMenuItem(UINT nFlags, UINT_PTR nID, std::string_view strText);

    // The backend's part of the platform operations.
    virtual bool IsIconic() const = 0;
    virtual RECT GetClientRect() const = 0;
    // Painting during WM_PAINT; the HDC is this dialog. Null where the backend cannot paint now.
    virtual HDC BeginPaint() = 0;
    virtual void EndPaint() = 0;
    virtual bool DrawIcon(int x, int y, HICON hIcon) = 0;

protected:
    // Runs until QuitLoop.
    virtual void RunLoop() = 0;
    virtual void QuitLoop() = 0;
    // The dialog manager moved the focus to nIndex (-1: none), by key when bByKey.
    virtual void OnFocus(int /*nIndex*/, bool /*bByKey*/) {}
    virtual void OnControlChanged(CDlgControl& /*control*/, DlgChange /*change*/) {}
    virtual void OnCaptionChanged() {}
    virtual void OnDescriptionChanged() {}
    virtual void OnAnnounce(CDlgControl& /*control*/, std::string_view /*strText*/) {}
    // Space holds push button or check box nIndex down until it goes up.
    virtual void OnPushed(int /*nIndex*/, bool /*bPushed*/) {}
    virtual void OnIconChanged() {}
    virtual void OnMenuChanged() {}
    // The Menu key or Shift+F10: shows the window's menu at the focus with its first item
    // selected, so a screen reader says where the player is. False where the backend shows no
    // menu: the key then goes on to the toolkit.
    virtual bool OpenMenuByKey() { return false; }
    // A mouse message the program relayed to the dialog's tooltip.
    virtual void OnRelayed(const MSG& /*msg*/) {}
    virtual LRESULT EraseIconBackground(HDC /*hDC*/) { return 1; }
    virtual void DefaultPaint() {}

    friend class CPlatform;

private:
    std::vector<CDlgKeyControl> KeyControls() const;
    int TemplateDefault() const;  // index of the template's default push button, -1 for none
    void MoveFocus(int nIndex, bool bByKey);
    void Release();
    void SendCommand(UINT nID, HWND hControl = nullptr);

    CDialog* m_pDlg;
    const CResDialog& m_tmpl;
    CDlgWindow* m_pOwner;
    std::vector<std::unique_ptr<CDlgControl>> m_controls;
    std::unique_ptr<CDlgToolTip> m_pToolTip;
    std::vector<CDlgMenuItem> m_menu;
    std::string m_strCaption;
    std::string m_strDescription;
    // The focus stays on a control that gets disabled. The system's leaves no control with the
    // focus then, and the keys reach the window as system keys only: the keyboard is dead but
    // for the mnemonics with Alt. Here Tab, Esc and the rest go on working.
    int m_nFocus = -1;
    int m_nPushed = -1;  // the control Space holds down
    bool m_bEnabled = true;
    bool m_bEnded = false;
    bool m_bInLoop = false;
    INT_PTR m_nResult = -1;
    HICON m_hBigIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
};

HWND ToHwnd(CDlgNode* pNode);
CDlgWindow* DialogOf(HWND hWnd);
CDlgControl* ControlOf(HWND hWnd);

// The backend's dialog for pDlg, or null when it cannot make one now.
std::unique_ptr<CDlgWindow> DlgCreateWindow(CDialog* pDlg, const CResDialog& tmpl,
                                            CDlgWindow* pOwner);
