// The parity table's judge for the web page's runner (parity_runner.py), run under node:
//   parity_judge steps SESSIONS         the sessions' steps, one a line, for the runner to play
//   parity_judge judge SESSIONS SNAPS   judges the snapshots the runner read after each step
// The step lines: "session <title>", then per step "step <kind> ..." (open; key VK SHIFT ALT
// TARGET; keydown VK; keyup VK; click SYMBOL; menu ID; close), and "symbols IDD SYMBOL..." for
// each dialog. The snapshot file holds one "snapshot" block per step, in the same order: lines
// "window ID", "ended 0|1", "focus SYMBOL|-", then per control "control SYMBOL" with "text T",
// "name T", "description T", "role R", "checked 0|1", "enabled 0|1", "states N" (texts with
// "\\n" for a line break and "\\\\" for a backslash), and "end".
#include "paritytable.h"
#include "resource.h"
#include "restable.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Unescape(const std::string& str)
{
    std::string out;
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '\\' && i + 1 < str.size()) {
            ++i;
            out += str[i] == 'n' ? '\n' : str[i];
        } else {
            out += str[i];
        }
    }
    return out;
}

void PrintSymbols(int nTemplate)
{
    const CResDialog* p = ResFindDialog(nTemplate);
    if (!p)
        return;
    std::vector<int> ids;
    for (int i = 0; i < p->m_nControls; ++i)
        ids.push_back(p->m_pControls[i].m_nID);
    std::printf("symbols %d", nTemplate);
    for (const std::string& str : ParitySymbolsOf(ids))
        std::printf(" %s", str.c_str());
    std::printf("\n");
}

int PrintSteps(const std::vector<CParitySession>& sessions)
{
    PrintSymbols(IDD_CORVANTA_DIALOG);
    PrintSymbols(IDD_ABOUTBOX);
    for (const CParitySession& session : sessions) {
        std::printf("session %s\n", session.m_strTitle.c_str());
        for (const CParityStep& step : session.m_steps) {
            switch (step.m_kind) {
            case ParityStepKind::Open:
                std::printf("step open\n");
                break;
            case ParityStepKind::Key:
                std::printf("step key %u %d %d %d\n", step.m_key.m_nVk, step.m_key.m_bShift,
                            step.m_key.m_bAlt, step.m_nTarget);
                break;
            case ParityStepKind::KeyDown:
                std::printf("step keydown %u\n", step.m_key.m_nVk);
                break;
            case ParityStepKind::KeyUp:
                std::printf("step keyup %u\n", step.m_key.m_nVk);
                break;
            case ParityStepKind::Click:
                std::printf("step click %s\n", step.m_control.m_strSymbol.c_str());
                break;
            case ParityStepKind::Press:
                std::printf("step press %s\n", step.m_control.m_strSymbol.c_str());
                break;
            case ParityStepKind::Menu:
                std::printf("step menu %d\n", step.m_nCommand);
                break;
            case ParityStepKind::Close:
                std::printf("step close\n");
                break;
            }
        }
    }
    return 0;
}

// The next snapshot of the file; false at its end.
bool ReadSnapshot(std::istream& in, CParitySnapshot& snap)
{
    snap = CParitySnapshot();
    std::string strLine;
    while (std::getline(in, strLine) && strLine != "snapshot") {
    }
    if (!in)
        return false;
    CParityControlState* pControl = nullptr;
    while (std::getline(in, strLine) && strLine != "end") {
        const std::size_t nSpace = strLine.find(' ');
        const std::string strKey = strLine.substr(0, nSpace);
        const std::string strValue =
            nSpace == std::string::npos ? std::string() : Unescape(strLine.substr(nSpace + 1));
        if (strKey == "window")
            snap.m_nWindow = std::stoi(strValue);
        else if (strKey == "ended")
            snap.m_bEnded = strValue == "1";
        else if (strKey == "focus")
            snap.m_strFocus = strValue == "-" ? std::string() : strValue;
        else if (strKey == "popup")
            snap.m_bPopup = strValue == "1";
        else if (strKey == "control")
            pControl = &snap.m_controls[strValue];
        else if (!pControl)
            continue;
        else if (strKey == "text")
            pControl->m_strText = strValue;
        else if (strKey == "name")
            pControl->m_strName = strValue;
        else if (strKey == "description")
            pControl->m_strDescription = strValue;
        else if (strKey == "role")
            pControl->m_strRole = strValue;
        else if (strKey == "checked")
            pControl->m_bChecked = strValue == "1";
        else if (strKey == "enabled")
            pControl->m_bEnabled = strValue == "1";
        else if (strKey == "states")
            pControl->m_nStates = static_cast<unsigned>(std::stoul(strValue));
    }
    return true;
}

int Judge(const std::vector<CParitySession>& sessions, const char* pszSnapshots)
{
    std::ifstream in(pszSnapshots);
    if (!in) {
        std::fprintf(stderr, "parity_judge: cannot read %s\n", pszSnapshots);
        return 2;
    }
    int nFailed = 0, nSteps = 0;
    for (const CParitySession& session : sessions) {
        CParitySnapshot before, after;
        for (const CParityStep& step : session.m_steps) {
            if (!ReadSnapshot(in, after)) {
                std::printf("line %d: no snapshot after it (%s)\n", step.m_nLine,
                            step.m_strSource.c_str());
                return 1;
            }
            ++nSteps;
            for (const std::string& str : JudgeParityStep(step, before, after)) {
                ++nFailed;
                std::printf("%s: after line %d (%s)\n  %s\n", session.m_strTitle.c_str(),
                            step.m_nLine, step.m_strSource.c_str(), str.c_str());
            }
            before = after;
        }
    }
    std::printf("%zu sessions, %d steps, %d failed checks\n", sessions.size(), nSteps, nFailed);
    return nFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string strMode = argc > 2 ? argv[1] : "";
    if ((strMode != "steps" || argc != 3) && (strMode != "judge" || argc != 4)) {
        std::fprintf(stderr, "usage: parity_judge steps SESSIONS | judge SESSIONS SNAPSHOTS\n");
        return 2;
    }
    std::vector<CParitySession> sessions;
    std::string strError;
    if (!LoadParityTable(argv[2], sessions, strError)) {
        std::fprintf(stderr, "parity_judge: %s\n", strError.c_str());
        return 2;
    }
    return strMode == "steps" ? PrintSteps(sessions) : Judge(sessions, argv[3]);
}
