// GoogleTest glue for the parity table's runners: the sessions as the rows of a parameterised
// test, named by their line and title, and the checks a step fails reported as test failures.
#pragma once

#include "paritytable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A row as GoogleTest prints it: "line 12: Start and Bet".
inline void PrintTo(const CParitySession& session, std::ostream* pOut)
{
    *pOut << "line " << session.m_nLine << ": " << session.m_strTitle;
}

// The sessions of the file at pszPath. A file that cannot be read gives one session without
// steps, titled with the reason, so that a runner's test of it fails the run (each runner
// asserts that its session has steps).
inline std::vector<CParitySession> ParityTestSessions(const char* pszPath)
{
    std::vector<CParitySession> sessions;
    std::string strError;
    if (!LoadParityTable(pszPath, sessions, strError)) {
        CParitySession broken;
        broken.m_strTitle = "unreadable table: " + strError;
        sessions.assign(1, broken);
    }
    return sessions;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for the sessions ("L12_StartandBet").
inline std::string ParityTestName(const ::testing::TestParamInfo<CParitySession>& info)
{
    return ParitySessionName(info.param);
}

// Judges step against the snapshots before and after it, one test failure per check that fails.
inline void ExpectParityStep(const CParityStep& step, const CParitySnapshot& before,
                             const CParitySnapshot& after)
{
    for (const std::string& strWhy : JudgeParityStep(step, before, after))
        ADD_FAILURE() << ParityStepFailure(step, strWhy);
}
