// CWebDialog: a dialog of the window layer as a <dialog> of the page, built from its template;
// the dialog manager's part comes from CDlgWindow, this adds the DOM, the loop and the images.
#pragma once

#include "dlgmgr.h"
#include "restable.h"

#include <vector>

class CWebDialog : public CDlgWindow {
public:
    // The page's dialog of pDlg from tmpl, over pOwner (may be null).
    CWebDialog(CDialog* pDlg, const CResDialog& tmpl, CDlgWindow* pOwner);
    ~CWebDialog() override;

    int Number() const { return m_nNumber; }

    bool IsIconic() const override { return false; }
    RECT GetClientRect() const override;
    // A page has no painting of its own to offer: the DOM paints the controls.
    HDC BeginPaint() override { return nullptr; }
    void EndPaint() override {}
    bool DrawIcon(int /*x*/, int /*y*/, HICON /*hIcon*/) override { return false; }

protected:
    void RunLoop() override;
    void QuitLoop() override { m_bQuit = true; }
    void OnFocus(int nIndex, bool bByKey) override;
    void OnControlChanged(CDlgControl& control, DlgChange change) override;
    void OnCaptionChanged() override;
    void OnDescriptionChanged() override;
    void OnAnnounce(CDlgControl& control, std::string_view strText) override;
    void OnPushed(int nIndex, bool bPushed) override;
    void OnMenuChanged() override;
    bool OpenMenuByKey() override;

private:
    void Dispatch(const int* pEvent);
    void ShowImage(const CDlgControl& control);
    void ShowAllImages();
    void ShowDefaultLook();

    int m_nNumber;
    int m_nMenuShown = 0;     // menu items the page has been given
    int m_nDefaultLook = -1;  // the push button the page shows with the default look
    bool m_bQuit = false;
};

// Makes image nImage (a bitmap id, or the negated id of an icon) ready at nScale; false when
// there is no such image.
bool WebDefineImage(int nImage, int nScale);
// Makes one more image ready at nScale ahead of need; false when all are.
bool WebWarmNextImage(int nScale);
// Makes the images the program's source names to draw ahead ready at nScale; the first of them
// that it could make, 0 for none.
int WebWarmFirstImages(int nScale);
