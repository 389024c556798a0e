// The About box's version line names the project's version, as the build gives it.
#include "resource.h"
#include "restable.h"

#include <gtest/gtest.h>

#include <string>

TEST(CVersionTest, AboutBoxSaysTheProjectsNameAndVersion)
{
    const CResDialog* pAbout = ResFindDialog(IDD_ABOUTBOX);
    ASSERT_NE(pAbout, nullptr);
    const std::string strWant = std::string(CORVANTA_APP_NAME) + " Version " + CORVANTA_VERSION;
    int nFound = 0;
    for (int i = 0; i < pAbout->m_nControls; ++i)
        nFound += pAbout->m_pControls[i].m_pszText == strWant;
    EXPECT_EQ(nFound, 1) << "no line \"" << strWant << "\" in the About box";
}
