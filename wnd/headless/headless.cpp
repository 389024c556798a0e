// The headless backend: in-memory dialogs and controls that tests and tools drive and read.
#include "headless.h"

#include "dlgmgr.h"
#include "platform.h"
#include "wnd.h"

#include <deque>
#include <map>
#include <memory>

namespace {

// Runs modal dialogs without a screen by putting a queued callback in the place of the user.
// DlgCreateWindow records the template id and makes the dialog; when its modal loop starts,
// RunLoop takes the front callback from this queue and hands it the dialog. The callback's actions
// go through the dialog manager's input methods, and the overrides at the end of the class record
// what comes back. Queue and record of openings are shared by all dialogs, so drivers are queued
// in the order the loops will start, and HeadlessClearDrivers empties both between runs.
std::deque<CHeadlessDriver> s_drivers;
std::vector<int> s_opened;

int ImageIdOf(HBITMAP hImage)
{
    return hImage ? reinterpret_cast<const CDlgImage*>(hImage)->m_nID : 0;
}

// A dialog whose loop is the driver queued for it: what the dialog manager does, plus the
// record of what was relayed, painted and where the icon went.
class CHeadlessDialog : public CDlgWindow, public CHeadlessWindow {
public:
    // Dialog units become pixels at 6 by 12 pixels per 4 by 8 units, with half the divisor added
    // so that halves round up: a width of 7 gives (42 + 2) / 4 = 11, a height of 5 gives (60 + 4)
    // / 8 = 8.
    CHeadlessDialog(CDialog* pDlg, const CResDialog& tmpl, CDlgWindow* pOwner)
        : CDlgWindow(pDlg, tmpl, pOwner), m_nClientWidth((tmpl.m_cx * 6 + 2) / 4),
          m_nClientHeight((tmpl.m_cy * 12 + 4) / 8)
    {
    }

    int GetTemplateID() const override { return Template().m_nID; }
    std::string GetCaption() const override { return Caption(); }
    bool IsEnded() const override { return HasEnded(); }
    INT_PTR GetResult() const override { return Result(); }
    bool IsWindowEnabled() const override { return IsDialogEnabled(); }

    bool HasControl(int nID) const override { return Find(nID) != nullptr; }
    // The text as stored, mnemonic marks and line breaks included; GetAccessibleName gives the
    // spoken form.
    std::string GetText(int nID) const override
    {
        const CDlgControl* p = Find(nID);
        return p ? p->m_strText : std::string();
    }
    // The control's own flag only: it can be true while the whole dialog is disabled, which
    // IsWindowEnabled tells.
    bool IsEnabled(int nID) const override
    {
        const CDlgControl* p = Find(nID);
        return p && p->m_bEnabled;
    }
    bool IsChecked(int nID) const override
    {
        const CDlgControl* p = Find(nID);
        return p && p->m_nCheck == BST_CHECKED;
    }
    UINT GetImageID(int nID) const override
    {
        const CDlgControl* p = Find(nID);
        return p ? static_cast<UINT>(ImageIdOf(p->m_hImage)) : 0;
    }
    std::string GetToolTip(int nID) const override
    {
        const CDlgControl* p = Find(nID);
        return p ? p->m_strToolTip : std::string();
    }
    std::string GetAccessibleName(int nID) const override
    {
        const CDlgControl* p = Find(nID);
        return p ? NameOf(*p) : std::string();
    }
    // By position, because controls without an id share -1 and Find would return just the first of
    // them.
    std::string GetTextAt(int nIndex) const override
    {
        const CDlgControl* p = At(nIndex);
        return p ? p->m_strText : std::string();
    }
    std::string GetAccessibleNameAt(int nIndex) const override
    {
        const CDlgControl* p = At(nIndex);
        return p ? NameOf(*p) : std::string();
    }
    std::string GetAccessibleDescription(int nID) const override
    {
        const CDlgControl* p = Find(nID);
        return p ? p->m_strDescription : std::string();
    }
    bool IsAccessibleStatus(int nID) const override
    {
        const CDlgControl* p = Find(nID);
        return p && p->m_bStatus;
    }
    std::string GetDescription() const override { return Description(); }
    std::vector<std::string> GetAnnouncements() const override { return m_announcements; }
    int GetFocusID() const override
    {
        const int nFocus = GetFocusIndex();
        return nFocus >= 0 ? Controls()[static_cast<std::size_t>(nFocus)]->m_tmpl.m_nID : 0;
    }
    std::vector<int> GetControlIDs() const override
    {
        std::vector<int> ids;
        for (const auto& p : Controls())
            ids.push_back(p->m_tmpl.m_nID);
        return ids;
    }
    std::vector<CHeadlessMenuItem> GetSystemMenuItems() const override
    {
        std::vector<CHeadlessMenuItem> items;
        for (const CDlgMenuItem& item : MenuItems())
            items.push_back({item.m_nFlags, item.m_nID, item.m_strText});
        return items;
    }
    std::vector<int> GetMenuOpenings() const override { return m_menuOpenings; }
    int GetIconID(bool bBig) const override
    {
        HICON h = GetIcon(bBig);
        return h ? reinterpret_cast<const CDlgIcon*>(h)->m_nID : 0;
    }
    int GetRelayedCount(UINT nMessage) const override
    {
        auto it = m_relayed.find(nMessage);
        return it == m_relayed.end() ? 0 : it->second;
    }

    void Click(int nID) override
    {
        CDlgControl* p = Find(nID);
        if (!p || HasEnded())
            return;
        // The move comes before the enabled check, so a disabled control still sees the mouse over
        // it.
        MouseMove(nID);
        // The program may have reacted to the move by disabling the control or ending the dialog,
        // so the state is read only now.
        if (!p->m_bEnabled || !IsDialogEnabled() || HasEnded())
            return;
        // A message the dialog takes stops the click there: if it takes the press, the release is
        // not even offered.
        if (OfferMouse(p, WM_LBUTTONDOWN) || OfferMouse(p, WM_LBUTTONUP))
            return;
        ClickControl(p->m_nIndex);
    }
    void Press(int nID) override
    {
        CDlgControl* p = Find(nID);
        if (!p || !p->m_bEnabled || !p->IsButton() || !IsDialogEnabled() || HasEnded())
            return;
        // ControlClicked expects the box already toggled, unlike ClickControl, so the new state is
        // worked out here: a checked box passes unchecked, any other state passes checked. A push
        // button always passes unchecked.
        const bool bBox = p->m_tmpl.m_kind == CtrlKind::CheckBox;
        ControlClicked(p->m_nIndex,
                       bBox && p->m_nCheck != BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
    }
    void MouseMove(int nID) override
    {
        if (CDlgControl* p = Find(nID); p && !HasEnded())
            OfferMouse(p, WM_MOUSEMOVE);
    }
    void Key(UINT vk, bool bShift, bool bAlt) override
    {
        OfferKey(vk, true, bShift, bAlt);
        // Sent even if the key going down ended the dialog; OfferKey then takes it without effect.
        OfferKey(vk, false, bShift, bAlt);
    }
    void KeyDown(UINT vk, bool bRepeat) override { OfferKey(vk, true, false, false, bRepeat); }
    void KeyUp(UINT vk) override { OfferKey(vk, false, false, false); }
    void SysCommand(UINT nID) override { SendSysCommand(nID); }
    void Close() override { SendSysCommand(SC_CLOSE); }

    // Sets only what IsIconic answers and sends no message; call Paint to see the dialog draw
    // itself minimised.
    void SetIconic(bool bIconic) override { m_bIconic = bIconic; }
    void SetClientSize(int cx, int cy) override
    {
        m_nClientWidth = cx;
        m_nClientHeight = cy;
    }
    std::optional<POINT> Paint() override
    {
        // Cleared first, so an empty result means that this paint drew no icon, not that an
        // earlier one did.
        m_drawnAt.reset();
        if (!HasEnded())
            SendPaint();
        return m_drawnAt;
    }
    int GetIconEraseCount() const override { return m_nIconErase; }

    bool IsIconic() const override { return m_bIconic; }
    RECT GetClientRect() const override { return RECT{0, 0, m_nClientWidth, m_nClientHeight}; }
    // The handle goes through ToHwnd because the layer expects it to point to the CDlgNode part of
    // the dialog.
    HDC BeginPaint() override { return reinterpret_cast<HDC>(ToHwnd(this)); }
    void EndPaint() override {}
    bool DrawIcon(int x, int y, HICON /*hIcon*/) override
    {
        m_drawnAt = POINT{x, y};
        return true;
    }

protected:
    // The driver is the user at the dialog; without one the dialog is cancelled at once.
    void RunLoop() override
    {
        if (s_drivers.empty()) {
            // If the program does not end the dialog on Esc, the loop still returns here and the
            // result stays -1.
            Key(VK_ESCAPE, false, false);
            return;
        }
        // Moved out and popped before it runs: the driver may open another dialog, whose own
        // RunLoop must find the next driver at the front.
        CHeadlessDriver driver = std::move(s_drivers.front());
        s_drivers.pop_front();
        driver(*this);
    }
    // The driver returns by itself; an ended dialog's actions do nothing meanwhile.
    void QuitLoop() override {}
    void OnRelayed(const MSG& msg) override { ++m_relayed[msg.message]; }
    void OnAnnounce(CDlgControl& /*control*/, std::string_view strText) override
    {
        m_announcements.emplace_back(strText);
    }
    bool OpenMenuByKey() override
    {
        // With nothing but separators no opening is recorded, and false lets the key go on.
        if (!HasMenuEntries())
            return false;
        m_menuOpenings.push_back(GetFocusID());
        return true;
    }
    LRESULT EraseIconBackground(HDC /*hDC*/) override
    {
        ++m_nIconErase;
        return 1;
    }

private:
    const CDlgControl* At(int nIndex) const
    {
        return nIndex >= 0 && nIndex < static_cast<int>(Controls().size())
                   ? Controls()[static_cast<std::size_t>(nIndex)].get()
                   : nullptr;
    }
    static std::string NameOf(const CDlgControl& control)
    {
        const CtrlKind kind = control.m_tmpl.m_kind;
        // An image's empty name is returned as it is, so a test can notice that the program gave
        // none; other controls fall back to their caption.
        if (!control.m_strName.empty() || kind == CtrlKind::Bitmap || kind == CtrlKind::Icon)
            return control.m_strName;
        return control.SpokenName();
    }

    std::map<UINT, int> m_relayed;
    std::vector<std::string> m_announcements;
    std::vector<int> m_menuOpenings;
    bool m_bIconic = false;
    int m_nClientWidth;
    int m_nClientHeight;
    std::optional<POINT> m_drawnAt;
    int m_nIconErase = 0;
};

}  // namespace

void HeadlessQueueDriver(CHeadlessDriver driver)
{
    // Only RunLoop takes a driver out, so a dialog that ends before its loop leaves its driver for
    // the next dialog.
    s_drivers.push_back(std::move(driver));
}

void HeadlessClearDrivers()
{
    s_drivers.clear();
    s_opened.clear();
}

const std::vector<int>& HeadlessOpenedDialogs()
{
    // The live list, not a copy: later openings show in it and HeadlessClearDrivers empties it.
    return s_opened;
}

std::unique_ptr<CDlgWindow> DlgCreateWindow(CDialog* pDlg, const CResDialog& tmpl,
                                            CDlgWindow* pOwner)
{
    // Recorded on creation, so a dialog that ends before its loop counts too.
    s_opened.push_back(tmpl.m_nID);
    return std::make_unique<CHeadlessDialog>(pDlg, tmpl, pOwner);
}

bool CPlatform::Startup()
{
    return true;
}

void CPlatform::Shutdown() {}

HBITMAP CPlatform::LoadBitmap(int nID)
{
    // The id is not looked up, so an unknown one gives a handle as well. Each call makes a new
    // object: two loads of one id differ as handles and match only by ImageIdOf.
    return reinterpret_cast<HBITMAP>(new CDlgImage{nID});
}
