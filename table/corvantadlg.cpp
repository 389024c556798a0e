// CCorvantaDlg: set-up, window handlers, the game flow and the card display of the table.
#include "corvantadlg.h"

#include "aboutdlg.h"
#include "caption.h"
#include "cardimage.h"
#include "restable.h"
#include "verdict.h"
#include "winapp.h"

#include <string>
#include <string_view>

namespace {
constexpr UINT kToolTipRelay = WM_MOUSEMOVE;
const char kStartMessage[] = "カード交換はあと5回できます。";
const char kCountMessage[] = "カード交換はあと%d回できます。";
const char kBoxName[] = "%d枚目を交換";

}  // namespace

CCorvantaDlg::CCorvantaDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

void CCorvantaDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMPUTER_CARD5, m_computerCard5);
    DDX_Control(pDX, IDC_COMPUTER_CARD4, m_computerCard4);
    DDX_Control(pDX, IDC_COMPUTER_CARD3, m_computerCard3);
    DDX_Control(pDX, IDC_COMPUTER_CARD2, m_computerCard2);
    DDX_Control(pDX, IDC_COMPUTER_CARD1, m_computerCard1);
    DDX_Control(pDX, IDC_PLAYER_CARD5, m_playerCard5);
    DDX_Control(pDX, IDC_PLAYER_CARD4, m_playerCard4);
    DDX_Control(pDX, IDC_PLAYER_CARD3, m_playerCard3);
    DDX_Control(pDX, IDC_PLAYER_CARD2, m_playerCard2);
    DDX_Control(pDX, IDC_PLAYER_CARD1, m_playerCard1);
    DDX_Control(pDX, IDC_BET, m_betButton);
    DDX_Control(pDX, IDC_CHANGECARD, m_changeCardButton);
    DDX_Control(pDX, IDC_MESSAGE, m_message);
    DDX_Control(pDX, IDC_EXCHANGE5, m_exchange5);
    DDX_Control(pDX, IDC_EXCHANGE4, m_exchange4);
    DDX_Control(pDX, IDC_EXCHANGE3, m_exchange3);
    DDX_Control(pDX, IDC_EXCHANGE2, m_exchange2);
    DDX_Control(pDX, IDC_EXCHANGE1, m_exchange1);
}

BEGIN_MESSAGE_MAP(CCorvantaDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_FINISH, OnFinish)
    ON_BN_CLICKED(IDC_CHANGECARD, OnChangeCard)
    ON_BN_CLICKED(IDC_BET, OnBet)
    ON_BN_CLICKED(IDC_START, OnStart)
END_MESSAGE_MAP()

BOOL CCorvantaDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetUpToolTips();
    NameTheBoxes();
    // Each new message is news to a screen reader: the count, the showdown.
    m_message.SetAccessibleStatus();

    // The start-up deal: both hands are dealt, but nothing is shown until Start.
    m_pDeck = g_pDeck;
    m_pDeck->Build();
    m_computerHand.Deal();
    m_playerHand.Deal();
    EnablePlayControls(FALSE);
    return TRUE;
}

void CCorvantaDlg::SetUpToolTips()
{
    m_toolTip.Create(this, 0);
    m_toolTip.AddTool(GetDlgItem(IDC_START), "ポーカーを始める");
    m_toolTip.AddTool(GetDlgItem(IDC_CHANGECARD), "チェックしたカードを交換する");
    m_toolTip.AddTool(GetDlgItem(IDC_BET), "勝負する");
    m_toolTip.AddTool(GetDlgItem(IDC_FINISH), "終了する");
}

void CCorvantaDlg::NameTheBoxes()
{
    // The boxes have no caption: each is named after the card place it stands under.
    CButton* const boxes[5] = {&m_exchange1, &m_exchange2, &m_exchange3, &m_exchange4,
                               &m_exchange5};
    for (int i = 0; i < 5; ++i) {
        CString strName;
        strName.Format(kBoxName, i + 1);
        boxes[i]->SetAccessibleName(strName);
    }
}

BOOL CCorvantaDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == kToolTipRelay)
        m_toolTip.RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

void CCorvantaDlg::WinHelp(DWORD_PTR /*dwData*/, UINT /*nCmd*/) {}

void CCorvantaDlg::OnSysCommand(UINT nID, LPARAM /*lParam*/)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        Default();
    }
}

void CCorvantaDlg::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // Signed division truncating toward zero: a client narrower than the icon gives x <= 0.
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CCorvantaDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CCorvantaDlg::EnablePlayControls(BOOL bEnable)
{
    m_changeCardButton.EnableWindow(bEnable);
    m_betButton.EnableWindow(bEnable);
}

void CCorvantaDlg::OnStart()
{
    EnablePlayControls(TRUE);
    ResetTable();
    m_pDeck->Build();
    m_computerHand.Deal();
    m_playerHand.Deal();
    ShowPlayerHand();
    AnnounceHand(kStartMessage, m_playerHand);
}

void CCorvantaDlg::OnChangeCard()
{
    CButton* const boxes[5] = {&m_exchange1, &m_exchange2, &m_exchange3, &m_exchange4,
                               &m_exchange5};
    bool bReplaced = false;
    for (int i = 0; i < 5; ++i) {
        if (boxes[i]->GetCheck() == BST_CHECKED) {
            m_playerHand.ChangeCard(i);
            boxes[i]->SetCheck(BST_UNCHECKED);
            bReplaced = true;
        }
    }
    if (bReplaced)
        m_playerHand.UseExchange();
    ShowPlayerHand();

    if (m_playerHand.GetExchangesLeft() == 0) {
        OnBet();
        return;
    }
    CString strMessage;
    strMessage.Format(kCountMessage, m_playerHand.GetExchangesLeft());
    m_message.SetWindowText(strMessage);
    // An exchange of nothing changes nothing on the screen, and so is no news either.
    if (bReplaced)
        AnnounceHand(strMessage, m_playerHand);
}

void CCorvantaDlg::OnBet()
{
    // The showdown turns ChangeCard and Bet off. The focus on either goes first to Start, where
    // the next deal begins: a window whose focused control is turned off keeps the focus on no
    // control, and the keyboard would then reach nothing but the Alt shortcuts.
    CWnd* pFocus = GetFocusCtrl();
    if (pFocus == &m_changeCardButton || pFocus == &m_betButton)
        GotoDlgCtrl(GetDlgItem(IDC_START));
    EnablePlayControls(FALSE);
    const int nComputerScore = m_computerHand.Evaluate();
    const int nPlayerScore = m_playerHand.Evaluate();
    const std::string strVerdict = BuildVerdictText(nComputerScore, nPlayerScore);
    m_message.SetWindowText(strVerdict);
    ShowPlayerHand();
    ShowComputerHand();
    AnnounceHand(strVerdict, m_computerHand);
}

void CCorvantaDlg::OnFinish()
{
    EndDialog(0);
}

void CCorvantaDlg::ResetTable()
{
    m_message.SetWindowText(kStartMessage);
    for (CButton* pBox : {&m_exchange1, &m_exchange2, &m_exchange3, &m_exchange4, &m_exchange5})
        pBox->SetCheck(BST_UNCHECKED);
    CBitmap back;
    back.LoadBitmap(IDB_CARD_BACK);
    for (CStatic* pPlace :
         {&m_computerCard1, &m_computerCard2, &m_computerCard3, &m_computerCard4, &m_computerCard5})
        pPlace->SetBitmap(back);
}

void CCorvantaDlg::ShowHand(CHand& hand, CStatic* const (&places)[5])
{
    hand.Sort();
    for (int i = 0; i < 5; ++i) {
        CBitmap face;
        face.LoadBitmap(static_cast<UINT>(ResCardImageID(hand.GetCard(i).number)));
        places[i]->SetBitmap(face);
    }
}

void CCorvantaDlg::ShowPlayerHand()
{
    CStatic* const places[5] = {&m_playerCard1, &m_playerCard2, &m_playerCard3, &m_playerCard4,
                                &m_playerCard5};
    ShowHand(m_playerHand, places);
    // A screen reader tells with each box the card it would throw away, in the sorted order.
    CButton* const boxes[5] = {&m_exchange1, &m_exchange2, &m_exchange3, &m_exchange4,
                               &m_exchange5};
    for (int i = 0; i < 5; ++i)
        boxes[i]->SetAccessibleDescription(
            ResImageName(ResCardImageID(m_playerHand.GetCard(i).number)));
}

void CCorvantaDlg::AnnounceHand(std::string_view strMessage, const CHand& hand)
{
    std::string strNews = SpokenText(strMessage);
    for (int i = 0; i < 5; ++i) {
        // Spaces between the cards: a speech service reads a comma as a word of its own.
        strNews += ' ';
        strNews += ResImageName(ResCardImageID(hand.GetCard(i).number));
    }
    m_message.Announce(strNews);
}

void CCorvantaDlg::ShowComputerHand()
{
    CStatic* const places[5] = {&m_computerCard1, &m_computerCard2, &m_computerCard3,
                                &m_computerCard4, &m_computerCard5};
    ShowHand(m_computerHand, places);
}
