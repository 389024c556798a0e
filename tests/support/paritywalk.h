// Plays a parity session in the runner's own process, where every dialog runs a modal loop of its
// own: the shared walk through the steps, the snapshots before and after each and their judging.
//
// Standard C++ only, like paritytable.h. A step is performed from inside the loop of the dialog
// it goes to; the steps after one that opens a dialog are played from inside that dialog's loop,
// until it closes. Each step is judged where the dialogs it leaves open run again: inside the
// dialog it opened, back in the one it closed into, or in Finish when it ended the table.
#pragma once

#include "paritytable.h"

#include <cstddef>
#include <string>
#include <vector>

// TDialog is the runner's handle of a running dialog. A runner derives from the walk, calls
// Drive from inside each dialog's loop as it starts running and Finish once the table's loop has
// returned, and supplies what its backend does through the hooks below.
template <class TDialog>
class CParityWalk {
public:
    // The session is not copied: it must outlive the walk.
    explicit CParityWalk(const CParitySession& session) : m_session(session) {}
    virtual ~CParityWalk() = default;
    CParityWalk(const CParityWalk&) = delete;
    CParityWalk& operator=(const CParityWalk&) = delete;

protected:
    // Plays the steps that go to dialog, which must be running and stay alive while this runs:
    // the first call takes the fresh table's snapshot, and every call first judges the step
    // that made it run. Returns when the steps run out, when dialog no longer runs, or when a
    // step left it (its judging then falls to the dialog below, or to Finish).
    void Drive(TDialog& dialog)
    {
        m_stack.push_back(&dialog);
        if (m_nNext == 0) {
            // The fresh table, before any input.
            m_before = Snapshot();
            m_nPending = 0;
            m_nNext = 1;
        }
        JudgePending();
        while (m_nNext < m_session.m_steps.size() && Runs(dialog)) {
            const CParityStep& step = m_session.m_steps[m_nNext];
            m_before = Snapshot();
            m_nPending = m_nNext++;
            Perform(step, dialog);
            if (Left(dialog))
                break;
            JudgePending();
        }
        m_stack.pop_back();
    }

    // Once the table's loop has returned: judges the step that ended it, and reports the steps
    // that were left unplayed.
    void Finish()
    {
        JudgePending();
        if (m_nNext < m_session.m_steps.size())
            Report("steps left when the table ended, from line " +
                   std::to_string(m_session.m_steps[m_nNext].m_nLine));
    }

    // The running dialog with template id nTemplate, the step's target; a failure and the
    // topmost dialog when none has it. Only while Drive runs.
    TDialog& DialogOf(int nTemplate)
    {
        for (TDialog* p : m_stack)
            if (TemplateOf(*p) == nTemplate)
                return *p;
        Report("no open dialog " + ParitySymbolOf(nTemplate));
        return *m_stack.back();
    }

    // The running dialogs, the table first and the one Drive plays last.
    const std::vector<TDialog*>& Running() const { return m_stack; }

    // What the runner reads of its backend now.
    virtual CParitySnapshot Snapshot() const = 0;
    // Performs step (never the Open step) at dialog, the one running.
    virtual void Perform(const CParityStep& step, TDialog& dialog) = 0;
    // True while dialog takes steps.
    virtual bool Runs(const TDialog& dialog) const = 0;
    // True when the step just performed left dialog: it is judged elsewhere.
    virtual bool Left(const TDialog& dialog) const = 0;
    // The template id a running dialog was made from.
    virtual int TemplateOf(const TDialog& dialog) const = 0;
    // Called before a step is judged, for what the backend needs to settle first.
    virtual void BeforeJudging() {}
    // One failure, in words.
    virtual void Report(const std::string& strFailure) = 0;

private:
    void JudgePending()
    {
        if (m_nPending == kNone)
            return;
        BeforeJudging();
        const CParityStep& step = m_session.m_steps[m_nPending];
        m_nPending = kNone;
        for (const std::string& strWhy : JudgeParityStep(step, m_before, Snapshot()))
            Report(ParityStepFailure(step, strWhy));
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const CParitySession& m_session;
    std::vector<TDialog*> m_stack;   // the running dialogs, the table first
    std::size_t m_nNext = 0;         // the next step to perform
    std::size_t m_nPending = kNone;  // the step performed and not judged yet
    CParitySnapshot m_before;        // the snapshot before it
};
