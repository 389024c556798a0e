// CAboutDlg: the About box; everything it shows comes from its template.
#include "aboutdlg.h"

#include "restable.h"

#include <string>

CAboutDlg::CAboutDlg() : CDialog(IDD) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A screen reader reads the box's loose texts only where they look like sentences of
    // several words, and so would leave out the second line: the box is described by all of
    // its lines, in template order.
    std::string strLines;
    if (const CResDialog* pTemplate = ResFindDialog(IDD)) {
        for (int i = 0; i < pTemplate->m_nControls; ++i) {
            const CResControl& control = pTemplate->m_pControls[i];
            if (control.m_kind != CtrlKind::Text || !*control.m_pszText)
                continue;
            if (!strLines.empty())
                strLines += ' ';
            strLines += control.m_pszText;
        }
    }
    SetAccessibleDescription(strLines);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
