// CCorvantaDlg: the table window, where the player is dealt, exchanges cards and shows down.
#pragma once

#include "deck.h"
#include "hand.h"
#include "resource.h"
#include "wnd.h"

#include <string_view>

class CCorvantaDlg : public CDialog {
public:
    // Loads the application icon; creates no window.
    explicit CCorvantaDlg(CWnd* pParent = nullptr);
    ~CCorvantaDlg() override = default;

    enum { IDD = IDD_CORVANTA_DIALOG };

protected:
    CStatic m_computerCard5;
    CStatic m_computerCard4;
    CStatic m_computerCard3;
    CStatic m_computerCard2;
    CStatic m_computerCard1;
    CStatic m_playerCard5;
    CStatic m_playerCard4;
    CStatic m_playerCard3;
    CStatic m_playerCard2;
    CStatic m_playerCard1;
    CButton m_betButton;
    CButton m_changeCardButton;
    CStatic m_message;
    CButton m_exchange5;
    CButton m_exchange4;
    CButton m_exchange3;
    CButton m_exchange2;
    CButton m_exchange1;
    HICON m_hIcon;
    CToolTipCtrl m_toolTip;
    CDeck* m_pDeck = nullptr;  // the shared deck; not owned, set by the start-up deal
    CHand m_computerHand;
    CHand m_playerHand;

    // Help does nothing: there is no help file.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnStart();
    void OnChangeCard();
    void OnBet();
    void OnFinish();

    void SetUpToolTips();
    // Names for screen readers where the template gives the controls no text.
    void NameTheBoxes();
    // Enables or disables ChangeCard and Bet, the two buttons of a deal in progress.
    void EnablePlayControls(BOOL bEnable);
    // Start message, boxes unticked, card backs on the computer's side.
    void ResetTable();
    // Sorts the hand in place and shows its five faces, left to right.
    void ShowPlayerHand();
    void ShowComputerHand();
    // Tells screen readers, wherever the focus is, what a player sees change: strMessage as one
    // line, then the five cards of hand (as shown, sorted) by their names.
    void AnnounceHand(std::string_view strMessage, const CHand& hand);

    DECLARE_MESSAGE_MAP()

private:
    static void ShowHand(CHand& hand, CStatic* const (&places)[5]);
};
