// The parity table on the headless backend: each session plays a fresh table in process, and
// each step's checks are judged on what the dialog manager and the table made of it.
#include "corvantadlg.h"
#include "headless.h"
#include "paritytable.h"
#include "restable.h"
#include "valuequeue.h"
#include "winapp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

void PrintTo(const CParitySession& session, std::ostream* pOut)
{
    *pOut << "line " << session.m_nLine << ": " << session.m_strTitle;
}

#if !defined(_WIN32)
using namespace ResStyle;  // on Windows the style names are the system's macros
#endif

namespace {

std::vector<CParitySession> LoadSessions()
{
    std::vector<CParitySession> sessions;
    std::string strError;
    if (!LoadParityTable(CORVANTA_PARITY_SESSIONS, sessions, strError)) {
        // One session that fails with the reason, so a table that cannot be read fails the run.
        CParitySession broken;
        broken.m_strTitle = "unreadable table: " + strError;
        sessions.assign(1, broken);
    }
    return sessions;
}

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

// A caption as a screen reader says it: '&' marks the mnemonic, "&&" is one '&'.
std::string WithoutMnemonic(const std::string& str)
{
    std::string out;
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '&' && i + 1 < str.size())
            ++i;
        out += str[i];
    }
    return out;
}

// Line breaks as "\n", as every runner reports texts.
std::string Lines(const std::string& str)
{
    std::string out;
    for (std::size_t i = 0; i < str.size(); ++i)
        if (!(str[i] == '\r' && i + 1 < str.size() && str[i + 1] == '\n'))
            out += str[i];
    return out;
}

// A text as screen readers get it: one line, each line break a space, none at the end.
std::string Spoken(const std::string& str)
{
    std::string out;
    for (char ch : Lines(str))
        out += ch == '\n' || ch == '\r' ? ' ' : ch;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// What a screen reader reads of the open dialog, as the layer tells each backend: the name a
// control was given, else its caption; the status region's text as the dialog's description.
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
        // Unnamed controls are read through their template; the program never changes them.
        const std::string strText = nID == -1 ? std::string(tmpl.m_pszText) : w.GetText(nID);
        const bool bStatus = nID != -1 && w.IsAccessibleStatus(nID);
        CParityControlState s;
        s.m_strText = Lines(strText);
        s.m_strName = nID == -1 ? std::string() : w.GetAccessibleName(nID);
        if (s.m_strName.empty() && tmpl.m_kind != CtrlKind::Bitmap && tmpl.m_kind != CtrlKind::Icon)
            s.m_strName =
                Spoken(tmpl.m_kind == CtrlKind::Text ? strText : WithoutMnemonic(strText));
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
            dialog.m_strDescription = Spoken(strText);
        snap.m_controls[symbols[i]] = s;
    }
    snap.m_controls["dialog"] = dialog;
    return snap;
}

// Plays one session: the table's modal run drives the steps, and a dialog a step opens drives
// the steps that follow until it ends. A step's checks are judged where the dialogs it leaves
// open are running: inside the dialog it opened, or back in the one it closed into.
class CHeadlessSession {
public:
    explicit CHeadlessSession(const CParitySession& session) : m_session(session) {}

    void Play()
    {
        HeadlessClearDrivers();
        m_app.m_pMainWnd = &m_dlg;  // as the application does: the table owns the About box
        HeadlessQueueDriver([this](CHeadlessWindow& w) { Drive(w); });
        m_dlg.DoModal();
        // A session whose last step ended the table is judged here, when nothing runs.
        JudgePending();
        EXPECT_EQ(m_nNext, m_session.m_steps.size())
            << "steps left when the table ended, from line "
            << m_session.m_steps[m_nNext < m_session.m_steps.size() ? m_nNext : 0].m_nLine;
    }

private:
    void Drive(CHeadlessWindow& w)
    {
        if (!m_pTable)
            m_pTable = &w;
        m_stack.push_back(&w);
        if (m_nNext == 0) {
            // The fresh table, before any input.
            m_before = Snapshot();
            m_nPending = 0;
            m_nNext = 1;
        }
        JudgePending();
        while (m_nNext < m_session.m_steps.size() && !w.IsEnded()) {
            const CParityStep& step = m_session.m_steps[m_nNext];
            m_before = Snapshot();
            m_nPending = m_nNext++;
            // Any dialog the step opens is played by the steps after it.
            HeadlessQueueDriver([this](CHeadlessWindow& next) { Drive(next); });
            Perform(step, w);
            HeadlessClearDrivers();
            if (w.IsEnded() && &w != m_pTable)
                break;  // judged in the dialog below, once it runs again
            JudgePending();
        }
        m_stack.pop_back();
    }

    void Perform(const CParityStep& step, CHeadlessWindow& w)
    {
        CHeadlessWindow& target = step.m_nTarget ? *WindowOf(step.m_nTarget) : w;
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
    }

    CHeadlessWindow* WindowOf(int nTemplate)
    {
        for (CHeadlessWindow* p : m_stack)
            if (p->GetTemplateID() == nTemplate)
                return p;
        ADD_FAILURE() << "no open dialog " << ParitySymbolOf(nTemplate);
        return m_stack.back();
    }

    static int IdOf(const CParityControl& control)
    {
        if (control.m_nStatic == 0)
            return control.m_nID;
        // A control without an id cannot be clicked through this backend; none of them acts.
        ADD_FAILURE() << control.m_strSymbol << " has no id to click";
        return 0;
    }

    CParitySnapshot Snapshot() const { return SnapshotOf(m_stack, *m_pTable); }

    void JudgePending()
    {
        if (m_nPending == kNone)
            return;
        const CParityStep& step = m_session.m_steps[m_nPending];
        m_nPending = kNone;
        for (const std::string& strFailure : JudgeParityStep(step, m_before, Snapshot()))
            ADD_FAILURE() << "after line " << step.m_nLine << " (" << step.m_strSource << ")\n  "
                          << strFailure;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const CParitySession& m_session;
    CWinApp m_app;
    CCorvantaDlg m_dlg;
    CHeadlessWindow* m_pTable = nullptr;
    std::vector<CHeadlessWindow*> m_stack;
    std::size_t m_nNext = 0;
    std::size_t m_nPending = kNone;
    CParitySnapshot m_before;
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

std::string TestName(const ::testing::TestParamInfo<CParitySession>& info)
{
    std::string strName;
    for (char ch : info.param.m_strTitle)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
            strName += ch;
    return "L" + std::to_string(info.param.m_nLine) + "_" + strName;
}

INSTANTIATE_TEST_SUITE_P(Parity, CParityHeadlessTest, ::testing::ValuesIn(LoadSessions()),
                         TestName);

}  // namespace
