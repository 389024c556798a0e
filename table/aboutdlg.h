// CAboutDlg: the About box with the icon, the program's name and version.
#pragma once

#include "resource.h"
#include "wnd.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

    enum { IDD = IDD_ABOUTBOX };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Describes the box for screen readers by its lines of text.
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
