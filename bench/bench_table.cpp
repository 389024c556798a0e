// Cost of the table's two busiest handlers on the headless backend.
#include "corvantadlg.h"
#include "headless.h"
#include "winapp.h"

#include <benchmark/benchmark.h>

namespace {

class CBenchDlg : public CCorvantaDlg {
public:
    using CCorvantaDlg::OnChangeCard;
    using CCorvantaDlg::OnStart;

    void TickAll()
    {
        for (CButton* pBox : {&m_exchange1, &m_exchange2, &m_exchange3, &m_exchange4, &m_exchange5})
            pBox->SetCheck(BST_CHECKED);
    }
    int ExchangesLeft() const { return m_playerHand.GetExchangesLeft(); }
};

// Runs body inside the table's modal session.
template <class F>
void InTable(F body)
{
    CWinApp app;
    CBenchDlg dlg;
    app.m_pMainWnd = &dlg;
    HeadlessQueueDriver([&](CHeadlessWindow&) { body(dlg); });
    dlg.DoModal();
}

void BM_OnStart(benchmark::State& state)
{
    InTable([&](CBenchDlg& dlg) {
        for (auto _ : state)
            dlg.OnStart();
    });
}
BENCHMARK(BM_OnStart);

void BM_OnChangeCardFiveTicks(benchmark::State& state)
{
    InTable([&](CBenchDlg& dlg) {
        dlg.OnStart();
        for (auto _ : state) {
            dlg.TickAll();
            dlg.OnChangeCard();
            if (dlg.ExchangesLeft() == 1) {
                // A fresh deal, so the timed press never runs into the showdown.
                state.PauseTiming();
                dlg.OnStart();
                state.ResumeTiming();
            }
        }
    });
}
BENCHMARK(BM_OnChangeCardFiveTicks);

}  // namespace
