// CWebDialog: the template's controls as DOM elements, the page's events to the dialog manager.
#include "webdialog.h"

#include "webdom.h"
#include "wnd.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

int s_nLastNumber = 0;
std::vector<CWebDialog*> s_open;  // the dialogs on the page, the innermost last

int FlagsOf(const CDlgControl& control)
{
    const std::uint32_t dwStyle = control.m_tmpl.m_dwStyle;
    int nFlags = 0;
    if (control.m_bEnabled)
        nFlags |= kWebEnabled;
    if (dwStyle & ResStyle::WS_VISIBLE)
        nFlags |= kWebVisible;
    if (control.m_tmpl.m_kind == CtrlKind::PushButton && (dwStyle & ResStyle::BS_DEFPUSHBUTTON))
        nFlags |= kWebDefault;
    if (control.m_tmpl.m_kind == CtrlKind::Text && (dwStyle & ResStyle::SS_SUNKEN))
        nFlags |= kWebSunken;
    return nFlags;
}

int ImageOf(const CDlgControl& control)
{
    if (control.m_tmpl.m_kind == CtrlKind::Icon)
        return ResHasIcon(control.m_tmpl.m_nImageID) ? -control.m_tmpl.m_nImageID : 0;
    const auto* pImage = reinterpret_cast<const CDlgImage*>(control.m_hImage);
    return pImage ? pImage->m_nID : 0;
}

// Where the page underlines the mnemonic's letter: a UTF-16 index, -1 for none.
int MnemonicIndex(const CCaption& caption)
{
    return caption.m_nMnemonicUtf16 == std::string::npos
               ? -1
               : static_cast<int>(caption.m_nMnemonicUtf16);
}
}  // namespace

CWebDialog::CWebDialog(CDialog* pDlg, const CResDialog& tmpl, CDlgWindow* pOwner)
    : CDlgWindow(pDlg, tmpl, pOwner), m_nNumber(++s_nLastNumber)
{
    const auto* pWebOwner = dynamic_cast<const CWebDialog*>(pOwner);
    wnd_web_open(m_nNumber, pWebOwner ? pWebOwner->m_nNumber : 0, tmpl.m_nID, tmpl.m_pszCaption,
                 tmpl.m_pszFont, tmpl.m_nPointSize, tmpl.m_cx, tmpl.m_cy);
    s_open.push_back(this);
    for (const auto& p : Controls()) {
        const CResControl& t = p->m_tmpl;
        const CCaption caption = p->ShownCaption();
        wnd_web_add(m_nNumber, p->m_nIndex, static_cast<int>(t.m_kind), t.m_pszText,
                    caption.m_strPlain.c_str(), MnemonicIndex(caption), p->SpokenName().c_str(),
                    t.m_x, t.m_y, t.m_cx, t.m_cy, FlagsOf(*p));
        if (t.m_kind == CtrlKind::Icon)
            ShowImage(*p);
    }
    ShowDefaultLook();
}

CWebDialog::~CWebDialog()
{
    std::erase(s_open, this);
    wnd_web_close(m_nNumber);
}

RECT CWebDialog::GetClientRect() const
{
    int size[2] = {0, 0};
    wnd_web_client(m_nNumber, size);
    return RECT{0, 0, size[0], size[1]};
}

void CWebDialog::RunLoop()
{
    // Once the dialog is up and nothing waits, the images a click will want are drawn ahead,
    // one per turn of the page's event loop, so that the first click costs no more than later ones.
    bool bWarm = true;
    // The images every use shows are there before the first input is taken; after the first
    // frame the empty image places take their size, showing nothing, so that the browser has
    // made their canvases' buffers before the first click fills them.
    int nPrime = 0;
    if (std::any_of(Controls().begin(), Controls().end(),
                    [](const auto& p) { return p->m_tmpl.m_kind == CtrlKind::Bitmap; }))
        nPrime = WebWarmFirstImages(wnd_web_scale());
    int event[kWebEventSize];
    while (!m_bQuit) {
        wnd_web_wait(event, bWarm);
        if (event[kWebEventType] == kWebIdle) {
            if (nPrime)
                wnd_web_prime(m_nNumber, std::exchange(nPrime, 0));
            else
                bWarm = WebWarmNextImage(wnd_web_scale());
            continue;
        }
        Dispatch(event);
    }
}

void CWebDialog::Dispatch(const int* pEvent)
{
    // Every dialog's loop reads the one queue; only the innermost runs, and the page sends
    // input to that one alone (the others are inert while it is open).
    if (pEvent[kWebEventType] == kWebScale) {
        for (CWebDialog* p : s_open)
            p->ShowAllImages();
        return;
    }
    if (pEvent[kWebEventDialog] != m_nNumber)
        return;
    const int nIndex = pEvent[kWebEventIndex];
    const bool bControl = nIndex >= 0 && static_cast<std::size_t>(nIndex) < Controls().size();
    switch (pEvent[kWebEventType]) {
    case kWebKey: {
        const int nBits = pEvent[kWebEventB];
        const bool bTaken =
            OfferKey(static_cast<UINT>(pEvent[kWebEventA]), nBits & kWebKeyDown,
                     nBits & kWebKeyShift, nBits & kWebKeyAlt, nBits & kWebKeyRepeat);
        wnd_web_key_taken(bTaken);
        break;
    }
    case kWebClick:
        if (bControl) {
            ControlClicked(nIndex, pEvent[kWebEventA] ? BST_CHECKED : BST_UNCHECKED);
            // The page's box has ticked itself: it shows the dialog's word, which may be no.
            CDlgControl& control = *Controls()[static_cast<std::size_t>(nIndex)];
            if (control.m_tmpl.m_kind == CtrlKind::CheckBox)
                wnd_web_check(m_nNumber, nIndex, control.m_nCheck == BST_CHECKED);
        }
        break;
    case kWebMouse: {
        CDlgNode* pTarget = bControl ? static_cast<CDlgNode*>(Controls()[nIndex].get()) : this;
        OfferMouse(pTarget, static_cast<UINT>(pEvent[kWebEventA]), pEvent[kWebEventB]);
        break;
    }
    case kWebFocus:
        if (bControl) {
            FocusMovedTo(nIndex);
            ShowDefaultLook();
        }
        break;
    case kWebMenu:
        SendSysCommand(static_cast<UINT>(pEvent[kWebEventA]));
        break;
    case kWebClose:
        SendSysCommand(SC_CLOSE);
        break;
    default:
        break;
    }
}

void CWebDialog::ShowImage(const CDlgControl& control)
{
    const int nImage = ImageOf(control);
    const bool bReady = nImage && WebDefineImage(nImage, wnd_web_scale());
    wnd_web_image(m_nNumber, control.m_nIndex, bReady ? nImage : 0);
}

void CWebDialog::ShowAllImages()
{
    for (const auto& p : Controls())
        if (p->m_tmpl.m_kind == CtrlKind::Bitmap || p->m_tmpl.m_kind == CtrlKind::Icon)
            ShowImage(*p);
}

void CWebDialog::ShowDefaultLook()
{
    const int nLook = DefaultLookIndex();
    if (nLook == m_nDefaultLook)
        return;
    m_nDefaultLook = nLook;
    wnd_web_default(m_nNumber, nLook);
}

void CWebDialog::OnFocus(int nIndex, bool /*bByKey*/)
{
    ShowDefaultLook();
    const bool bEnabled = nIndex >= 0 && Controls()[static_cast<std::size_t>(nIndex)]->m_bEnabled;
    // A disabled control cannot hold the page's focus: it waits on the dialog meanwhile.
    wnd_web_focus(m_nNumber, bEnabled ? nIndex : -1);
}

void CWebDialog::OnControlChanged(CDlgControl& control, DlgChange change)
{
    const int nIndex = control.m_nIndex;
    switch (change) {
    case DlgChange::Text: {
        const CCaption caption = control.ShownCaption();
        wnd_web_text(m_nNumber, nIndex, control.m_strText.c_str(), caption.m_strPlain.c_str(),
                     MnemonicIndex(caption), control.SpokenName().c_str());
        break;
    }
    case DlgChange::Enabled:
        wnd_web_enable(m_nNumber, nIndex, control.m_bEnabled);
        if (nIndex == GetFocusIndex())
            OnFocus(nIndex, false);
        break;
    case DlgChange::Check:
        wnd_web_check(m_nNumber, nIndex, control.m_nCheck == BST_CHECKED);
        break;
    case DlgChange::Image:
        ShowImage(control);
        wnd_web_name(m_nNumber, nIndex, control.m_strName.c_str());
        break;
    case DlgChange::Name:
        wnd_web_name(m_nNumber, nIndex, control.m_strName.c_str());
        break;
    case DlgChange::Description:
        wnd_web_description(m_nNumber, nIndex, control.m_strDescription.c_str());
        break;
    case DlgChange::Status:
        wnd_web_status(m_nNumber, nIndex);
        break;
    case DlgChange::ToolTip:
        wnd_web_tooltip(m_nNumber, nIndex, control.m_strToolTip.c_str());
        break;
    }
}

void CWebDialog::OnCaptionChanged()
{
    wnd_web_caption(m_nNumber, Caption().c_str());
}

void CWebDialog::OnDescriptionChanged()
{
    wnd_web_description(m_nNumber, -1, Description().c_str());
}

void CWebDialog::OnAnnounce(CDlgControl& /*control*/, std::string_view strText)
{
    wnd_web_announce(m_nNumber, std::string(strText).c_str());
}

void CWebDialog::OnPushed(int nIndex, bool bPushed)
{
    wnd_web_pushed(m_nNumber, nIndex, bPushed);
}

void CWebDialog::OnMenuChanged()
{
    // Items are only ever appended; the page gets the new ones.
    const auto& items = MenuItems();
    for (; m_nMenuShown < static_cast<int>(items.size()); ++m_nMenuShown) {
        const CDlgMenuItem& item = items[static_cast<std::size_t>(m_nMenuShown)];
        const CCaption caption = CaptionOf(item.m_strText);
        wnd_web_menu(m_nNumber, (item.m_nFlags & MF_SEPARATOR) != 0, static_cast<int>(item.m_nID),
                     caption.m_strPlain.c_str(), MnemonicIndex(caption), caption.m_chMnemonic,
                     SpokenText(caption.m_strPlain).c_str());
    }
}

bool CWebDialog::OpenMenuByKey()
{
    if (!HasMenuEntries())
        return false;
    wnd_web_open_menu(m_nNumber);
    return true;
}
