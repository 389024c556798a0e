// The headless backend: in-memory dialogs and controls that tests and tools drive and read.
#pragma once

#include "restable.h"
#include "wndtypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct CHeadlessMenuItem {
    UINT m_nFlags;
    UINT_PTR m_nID;
    std::string m_strText;
};

// One open modal dialog. Actions after the dialog has ended do nothing.
class CHeadlessWindow {
public:
    virtual ~CHeadlessWindow() = default;

    virtual int GetTemplateID() const = 0;
    virtual std::string GetCaption() const = 0;
    virtual bool IsEnded() const = 0;
    virtual INT_PTR GetResult() const = 0;
    // False while a dialog it owns is open.
    virtual bool IsWindowEnabled() const = 0;

    // Control state by id; a missing control reads as empty, disabled, unticked, no image.
    virtual bool HasControl(int nID) const = 0;
    virtual std::string GetText(int nID) const = 0;
    virtual bool IsEnabled(int nID) const = 0;
    virtual bool IsChecked(int nID) const = 0;
    virtual UINT GetImageID(int nID) const = 0;  // resource id shown, 0 for none
    virtual std::string GetToolTip(int nID) const = 0;
    // What a screen reader says: the name the program gave, else the caption as the layer has
    // it spoken (an image has no name until it is given one).
    virtual std::string GetAccessibleName(int nID) const = 0;
    virtual std::string GetAccessibleDescription(int nID) const = 0;  // and says after the name
    virtual bool IsAccessibleStatus(int nID) const = 0;               // the dialog's status region
    virtual std::string GetDescription() const = 0;  // the dialog's own, for screen readers
    // What the dialog announced to screen readers so far, oldest first.
    virtual std::vector<std::string> GetAnnouncements() const = 0;
    virtual int GetFocusID() const = 0;                  // control with the focus, 0 for none
    virtual std::vector<int> GetControlIDs() const = 0;  // template order, -1 for unnamed
    // The text and the name of the control at nIndex in template order, those without an id too.
    virtual std::string GetTextAt(int nIndex) const = 0;
    virtual std::string GetAccessibleNameAt(int nIndex) const = 0;

    virtual std::vector<CHeadlessMenuItem> GetSystemMenuItems() const = 0;  // program's items
    // The window menu as the keys opened it so far: the control with the focus each time (0
    // for none). The menu shows nothing here and closes again at once, nothing chosen.
    virtual std::vector<int> GetMenuOpenings() const = 0;
    virtual int GetIconID(bool bBig) const = 0;  // icon resource id, 0 for none
    // Mouse messages the dialog relayed to its tooltip, by message.
    virtual int GetRelayedCount(UINT nMessage) const = 0;

    // Mouse over, press and release on control nID: a button is clicked, a box toggled.
    virtual void Click(int nID) = 0;
    // Control nID's default action, as a screen reader invokes it: no mouse, a box toggles and a
    // button clicks as the toolkit's own click does.
    virtual void Press(int nID) = 0;
    virtual void MouseMove(int nID) = 0;
    // A key stroke, down then up, with the focus where it is.
    virtual void Key(UINT vk, bool bShift = false, bool bAlt = false) = 0;
    // A key held down (bRepeat: one of the keyboard's repeats while it is held), and let go.
    virtual void KeyDown(UINT vk, bool bRepeat = false) = 0;
    virtual void KeyUp(UINT vk) = 0;
    virtual void SysCommand(UINT nID) = 0;
    // The close box.
    virtual void Close() = 0;

    // Minimised painting: where the icon was drawn by the last Paint, if anywhere.
    virtual void SetIconic(bool bIconic) = 0;
    virtual void SetClientSize(int cx, int cy) = 0;
    virtual std::optional<POINT> Paint() = 0;
    virtual int GetIconEraseCount() const = 0;
};

using CHeadlessDriver = std::function<void(CHeadlessWindow&)>;

// The next modal dialog to open runs this driver, and closes with -1 if the driver leaves it
// open. Dialogs with no driver queued end at once with IDCANCEL, as if Esc were pressed.
void HeadlessQueueDriver(CHeadlessDriver driver);
void HeadlessClearDrivers();
// Template ids of the dialogs opened so far, in order.
const std::vector<int>& HeadlessOpenedDialogs();
