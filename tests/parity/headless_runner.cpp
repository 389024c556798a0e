// The parity table on the headless backend: each session plays a fresh table in process, and
// each step's checks are judged on what the dialog manager and the table made of it.
#include "caption.h"
#include "corvantadlg.h"
#include "headless.h"
#include "paritytest.h"
#include "paritywalk.h"
#include "restable.h"
#include "valuequeue.h"
#include "winapp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#if !defined(_WIN32)
using namespace ResStyle;  // on Windows the style names are the system's macros
#endif

namespace {

std::string RoleOf(const CResControl& tmpl, bool bStatus)
{
    switch (tmpl.m_kind) {
    case CtrlKind::PushButton:
        return "push button";
    case CtrlKind::CheckBox:
        return "check box";
    case CtrlKind::GroupBox:
        return "grouping";
    case CtrlKind::Text:
        return bStatus ? "status" : "label";
    case CtrlKind::Bitmap:
    case CtrlKind::Icon:
        return "graphic";
    }
    return {};
}

// What a screen reader reads of the open dialog, as the layer made it: each control's name (the
// one it was given, else its caption spoken); the status region's as the dialog's description.
CParitySnapshot SnapshotOf(const std::vector<CHeadlessWindow*>& stack, const CHeadlessWindow& table)
{
    CParitySnapshot snap;
    snap.m_bEnded = table.IsEnded();
    if (snap.m_bEnded)
        snap.m_nResult = static_cast<int>(table.GetResult());
    const CHeadlessWindow* pTop = nullptr;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (!(*it)->IsEnded()) {
            pTop = *it;
            break;
        }
    if (!pTop)
        return snap;
    const CHeadlessWindow& w = *pTop;
    snap.m_nWindow = w.GetTemplateID();
    const CResDialog* pTmpl = ResFindDialog(w.GetTemplateID());
    const std::vector<int> ids = w.GetControlIDs();
    const std::vector<std::string> symbols = ParitySymbolsOf(ids);
    const int nFocus = w.GetFocusID();

    CParityControlState dialog;
    dialog.m_strText = w.GetCaption();
    dialog.m_strName = w.GetCaption();
    dialog.m_strRole = "dialog";
    // The dialog's own description, else its status region's text.
    dialog.m_strDescription = w.GetDescription();
    dialog.m_bEnabled = w.IsWindowEnabled();
    dialog.m_nStates = dialog.m_bEnabled ? 0u : unsigned{kParityUnavailable};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const CResControl& tmpl = pTmpl->m_pControls[i];
        const int nID = ids[i];
        const int nIndex = static_cast<int>(i);
        const bool bStatus = nID != -1 && w.IsAccessibleStatus(nID);
        CParityControlState s;
        // Line breaks as "\n", as every runner reports texts and the layer shows them.
        s.m_strText = CaptionOf(w.GetTextAt(nIndex), false).m_strPlain;
        s.m_strName = w.GetAccessibleNameAt(nIndex);
        s.m_strDescription = nID == -1 ? std::string() : w.GetAccessibleDescription(nID);
        s.m_strRole = RoleOf(tmpl, bStatus);
        s.m_bChecked = nID != -1 && w.IsChecked(nID);
        s.m_bEnabled = nID == -1 ? !(tmpl.m_dwStyle & WS_DISABLED) : w.IsEnabled(nID);
        const bool bFocused = nID != -1 && nID == nFocus;
        s.m_nStates = (s.m_bChecked ? unsigned{kParityChecked} : 0u) |
                      (s.m_bEnabled ? 0u : unsigned{kParityUnavailable}) |
                      (bFocused ? unsigned{kParityFocused} : 0u);
        if (bFocused)
            snap.m_strFocus = symbols[i];
        if (bStatus && w.GetDescription().empty())
            dialog.m_strDescription = s.m_strName;
        snap.m_controls[symbols[i]] = s;
    }
    snap.m_controls["dialog"] = dialog;
    return snap;
}

// Plays one session: the table's modal run drives the steps, and a dialog a step opens drives
// the steps that follow until it ends.
class CHeadlessSession : public CParityWalk<CHeadlessWindow> {
public:
    explicit CHeadlessSession(const CParitySession& session) : CParityWalk(session) {}

    void Play()
    {
        HeadlessClearDrivers();
        m_app.m_pMainWnd = &m_dlg;  // as the application does: the table owns the About box
        HeadlessQueueDriver([this](CHeadlessWindow& w) { DriveWindow(w); });
        m_dlg.DoModal();
        // A session whose last step ended the table is judged here, when nothing runs.
        Finish();
    }

private:
    void DriveWindow(CHeadlessWindow& w)
    {
        if (!m_pTable)
            m_pTable = &w;
        Drive(w);
    }

    void Perform(const CParityStep& step, CHeadlessWindow& w) override
    {
        CHeadlessWindow& target = step.m_nTarget ? DialogOf(step.m_nTarget) : w;
        // The menu a key opens shows nothing here and is gone at once: its opening is recorded.
        const std::size_t nMenus = target.GetMenuOpenings().size();
        // Any dialog the step opens is played by the steps after it.
        HeadlessQueueDriver([this](CHeadlessWindow& next) { DriveWindow(next); });
        switch (step.m_kind) {
        case ParityStepKind::Open:
            break;
        case ParityStepKind::Key:
            target.Key(step.m_key.m_nVk, step.m_key.m_bShift, step.m_key.m_bAlt);
            break;
        case ParityStepKind::KeyDown:
            target.KeyDown(step.m_key.m_nVk);
            break;
        case ParityStepKind::KeyUp:
            target.KeyUp(step.m_key.m_nVk);
            break;
        case ParityStepKind::Press:
            target.Press(IdOf(step.m_control));
            break;
        case ParityStepKind::Click:
            target.Click(IdOf(step.m_control));
            break;
        case ParityStepKind::Menu:
            target.SysCommand(static_cast<UINT>(step.m_nCommand));
            break;
        case ParityStepKind::Close:
            target.Close();
            break;
        }
        HeadlessClearDrivers();
        m_bPopup = target.GetMenuOpenings().size() > nMenus;
    }

    bool Runs(const CHeadlessWindow& w) const override { return !w.IsEnded(); }
    // A dialog the table opened and the step closed is judged in the dialog below, once it runs
    // again; the table's own end is judged where it ended.
    bool Left(const CHeadlessWindow& w) const override { return w.IsEnded() && &w != m_pTable; }
    int TemplateOf(const CHeadlessWindow& w) const override { return w.GetTemplateID(); }
    void Report(const std::string& strFailure) override { ADD_FAILURE() << strFailure; }

    static int IdOf(const CParityControl& control)
    {
        if (control.m_nStatic == 0)
            return control.m_nID;
        // A control without an id cannot be clicked through this backend; none of them acts.
        ADD_FAILURE() << control.m_strSymbol << " has no id to click";
        return 0;
    }

    CParitySnapshot Snapshot() const override
    {
        CParitySnapshot snap = SnapshotOf(Running(), *m_pTable);
        snap.m_bPopup = m_bPopup;
        return snap;
    }

    CWinApp m_app;
    CCorvantaDlg m_dlg;
    CHeadlessWindow* m_pTable = nullptr;
    bool m_bPopup = false;  // the last step opened the window's menu
};

class CParityHeadlessTest : public ::testing::TestWithParam<CParitySession> {
protected:
    // The clock stopped, so each session deals the same cards run after run.
    void SetUp() override
    {
        CValueQueue::Install(CValueQueue::Dry::RealGenerator, 1700000000);
        CValueQueue::UseRealGenerator();
    }
    void TearDown() override
    {
        HeadlessClearDrivers();
        CValueQueue::Uninstall();
    }
};

TEST_P(CParityHeadlessTest, Session)
{
    ASSERT_GT(GetParam().m_steps.size(), 0u) << GetParam().m_strTitle;
    CHeadlessSession(GetParam()).Play();
}

INSTANTIATE_TEST_SUITE_P(Parity, CParityHeadlessTest,
                         ::testing::ValuesIn(ParityTestSessions(CORVANTA_PARITY_SESSIONS)),
                         ParityTestName);

}  // namespace
