// The table as a window: system menu and About box, icon, painting, keyboard, tooltips, ending.
#include "table_fixture.h"

#include "winapp.h"

namespace {

// The state a player sees, for checking that something left the table as it was.
struct CTableView {
    // Ten entries once filled, the two hands interleaved: the player's place i sits at 2*i and the
    // computer's at 2*i + 1.
    std::vector<UINT> m_images;
    std::vector<bool> m_ticks;
    std::string m_strMessage;
    // Bet's enabled state stands for a deal in play.
    bool m_bPlay;
    int m_nLeft;
    // Compares field by field, so a field added to the struct joins the comparison of itself, but
    // only means something once ViewOf fills it.
    friend bool operator==(const CTableView&, const CTableView&) = default;
};

// Controls are read through the window and the exchanges left from the dialog's own hand. The
// result is a copy, so a view taken before an action can be compared with one taken after it.
CTableView ViewOf(const CHeadlessWindow& w, const CTableProbe& dlg)
{
    // The initialisers follow the declaration order of the fields; the two empty lists are filled
    // by the loop below.
    CTableView v{
        {}, {}, w.GetText(IDC_MESSAGE), w.IsEnabled(IDC_BET), dlg.PlayerHand().GetExchangesLeft()};
    for (int i = 0; i < 5; ++i) {
        v.m_images.push_back(w.GetImageID(kPlayerPlaces[i]));
        v.m_images.push_back(w.GetImageID(kComputerPlaces[i]));
        v.m_ticks.push_back(w.IsChecked(kBoxes[i]));
    }
    return v;
}

TEST_F(CTableTest, SystemMenuGainsTheAboutEntry)
{
    Play([&](CHeadlessWindow& w) {
        const std::vector<CHeadlessMenuItem> items = w.GetSystemMenuItems();
        // The size is asserted before the items are indexed. A failed ASSERT here returns from the
        // lambda only, not from the test body.
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].m_nFlags, MF_SEPARATOR);
        EXPECT_EQ(items[1].m_nFlags, MF_STRING);
        EXPECT_EQ(items[1].m_nID, static_cast<UINT_PTR>(IDM_ABOUTBOX));
        EXPECT_EQ(items[1].m_strText, "Corvanta のﾊﾞｰｼﾞｮﾝ情報(&A)...");
    });
}

TEST_F(CTableTest, NoAboutEntryWithoutItsText)
{
    // Empty and null texts must both leave the menu without the entry and without its separator.
    // The cast is needed because a braced list of "" and a bare nullptr has no single element type
    // to deduce.
    for (const char* pszText : {"", static_cast<const char*>(nullptr)}) {
        // Set before Play, so the replaced text is in force when the dialog opens; TearDown resets
        // the seam for the next test.
        ResSeamSetString(IDS_ABOUTBOX, pszText);
        Play([&](CHeadlessWindow& w) { EXPECT_TRUE(w.GetSystemMenuItems().empty()); });
    }
}

// Windows keeps the low four bits of a system command's id for its own use, so ids that differ
// only there are the same command: 0x0010 to 0x001F open the box, and 0x0020 is the first that
// must not.
TEST_F(CTableTest, SystemCommandsWithTheAboutIdOpenTheAboutBox)
{
    Play([&](CHeadlessWindow& w) {
        // Brings the table to mid-deal with one exchange spent and box 5 ticked, so that a stray
        // reset would show in the count, the message or the tick.
        w.Click(IDC_START);
        w.Click(IDC_EXCHANGE2);
        w.Click(IDC_EXCHANGE4);
        w.Click(IDC_CHANGECARD);
        w.Click(IDC_EXCHANGE5);
        const CTableView before = ViewOf(w, m_dlg);
        for (UINT nID = 0x0010; nID <= 0x0020; ++nID) {
            // Each expected list covers one command alone, so what the step before left behind is
            // cleared first.
            HeadlessClearDrivers();
            w.SysCommand(nID);
            const std::vector<int> want =
                nID < 0x0020 ? std::vector<int>{IDD_ABOUTBOX} : std::vector<int>{};
            EXPECT_EQ(HeadlessOpenedDialogs(), want) << std::hex << nID;
            EXPECT_EQ(ViewOf(w, m_dlg), before) << std::hex << nID;
            EXPECT_FALSE(w.IsEnded());
        }
    });
}

TEST_F(CTableTest, AboutBoxShowsItsTemplateAndDisablesTheTable)
{
    // Filled in by the table's driver before the box opens. The box runs inside SysCommand, while
    // that driver is still active, so the pointer is valid when the box's driver reads it.
    CHeadlessWindow* pTable = nullptr;
    // Expectations inside a driver that never ran would pass unnoticed; the count checked at the
    // end proves that both boxes were driven.
    int nOpened = 0;
    const auto about = [&](CHeadlessWindow& a) {
        ++nOpened;
        EXPECT_EQ(a.GetTemplateID(), IDD_ABOUTBOX);
        EXPECT_EQ(a.GetCaption(), "Corvantaのﾊﾞｰｼﾞｮﾝ情報");
        EXPECT_EQ(a.GetFocusID(), IDOK);
        // Screen readers read the box with both of its lines, which alone they would skip.
        EXPECT_EQ(a.GetDescription(), "Corvanta Version 1.0 ひとりで遊ぶ五枚ドローポーカー");
        EXPECT_FALSE(pTable->IsWindowEnabled());
        // A key that means nothing to the box must leave it open; Enter then presses the focused
        // OK.
        a.Key(VK_F1);
        EXPECT_FALSE(a.IsEnded());
        a.Key(VK_RETURN);
        EXPECT_TRUE(a.IsEnded());
        EXPECT_EQ(a.GetResult(), IDOK);
    };
    Play([&](CHeadlessWindow& w) {
        pTable = &w;
        w.Click(IDC_START);
        const CTableView before = ViewOf(w, m_dlg);
        // The second round shows that the box can be opened again after it has closed. Its driver
        // is queued anew for each opening.
        for (int i = 0; i < 2; ++i) {
            HeadlessQueueDriver(about);
            w.SysCommand(IDM_ABOUTBOX);
            EXPECT_TRUE(w.IsWindowEnabled());
            EXPECT_EQ(ViewOf(w, m_dlg), before);
        }
    });
    EXPECT_EQ(nOpened, 2);
}

TEST_F(CTableTest, WindowIconIsTheApplicationIcon)
{
    // Checked before Play: the icon is held from the dialog's construction, not from the opening
    // of its window.
    ASSERT_NE(m_dlg.Icon(), nullptr);
    Play([&](CHeadlessWindow& w) {
        EXPECT_EQ(w.GetIconID(true), IDR_MAINFRAME);
        EXPECT_EQ(w.GetIconID(false), IDR_MAINFRAME);
    });
}

TEST_F(CTableTest, MissingIconLeavesTheWindowWithoutOne)
{
    // The icon must be hidden before the dialog is constructed. The fixture's m_dlg already holds
    // its icon by now, hence a second dialog, which is run directly because Play runs m_dlg.
    ResSeamHide(IDR_MAINFRAME);
    CTableProbe dlg;
    EXPECT_EQ(dlg.Icon(), nullptr);
    HeadlessQueueDriver([&](CHeadlessWindow& w) {
        EXPECT_EQ(w.GetIconID(true), 0);
        w.SetIconic(true);
        // With no icon, a minimised paint still erases the background once but reports no place
        // drawn.
        EXPECT_FALSE(w.Paint().has_value());
        EXPECT_EQ(w.GetIconEraseCount(), 1);
    });
    dlg.DoModal();
}

// A client size and the top left corner expected for the icon in it.
struct CIconPlace {
    int m_cx, m_cy;
    int m_x, m_y;
};

// Found by GoogleTest through the argument's namespace, so a failure names the sizes instead of
// dumping bytes.
void PrintTo(const CIconPlace& place, std::ostream* pOut)
{
    *pOut << "client " << place.m_cx << " x " << place.m_cy;
}

class CMinimisedPaintTest : public CTableTest, public ::testing::WithParamInterface<CIconPlace> {};

TEST_P(CMinimisedPaintTest, CentresTheIcon)
{
    Play([&](CHeadlessWindow& w) {
        EXPECT_FALSE(w.Paint().has_value());  // not minimised: default painting only
        w.SetIconic(true);
        w.SetClientSize(GetParam().m_cx, GetParam().m_cy);
        const std::optional<POINT> at = w.Paint();
        // Asserted, because reading the place through an empty optional is undefined.
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(at->x, GetParam().m_x);
        EXPECT_EQ(at->y, GetParam().m_y);
        // Paint ran twice but only the minimised one erases for the icon.
        EXPECT_EQ(w.GetIconEraseCount(), 1);
    });
}

// The places fit (size - 32 + 1) / 2 with division toward zero: 100 gives 69 / 2 = 34, 60 gives 29
// / 2 = 14, 30 gives -1 / 2 = 0 and 28 gives -3 / 2 = -1. Width 30 tells this rounding from a
// plain (30 - 32) / 2 = -1.
INSTANTIATE_TEST_SUITE_P(Table, CMinimisedPaintTest,
                         ::testing::Values(CIconPlace{100, 60, 34, 14}, CIconPlace{30, 60, 0, 14},
                                           CIconPlace{28, 60, -1, 14}, CIconPlace{32, 32, 0, 0}));

TEST_F(CTableTest, ToolTipsOnTheFourButtonsAndOnlyMouseMovesRelayed)
{
    Play([&](CHeadlessWindow& w) {
        EXPECT_EQ(w.GetToolTip(IDC_START), "ポーカーを始める");
        EXPECT_EQ(w.GetToolTip(IDC_CHANGECARD), "チェックしたカードを交換する");
        EXPECT_EQ(w.GetToolTip(IDC_BET), "勝負する");
        EXPECT_EQ(w.GetToolTip(IDC_FINISH), "終了する");
        EXPECT_EQ(w.GetToolTip(IDC_EXCHANGE1), "");
        w.MouseMove(IDC_BET);
        w.Click(IDC_START);
        w.Key(VK_TAB);
        // The counts cover the mouse move, the click and the key above together.
        EXPECT_EQ(w.GetRelayedCount(WM_MOUSEMOVE), 2);
        EXPECT_EQ(w.GetRelayedCount(WM_LBUTTONDOWN), 0);
        EXPECT_EQ(w.GetRelayedCount(WM_LBUTTONUP), 0);
        EXPECT_EQ(w.GetRelayedCount(WM_KEYDOWN), 0);
    });
}

TEST_F(CTableTest, KeysOnButtonsAndBoxes)
{
    Play([&](CHeadlessWindow& w) {
        w.Key('S');  // mnemonic of Start
        // Without a deal the keys below would prove nothing, so the driver stops here.
        ASSERT_TRUE(w.IsEnabled(IDC_BET));
        w.Key(VK_TAB);
        w.Key(VK_SPACE);  // ticks the focused box
        EXPECT_TRUE(w.IsChecked(IDC_EXCHANGE1));
        // The last argument holds Alt down, so this is Alt+B, the mnemonic of Bet.
        w.Key('B', false, true);
        EXPECT_FALSE(w.IsEnabled(IDC_BET));
        // Bet turned itself off: the focus went to Start first, so Enter deals anew.
        EXPECT_EQ(w.GetFocusID(), IDC_START);
        const CTableView shown = ViewOf(w, m_dlg);
        w.Key(VK_RETURN);
        EXPECT_FALSE(w.IsEnded());
        EXPECT_EQ(w.GetFocusID(), IDC_START);
        EXPECT_TRUE(w.IsEnabled(IDC_BET));
        EXPECT_EQ(w.GetText(IDC_MESSAGE), kStartText);
        EXPECT_FALSE(w.IsChecked(IDC_EXCHANGE1));
        // The showdown view must be gone: the new deal has other text and Bet enabled again.
        EXPECT_NE(ViewOf(w, m_dlg), shown);
        w.Key(VK_F1);
        EXPECT_FALSE(w.IsEnded());
    });
}

TEST_F(CTableTest, ScreenReaderNamesFollowTheTable)
{
    // Each box is described by the card above it, in the sorted order, after every change.
    const auto expectBoxesDescribeTheHand = [&](CHeadlessWindow& w, const char* pszWhen) {
        // The hand is read afresh at each call, so the descriptions are held to its order at that
        // moment.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.GetAccessibleDescription(kBoxes[i]),
                      SpokenCard(m_dlg.PlayerHand().GetCard(i)))
                << "box " << i + 1 << " " << pszWhen;
    };
    Play([&](CHeadlessWindow& w) {
        EXPECT_TRUE(w.IsAccessibleStatus(IDC_MESSAGE));
        for (int id : kBoxes)
            EXPECT_FALSE(w.IsAccessibleStatus(id));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(w.GetAccessibleName(kBoxes[i]), BoxName(i));
            EXPECT_EQ(w.GetAccessibleDescription(kBoxes[i]), "") << "no card yet";
            EXPECT_EQ(w.GetAccessibleName(kPlayerPlaces[i]), "") << "no card yet";
            EXPECT_EQ(w.GetAccessibleName(kComputerPlaces[i]), "") << "no card yet";
        }
        w.Click(IDC_START);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(w.GetAccessibleName(kPlayerPlaces[i]),
                      SpokenCard(m_dlg.PlayerHand().GetCard(i)));
            EXPECT_EQ(w.GetAccessibleName(kComputerPlaces[i]), kBackName);
        }
        expectBoxesDescribeTheHand(w, "after Start");
        // Three of the five exchanges, so the deal is still on and the computer's cards stay
        // hidden until Bet; a fifth would bring the showdown by itself.
        for (int n = 0; n < 3; ++n) {
            w.Click(IDC_EXCHANGE1);
            w.Click(IDC_EXCHANGE4);
            w.Click(IDC_CHANGECARD);
            expectBoxesDescribeTheHand(w, "after an exchange");
            for (int id : kComputerPlaces)
                EXPECT_EQ(w.GetAccessibleName(id), kBackName) << "until the showdown";
        }
        w.Click(IDC_BET);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(w.GetAccessibleName(kPlayerPlaces[i]),
                      SpokenCard(m_dlg.PlayerHand().GetCard(i)));
            EXPECT_EQ(w.GetAccessibleName(kComputerPlaces[i]),
                      SpokenCard(m_dlg.ComputerHand().GetCard(i)));
            // A box is named by its position, so its name outlasts every change; only its
            // description follows the card.
            EXPECT_EQ(w.GetAccessibleName(kBoxes[i]), BoxName(i));
        }
        expectBoxesDescribeTheHand(w, "after the showdown");
    });
}

// A way to end the table and the value DoModal must then return.
struct CEnding {
    const char* m_pszName;
    std::function<void(CHeadlessWindow&)> m_end;
    INT_PTR m_nResult;
};

void PrintTo(const CEnding& ending, std::ostream* pOut)
{
    *pOut << ending.m_pszName;
}

class CEndingTest : public CTableTest, public ::testing::WithParamInterface<CEnding> {};

TEST_P(CEndingTest, EndsTheDialogWithItsResult)
{
    bool bEnded = false;
    const INT_PTR nResult = Play([&](CHeadlessWindow& w) {
        w.Click(IDC_START);
        GetParam().m_end(w);
        // Read inside the driver, right after the action, to show that the action itself ended the
        // dialog.
        bEnded = w.IsEnded();
    });
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(nResult, GetParam().m_nResult);
}

// Finish returns 0, however it is pressed; Esc, the close box and Alt+F4 return IDCANCEL, and
// Enter away from a button returns IDOK.
INSTANTIATE_TEST_SUITE_P(
    Table, CEndingTest,
    ::testing::Values(CEnding{"Finish", [](CHeadlessWindow& w) { w.Click(IDC_FINISH); }, 0},
                      CEnding{"Escape", [](CHeadlessWindow& w) { w.Key(VK_ESCAPE); }, IDCANCEL},
                      CEnding{"CloseBox", [](CHeadlessWindow& w) { w.Close(); }, IDCANCEL},
                      CEnding{"AltF4", [](CHeadlessWindow& w) { w.Key(VK_F4, false, true); },
                              IDCANCEL},
                      CEnding{"EnterOnBox",
                              [](CHeadlessWindow& w) {
                                  // The click leaves the focus on a box, so Enter takes the
                                  // dialog's default and not a focused button.
                                  w.Click(IDC_EXCHANGE3);
                                  w.Key(VK_RETURN);
                              },
                              IDOK},
                      CEnding{"EnterOnFinish",
                              [](CHeadlessWindow& w) {
                                  // From box 3, five tabs reach Finish, and Enter then presses it:
                                  // the result is 0, not the IDOK of the case above.
                                  w.Click(IDC_EXCHANGE3);
                                  for (int i = 0; i < 5;
                                       ++i)  // boxes 4 and 5, ChangeCard, Bet, Finish
                                      w.Key(VK_TAB);
                                  w.Key(VK_RETURN);
                              },
                              0}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

TEST_F(CTableTest, ImagesAreReleasedWithTheWindow)
{
    Play([&](CHeadlessWindow& w) {
        w.Click(IDC_START);
        EXPECT_EQ(CBitmap::GetLiveCount(), 6);  // five faces and the one shared back
        w.Click(IDC_BET);
        // The showdown gives up the shared back for five more faces: 5 + 5 = 10.
        EXPECT_EQ(CBitmap::GetLiveCount(), 10);
    });
    // The dialog object still exists here, so the images must go when the window ends and not wait
    // for the destructor.
    EXPECT_EQ(CBitmap::GetLiveCount(), 0);
}

}  // namespace
