// Screen-reader objects of the Win32 backend and the check boxes' focus mark.
//
// The system's standard object of a control (CreateStdAccessibleObject) reads a control by its
// window text and class; what it gets wrong here (names of controls without a text, roles,
// the ticked state, descriptions) our object answers, and everything else it is asked goes on to
// the standard object. Dynamic annotation (IAccPropServices) would be shorter, but not every
// system implements it.
#include "winaccess.h"
#include "windpi.h"
#include "wintext.h"

#include "caption.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr UINT_PTR kSubclassID = 0x436F7276;  // our mark among a control's subclasses
// Alerts are objects of their own ids (positive, as ids of a program's own objects must be), a
// new one each, so a screen reader that reads an alert late still reads its own text.
constexpr LONG kFirstAlertID = 1;
constexpr LONG kLastAlertID = 0x7FFF;
constexpr std::size_t kAlertsKept = 32;

// What the program told us of a control (or a dialog).
struct CAccInfo {
    bool m_bNamed = false;
    std::wstring m_wstrName;
    bool m_bDescribed = false;
    std::wstring m_wstrDescription;
    bool m_bStatus = false;
    std::wstring m_wstrShown;  // the status region's text as last told to screen readers
};

std::map<HWND, CAccInfo> s_info;
std::map<LONG, std::pair<HWND, std::wstring>> s_alerts;  // alert id: its window and text
LONG s_nNextAlert = kFirstAlertID;
bool s_bComStarted = false;

std::wstring TextOf(HWND hWnd)
{
    const int nLength = ::GetWindowTextLengthW(hWnd);
    if (nLength <= 0)
        return {};
    std::wstring wstr(static_cast<std::size_t>(nLength) + 1, L'\0');
    wstr.resize(
        static_cast<std::size_t>(std::max(::GetWindowTextW(hWnd, wstr.data(), nLength + 1), 0)));
    return wstr;
}

enum class AccKind { Dialog, PushButton, CheckBox, RadioButton, GroupBox, Text, Image, Other };

AccKind KindOf(HWND hWnd)
{
    wchar_t szClass[32] = {};
    ::GetClassNameW(hWnd, szClass, 32);
    const LONG nStyle = ::GetWindowLongW(hWnd, GWL_STYLE);
    if (::lstrcmpiW(szClass, L"#32770") == 0)
        return AccKind::Dialog;
    if (::lstrcmpiW(szClass, WC_BUTTONW) == 0) {
        switch (nStyle & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return AccKind::PushButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return AccKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return AccKind::RadioButton;
        case BS_GROUPBOX:
            return AccKind::GroupBox;
        default:
            return AccKind::Other;
        }
    }
    if (::lstrcmpiW(szClass, WC_STATICW) == 0) {
        switch (nStyle & SS_TYPEMASK) {
        case SS_ICON:
        case SS_BITMAP:
        case SS_ENHMETAFILE:
            return AccKind::Image;
        default:
            return AccKind::Text;
        }
    }
    return AccKind::Other;
}

const CAccInfo* InfoOf(HWND hWnd)
{
    const auto it = s_info.find(hWnd);
    return it == s_info.end() ? nullptr : &it->second;
}

// The name a screen reader gives hWnd: the one the program set (the layer hands it spoken),
// else its caption spoken; an image's text is a resource number ("\uFFFF" and the id), never a
// name.
std::wstring NameOf(HWND hWnd)
{
    if (const CAccInfo* pInfo = InfoOf(hWnd); pInfo && pInfo->m_bNamed)
        return pInfo->m_wstrName;
    const AccKind kind = KindOf(hWnd);
    if (kind == AccKind::Image)
        return {};
    const std::wstring wstrText = TextOf(hWnd);
    const bool bPrefix =
        kind != AccKind::Text || !(::GetWindowLongW(hWnd, GWL_STYLE) & SS_NOPREFIX);
    return Widen(SpokenCaption(Narrow(wstrText), bPrefix));
}

// The status region among the children of hDlg; null when it has none.
HWND StatusOf(HWND hDlg)
{
    for (const auto& [hWnd, info] : s_info)
        if (info.m_bStatus && ::GetParent(hWnd) == hDlg)
            return hWnd;
    return nullptr;
}

// The description: the one the program set (handed spoken); for a dialog, what its status
// region shows, spoken.
std::wstring DescriptionOf(HWND hWnd)
{
    if (const CAccInfo* pInfo = InfoOf(hWnd); pInfo && pInfo->m_bDescribed)
        return pInfo->m_wstrDescription;
    if (KindOf(hWnd) == AccKind::Dialog)
        if (HWND hStatus = StatusOf(hWnd))
            return Widen(SpokenText(Narrow(TextOf(hStatus))));
    return {};
}

LONG RoleOf(HWND hWnd)
{
    switch (KindOf(hWnd)) {
    case AccKind::Dialog:
        return ROLE_SYSTEM_DIALOG;
    case AccKind::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case AccKind::CheckBox:
        return ROLE_SYSTEM_CHECKBUTTON;
    case AccKind::RadioButton:
        return ROLE_SYSTEM_RADIOBUTTON;
    case AccKind::GroupBox:
        return ROLE_SYSTEM_GROUPING;
    case AccKind::Image:
        return ROLE_SYSTEM_GRAPHIC;
    case AccKind::Text: {
        const CAccInfo* pInfo = InfoOf(hWnd);
        return pInfo && pInfo->m_bStatus ? ROLE_SYSTEM_STATUSBAR : ROLE_SYSTEM_STATICTEXT;
    }
    case AccKind::Other:
        break;
    }
    return ROLE_SYSTEM_CLIENT;
}

// The standard object's states, with those it may not know read from the control itself.
LONG StateOf(HWND hWnd, LONG nStandard)
{
    constexpr LONG kOurs = STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED | STATE_SYSTEM_UNAVAILABLE |
                           STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE |
                           STATE_SYSTEM_PRESSED | STATE_SYSTEM_DEFAULT | STATE_SYSTEM_READONLY;
    LONG nState = nStandard & ~kOurs;
    const AccKind kind = KindOf(hWnd);
    const LONG nStyle = ::GetWindowLongW(hWnd, GWL_STYLE);
    const bool bEnabled = ::IsWindowEnabled(hWnd) != FALSE;
    if (!::IsWindowVisible(hWnd))
        nState |= STATE_SYSTEM_INVISIBLE;
    if (!bEnabled)
        nState |= STATE_SYSTEM_UNAVAILABLE;
    if (::GetFocus() == hWnd)
        nState |= STATE_SYSTEM_FOCUSED;
    if (bEnabled && (kind == AccKind::Dialog || (nStyle & WS_TABSTOP)))
        nState |= STATE_SYSTEM_FOCUSABLE;
    if (kind == AccKind::CheckBox || kind == AccKind::RadioButton) {
        const LRESULT nCheck = ::SendMessageW(hWnd, BM_GETCHECK, 0, 0);
        if (nCheck == BST_CHECKED)
            nState |= STATE_SYSTEM_CHECKED;
        else if (nCheck == BST_INDETERMINATE)
            nState |= STATE_SYSTEM_MIXED;
    }
    if (kind == AccKind::PushButton) {
        if (::SendMessageW(hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED)
            nState |= STATE_SYSTEM_PRESSED;
        if ((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            nState |= STATE_SYSTEM_DEFAULT;
    }
    if (kind == AccKind::Text || kind == AccKind::Image)
        nState |= STATE_SYSTEM_READONLY;
    return nState;
}

bool IsSelf(const VARIANT& varChild)
{
    return varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF;
}

HRESULT GiveText(const std::wstring& wstr, BSTR* pbstr)
{
    if (!pbstr)
        return E_INVALIDARG;
    *pbstr = nullptr;
    if (wstr.empty())
        return S_FALSE;
    *pbstr = ::SysAllocStringLen(wstr.data(), static_cast<UINT>(wstr.size()));
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}

// One control's or dialog's object (over the standard one, m_pStandard), or an alert's (with
// no standard object: only its name and role are asked for).
class CAccObject final : public IAccessible {
public:
    CAccObject(HWND hWnd, IAccessible* pStandard, std::wstring wstrAlert, bool bAlert)
        : m_hWnd(hWnd), m_pStandard(pStandard), m_wstrAlert(std::move(wstrAlert)), m_bAlert(bAlert)
    {
    }
    CAccObject(const CAccObject&) = delete;
    CAccObject& operator=(const CAccObject&) = delete;

    // IUnknown. Interfaces of the standard object that ours does not have (IEnumVARIANT for
    // the children, IOleWindow for the window) are its own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *ppv = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return m_pStandard ? m_pStandard->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG nRefs = --m_nRefs;
        if (nRefs == 0)
            delete this;
        return nRefs;
    }

    // IDispatch: late binding goes to the standard object, which has the type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pnCount) override
    {
        if (m_pStandard)
            return m_pStandard->GetTypeInfoCount(pnCount);
        if (pnCount)
            *pnCount = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT nInfo, LCID lcid, ITypeInfo** ppInfo) override
    {
        return m_pStandard ? m_pStandard->GetTypeInfo(nInfo, lcid, ppInfo) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* ppszNames, UINT nNames,
                                            LCID lcid, DISPID* pIDs) override
    {
        return m_pStandard ? m_pStandard->GetIDsOfNames(riid, ppszNames, nNames, lcid, pIDs)
                           : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pParams, VARIANT* pResult, EXCEPINFO* pExcep,
                                     UINT* pnArgErr) override
    {
        return m_pStandard
                   ? m_pStandard->Invoke(id, riid, lcid, wFlags, pParams, pResult, pExcep, pnArgErr)
                   : E_NOTIMPL;
    }

    // IAccessible: ours for the object itself, the standard object's for anything else.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pbstr) override
    {
        if (m_bAlert)
            return GiveText(m_wstrAlert, pbstr);
        if (IsSelf(varChild))
            return GiveText(NameOf(m_hWnd), pbstr);
        return m_pStandard->get_accName(varChild, pbstr);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pbstr) override
    {
        if (m_bAlert)
            return GiveText({}, pbstr);
        if (IsSelf(varChild))
            return GiveText(DescriptionOf(m_hWnd), pbstr);
        return m_pStandard->get_accDescription(varChild, pbstr);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvar) override
    {
        if (!m_bAlert && !IsSelf(varChild))
            return m_pStandard->get_accRole(varChild, pvar);
        if (!pvar)
            return E_INVALIDARG;
        pvar->vt = VT_I4;
        pvar->lVal = m_bAlert ? ROLE_SYSTEM_ALERT : RoleOf(m_hWnd);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvar) override
    {
        if (!m_bAlert && !IsSelf(varChild))
            return m_pStandard->get_accState(varChild, pvar);
        if (!pvar)
            return E_INVALIDARG;
        LONG nStandard = 0;
        if (VARIANT var{};
            !m_bAlert && SUCCEEDED(m_pStandard->get_accState(varChild, &var)) && var.vt == VT_I4)
            nStandard = var.lVal;
        pvar->vt = VT_I4;
        pvar->lVal = m_bAlert ? STATE_SYSTEM_ALERT_MEDIUM : StateOf(m_hWnd, nStandard);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** pp) override
    {
        return m_bAlert ? Nothing(pp) : m_pStandard->get_accParent(pp);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* pn) override
    {
        if (m_bAlert) {
            if (pn)
                *pn = 0;
            return S_OK;
        }
        return m_pStandard->get_accChildCount(pn);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT var, IDispatch** pp) override
    {
        return m_bAlert ? Nothing(pp) : m_pStandard->get_accChild(var, pp);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT var, BSTR* pbstr) override
    {
        return m_bAlert ? GiveText({}, pbstr) : m_pStandard->get_accValue(var, pbstr);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT var, BSTR* pbstr) override
    {
        return m_bAlert ? GiveText({}, pbstr) : m_pStandard->get_accHelp(var, pbstr);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pbstrFile, VARIANT var, long* pnTopic) override
    {
        return m_bAlert ? E_NOTIMPL : m_pStandard->get_accHelpTopic(pbstrFile, var, pnTopic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT var, BSTR* pbstr) override
    {
        return m_bAlert ? GiveText({}, pbstr) : m_pStandard->get_accKeyboardShortcut(var, pbstr);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvar) override
    {
        return m_bAlert ? Empty(pvar) : m_pStandard->get_accFocus(pvar);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvar) override
    {
        return m_bAlert ? Empty(pvar) : m_pStandard->get_accSelection(pvar);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT var, BSTR* pbstr) override
    {
        return m_bAlert ? GiveText({}, pbstr) : m_pStandard->get_accDefaultAction(var, pbstr);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long nFlags, VARIANT var) override
    {
        return m_bAlert ? E_NOTIMPL : m_pStandard->accSelect(nFlags, var);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* px, long* py, long* pcx, long* pcy,
                                          VARIANT var) override
    {
        return m_bAlert ? E_NOTIMPL : m_pStandard->accLocation(px, py, pcx, pcy, var);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long nDir, VARIANT varStart, VARIANT* pvarEnd) override
    {
        return m_bAlert ? Empty(pvarEnd) : m_pStandard->accNavigate(nDir, varStart, pvarEnd);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* pvar) override
    {
        return m_bAlert ? Empty(pvar) : m_pStandard->accHitTest(x, y, pvar);
    }
    // A button's or a box's default action is its click, as a screen reader or an automation
    // tool invokes it: posted, so that the caller is not held while the click runs (it may open
    // a dialog), and taking the focus to the control as a click does. The standard object does
    // not click under every system.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT var) override
    {
        if (m_bAlert)
            return E_NOTIMPL;
        if (IsSelf(var)) {
            const AccKind kind = KindOf(m_hWnd);
            if (kind == AccKind::PushButton || kind == AccKind::CheckBox ||
                kind == AccKind::RadioButton)
                return ::PostMessageW(m_hWnd, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
        }
        return m_pStandard->accDoDefaultAction(var);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT var, BSTR bstr) override
    {
        return m_bAlert ? E_NOTIMPL : m_pStandard->put_accValue(var, bstr);
    }

private:
    ~CAccObject()
    {
        if (m_pStandard)
            m_pStandard->Release();
    }
    static HRESULT Nothing(IDispatch** pp)
    {
        if (pp)
            *pp = nullptr;
        return S_FALSE;
    }
    static HRESULT Empty(VARIANT* pvar)
    {
        if (pvar)
            pvar->vt = VT_EMPTY;
        return S_FALSE;
    }

    ULONG m_nRefs = 1;
    HWND m_hWnd;
    IAccessible* m_pStandard;  // owned; null for an alert
    std::wstring m_wstrAlert;
    bool m_bAlert;
};

// hWnd's answer to WM_GETOBJECT: its client object, or one of the alerts raised through it.
LRESULT Answer(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    const LONG nObject = static_cast<LONG>(static_cast<DWORD>(lParam));
    CAccObject* pObject = nullptr;
    if (nObject == OBJID_CLIENT) {
        IAccessible* pStandard = nullptr;
        if (FAILED(::CreateStdAccessibleObject(hWnd, OBJID_CLIENT, IID_IAccessible,
                                               reinterpret_cast<void**>(&pStandard))) ||
            !pStandard)
            return 0;
        pObject = new CAccObject(hWnd, pStandard, {}, false);
    } else if (const auto it = s_alerts.find(nObject);
               it != s_alerts.end() && it->second.first == hWnd) {
        pObject = new CAccObject(hWnd, nullptr, it->second.second, true);
    } else {
        return 0;
    }
    const LRESULT lResult = ::LresultFromObject(IID_IAccessible, wParam, pObject);
    pObject->Release();
    return lResult > 0 ? lResult : 0;
}

bool HasFocusMark(HWND hWnd)
{
    return s_info.count(hWnd) && KindOf(hWnd) == AccKind::CheckBox &&
           ::GetWindowTextLengthW(hWnd) == 0;
}

// The four sides of the focus mark of check box hBox, in its dialog's client coordinates: a
// dotted frame just outside the box, one logical pixel wide and one away, at the box's DPI.
// The box's own window starts at its square, so the mark lies on the dialog.
void MarkSides(HWND hBox, RECT (&sides)[4], int& nDot)
{
    nDot = std::max(1, ::MulDiv(1, static_cast<int>(DpiOf(hBox)), 96));
    RECT rc{};
    ::GetWindowRect(hBox, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hBox), reinterpret_cast<POINT*>(&rc), 2);
    ::InflateRect(&rc, 2 * nDot, 2 * nDot);
    sides[0] = RECT{rc.left, rc.top, rc.right, rc.top + nDot};
    sides[1] = RECT{rc.left, rc.bottom - nDot, rc.right, rc.bottom};
    sides[2] = RECT{rc.left, rc.top, rc.left + nDot, rc.bottom};
    sides[3] = RECT{rc.right - nDot, rc.top, rc.right, rc.bottom};
}

// The dialog repaints where the mark of hBox would be, which draws it or takes it away.
void InvalidateMark(HWND hBox)
{
    RECT sides[4];
    int nDot = 1;
    MarkSides(hBox, sides, nDot);
    for (const RECT& rc : sides)
        ::InvalidateRect(::GetParent(hBox), &rc, TRUE);
}

void DrawMark(HWND hBox)
{
    RECT sides[4];
    int nDot = 1;
    MarkSides(hBox, sides, nDot);
    HWND hDlg = ::GetParent(hBox);
    HDC hDC = ::GetDC(hDlg);
    if (!hDC)
        return;
    HBRUSH hBrush = ::GetSysColorBrush(COLOR_WINDOWTEXT);
    // Dots of nDot pixels square, one dot apart, as the system's own focus frame is dotted.
    for (const RECT& side : sides) {
        const bool bAcross = side.right - side.left > side.bottom - side.top;
        for (int n = 0;; n += 2 * nDot) {
            RECT dot = bAcross ? RECT{side.left + n, side.top, side.left + n + nDot, side.bottom}
                               : RECT{side.left, side.top + n, side.right, side.top + n + nDot};
            if ((bAcross ? dot.left : dot.top) >= (bAcross ? side.right : side.bottom))
                break;
            // The last dot stops at the side's end, where the repaint that takes it away ends.
            dot.right = std::min(dot.right, side.right);
            dot.bottom = std::min(dot.bottom, side.bottom);
            ::FillRect(hDC, &dot, hBrush);
        }
    }
    ::ReleaseDC(hDlg, hDC);
}

LRESULT CALLBACK ControlProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                             UINT_PTR /*nID*/, DWORD_PTR /*dwData*/)
{
    switch (nMessage) {
    case WM_GETOBJECT:
        if (const LRESULT lResult = Answer(hWnd, wParam, lParam))
            return lResult;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE: {
        const LRESULT lResult = ::DefSubclassProc(hWnd, nMessage, wParam, lParam);
        if (HasFocusMark(hWnd))
            InvalidateMark(hWnd);
        return lResult;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(hWnd, &ControlProc, kSubclassID);
        s_info.erase(hWnd);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(hWnd, nMessage, wParam, lParam);
}

}  // namespace

void CWinAccess::Startup()
{
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    s_bComStarted = SUCCEEDED(hr);
}

void CWinAccess::Shutdown()
{
    s_alerts.clear();
    if (s_bComStarted)
        ::CoUninitialize();
    s_bComStarted = false;
}

void CWinAccess::TakeDialog(HWND hDlg)
{
    if (!hDlg)
        return;
    s_info.try_emplace(hDlg);
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        s_info.try_emplace(hChild);
        ::SetWindowSubclass(hChild, &ControlProc, kSubclassID, 0);
    }
}

LRESULT CWinAccess::OnGetObject(HWND hDlg, WPARAM wParam, LPARAM lParam)
{
    return s_info.count(hDlg) ? Answer(hDlg, wParam, lParam) : 0;
}

void CWinAccess::OnDialogPainted(HWND hDlg)
{
    HWND hFocus = ::GetFocus();
    if (hFocus && ::GetParent(hFocus) == hDlg && HasFocusMark(hFocus) &&
        ::IsWindowVisible(hFocus) &&
        !(::SendMessageW(hFocus, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS))
        DrawMark(hFocus);
}

void CWinAccess::ForgetDialog(HWND hDlg)
{
    s_info.erase(hDlg);
    std::erase_if(s_alerts, [hDlg](const auto& alert) {
        return alert.second.first == hDlg || ::GetParent(alert.second.first) == hDlg;
    });
}

void CWinAccess::SetName(HWND hWnd, std::string_view strName)
{
    const auto it = s_info.find(hWnd);
    if (it == s_info.end())
        return;
    std::wstring wstrName = Widen(strName);
    if (it->second.m_bNamed && it->second.m_wstrName == wstrName)
        return;
    it->second.m_bNamed = true;
    it->second.m_wstrName = std::move(wstrName);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hWnd, OBJID_CLIENT, CHILDID_SELF);
}

void CWinAccess::SetDescription(HWND hWnd, std::string_view strDescription)
{
    const auto it = s_info.find(hWnd);
    if (it == s_info.end())
        return;
    std::wstring wstrDescription = Widen(strDescription);
    if (it->second.m_bDescribed && it->second.m_wstrDescription == wstrDescription)
        return;
    it->second.m_bDescribed = true;
    it->second.m_wstrDescription = std::move(wstrDescription);
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hWnd, OBJID_CLIENT, CHILDID_SELF);
}

void CWinAccess::SetStatus(HWND hWnd)
{
    const auto it = s_info.find(hWnd);
    if (it == s_info.end() || KindOf(hWnd) != AccKind::Text)
        return;
    it->second.m_bStatus = true;
    it->second.m_wstrShown = TextOf(hWnd);
}

void CWinAccess::OnTextSet(HWND hWnd)
{
    const auto it = s_info.find(hWnd);
    if (it == s_info.end() || !it->second.m_bStatus)
        return;
    std::wstring wstrText = TextOf(hWnd);
    if (wstrText == it->second.m_wstrShown)
        return;
    it->second.m_wstrShown = std::move(wstrText);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hWnd, OBJID_CLIENT, CHILDID_SELF);
    // The dialog is described by what its status region shows.
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, ::GetParent(hWnd), OBJID_CLIENT, CHILDID_SELF);
}

void CWinAccess::Announce(HWND hWnd, std::string_view strText)
{
    if (!s_info.count(hWnd) || strText.empty())
        return;
    const LONG nID = s_nNextAlert;
    s_nNextAlert = s_nNextAlert == kLastAlertID ? kFirstAlertID : s_nNextAlert + 1;
    s_alerts[nID] = {hWnd, Widen(strText)};
    // The oldest alerts go: a screen reader reads an alert as soon as it hears of it.
    while (s_alerts.size() > kAlertsKept) {
        auto oldest = s_alerts.upper_bound(nID);
        if (oldest == s_alerts.end())
            oldest = s_alerts.begin();
        s_alerts.erase(oldest);
    }
    ::NotifyWinEvent(EVENT_SYSTEM_ALERT, hWnd, nID, CHILDID_SELF);
}
