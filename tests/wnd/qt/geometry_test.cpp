// Pixel geometry of the two dialogs: the template's dialog units in the template font's base units.
#include "tabletest.h"

#include "aboutdlg.h"
#include "restable.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Computes a * b / c in floating point and rounds halves away from zero, where integer division
// would cut them off: 5 units across at base 6 are 5 * 6 / 4 = 7.5, so 8 pixels and not 7.
int MulDiv(int a, int b, int c)
{
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// Needs the running application's primary screen, so it can be called from a test's body but not
// from a static initialiser.
int LogicalDpi()
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

// The parameter is a dialog template's ID.
class CQtGeometryTest : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(CQtGeometryTest, ControlsStandWhereTheTemplateSays)
{
    const CResDialog* pTemplate = ResFindDialog(GetParam());
    ASSERT_NE(pTemplate, nullptr);
    std::unique_ptr<CDialog> pDlg;
    if (GetParam() == IDD_CORVANTA_DIALOG)
        pDlg = std::make_unique<CTableProbe>();
    else
        pDlg = std::make_unique<CAboutDlg>();
    // The checks run inside the dialog's modal loop, once it is the active window; DriveModal then
    // ends the loop, so the body need not close the dialog.
    DriveModal(*pDlg, [&](QDialog& d) {
        const QFont font = d.font();
        // Points are 1/72 inch: a 9-point font at 96 DPI is 9 * 96 / 72 = 12 pixels. QFont gives
        // -1 here when its size was set in points, so this also requires a size set in pixels.
        EXPECT_EQ(font.pixelSize(), MulDiv(pTemplate->m_nPointSize, LogicalDpi(), 72));
        const QString strFamily = QFontInfo(font).family();
        const QString strFace = QString::fromUtf8(pTemplate->m_pszFont);
        // QFontInfo names the font really in use, not the one asked for, so a machine without the
        // template's font passes with either substitute.
        EXPECT_TRUE(strFamily == strFace || strFamily == QStringLiteral("IPAMincho") ||
                    strFamily == QStringLiteral("IPAPGothic"))
            << strFamily.toStdString();

        // The units are measured from the font in use, so the expected pixels follow a
        // substitute's width. A horizontal dialog unit is a quarter of the base width, a vertical
        // one an eighth of the base height.
        const CDialogUnits units = QtBaseUnits(font);
        const auto x = [&](int n) { return MulDiv(n, units.m_nBaseX, 4); };
        const auto y = [&](int n) { return MulDiv(n, units.m_nBaseY, 8); };
        EXPECT_EQ(d.size(), QSize(x(pTemplate->m_cx), y(pTemplate->m_cy)));
        EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed size";
        for (int i = 0; i < pTemplate->m_nControls; ++i) {
            const CResControl& c = pTemplate->m_pControls[i];
            QRect expected(x(c.m_x), y(c.m_y), x(c.m_cx), y(c.m_cy));
            // Only the size is replaced: an icon still stands at its template position.
            if (c.m_kind == CtrlKind::Icon)
                expected.setSize(QSize(32, 32));  // the icon's own size
            EXPECT_EQ(QtControlAt(&d, i)->geometry(), expected)
                << "control " << i << " id " << c.m_nID;
            EXPECT_EQ(QtControlAt(&d, i)->font(), font) << "control " << i;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Templates, CQtGeometryTest,
                         testing::Values(IDD_CORVANTA_DIALOG, IDD_ABOUTBOX));

TEST(QtBaseUnits, SubstituteFontsHaveTheTemplateFontMetrics)
{
    // At another DPI the font that matches the template has another pixel size, and the fixed 12
    // and 6 below would not apply.
    if (LogicalDpi() != 96)
        GTEST_SKIP() << "the template font's 6 x 12 metrics are those at 96 DPI";
    for (const char* pszFamily : {"IPAMincho", "IPAPGothic"}) {
        QFont font(QString::fromLatin1(pszFamily));
        font.setPixelSize(12);
        ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(pszFamily)) << "font not installed";
        // Both have the template font's 12-pixel character height; IPAMincho's Latin letters
        // are its 6-pixel half-width cells.
        EXPECT_EQ(QtBaseUnits(font).m_nBaseY, 12) << pszFamily;
    }
    // Width is checked for IPAMincho alone; the loop above holds both families to the height only.
    QFont mincho(QStringLiteral("IPAMincho"));
    mincho.setPixelSize(12);
    EXPECT_EQ(QtBaseUnits(mincho).m_nBaseX, 6);
}

TEST_F(CQtTableTest, TableComesWithinTwoPercentOfTheTemplateSize)
{
    if (LogicalDpi() != 96)
        GTEST_SKIP() << "476 x 494 is the size at 96 DPI";
    // Two percent allows about 9 pixels either way: widths 467 to 485 and heights 485 to 503 pass.
    Run([&](QDialog& d) {
        EXPECT_NEAR(d.width(), 476, 476 * 0.02);
        EXPECT_NEAR(d.height(), 494, 494 * 0.02);
        // The image controls take the card's size once they show one.
        QTest::mouseClick(Button(d, IDC_START), Qt::LeftButton);
        // Showing a card changes the size but must not move the corner: (18, 182) in dialog units
        // is 18 * 6 / 4 = 27 and 182 * 12 / 8 = 273, the place the control had before the deal.
        const QRect first = Control(d, IDC_PLAYER_CARD1)->geometry();
        EXPECT_EQ(first.size(), QSize(71, 96));
        EXPECT_EQ(first.topLeft(), QPoint(MulDiv(18, 6, 4), MulDiv(182, 12, 8)));
    });
}

namespace {

// Where a control stands, in pixels.
struct CPlaced {
    // Used only in failure messages; controls are matched by their index, so the order of the rows
    // is what counts.
    int m_nID;
    QRect m_rect;
};

// The two templates at 96 DPI: 6 x 12 base units for the table's font, 7 x 12 for the About
// box's, each position and size rounded as the dialog manager rounds them. Template order.
const CPlaced kTableAt96[] = {
    {IDC_START, {8, 443, 90, 38}},
    {IDC_EXCHANGE1, {56, 381, 30, 15}},
    {IDC_EXCHANGE2, {135, 381, 30, 15}},
    {IDC_EXCHANGE3, {222, 381, 30, 15}},
    {IDC_EXCHANGE4, {311, 381, 30, 15}},
    {IDC_EXCHANGE5, {398, 381, 30, 15}},
    {IDC_CHANGECARD, {128, 443, 90, 38}},
    {IDC_BET, {248, 443, 90, 38}},
    {IDC_FINISH, {368, 443, 90, 38}},
    {-1, {8, 8, 450, 143}},
    {-1, {8, 239, 450, 195}},
    {IDC_MESSAGE, {135, 168, 173, 60}},
    {IDC_PLAYER_CARD1, {27, 273, 23, 21}},
    {IDC_PLAYER_CARD2, {107, 273, 23, 21}},
    {IDC_PLAYER_CARD3, {194, 273, 23, 21}},
    {IDC_PLAYER_CARD4, {281, 273, 23, 21}},
    {IDC_PLAYER_CARD5, {368, 273, 23, 21}},
    {IDC_COMPUTER_CARD1, {26, 35, 23, 21}},
    {IDC_COMPUTER_CARD2, {107, 35, 23, 21}},
    {IDC_COMPUTER_CARD3, {194, 35, 23, 21}},
    {IDC_COMPUTER_CARD4, {281, 35, 23, 21}},
    {IDC_COMPUTER_CARD5, {368, 35, 23, 21}},
};
const CPlaced kAboutAt96[] = {
    {-1, {19, 26, 32, 32}},
    {-1, {70, 15, 208, 12}},
    {-1, {70, 38, 208, 12}},
    {IDOK, {312, 11, 88, 21}},
};

// Compares the controls with the rows index by index, then asks for one index past the end, so
// that a control added to the template without a row here fails the test.
void ExpectPlaced(QDialog& dialog, const CPlaced* pPlaced, std::size_t nCount)
{
    for (std::size_t i = 0; i < nCount; ++i)
        EXPECT_EQ(QtControlAt(&dialog, static_cast<int>(i))->geometry(), pPlaced[i].m_rect)
            << "control " << i << " id " << pPlaced[i].m_nID;
    EXPECT_EQ(QtControlAt(&dialog, static_cast<int>(nCount)), nullptr)
        << "more controls than placed";
}

}  // namespace

TEST_F(CQtTableTest, WindowsInPixelsAt96DpiCentredFrameAndAll)
{
    if (LogicalDpi() != 96)
        GTEST_SKIP() << "the pixels are those at 96 DPI";
    // A work area of another size would centre the windows elsewhere.
    if (QGuiApplication::primaryScreen()->availableGeometry() != QRect(0, 0, 800, 800))
        GTEST_SKIP() << "the places are those on the offscreen platform's 800 x 800 screen";
    Run([&](QDialog& d) {
        // The offscreen platform frames a window with 2 pixels all round.
        EXPECT_EQ(d.geometry(), QRect(162, 153, 476, 494));
        // The frame is what gets centred: (800 - 480) / 2 = 160 and (800 - 498) / 2 = 151. The
        // client area starts 2 pixels further in, at (162, 153).
        EXPECT_EQ(d.frameGeometry(), QRect(160, 151, 480, 498)) << "centred on the work area";
        // No game has been started yet, so the card controls still have their template size of 23
        // x 21.
        ExpectPlaced(d, kTableAt96, std::size(kTableAt96));
        bool bOpened = false;
        // Has to be set up before DoModal, which blocks until the box closes. The callback runs
        // from a timer inside that loop, and the helper presses Esc afterwards if the box is still
        // open, which lets DoModal return.
        WhenDialogOpens(IDD_ABOUTBOX, [&](QDialog& about) {
            bOpened = true;
            EXPECT_EQ(about.geometry(), QRect(194, 358, 411, 83));
            // Centred on the table's frame, with halves rounded down: 160 + (480 - 415) / 2 gives
            // 192 and 151 + (498 - 87) / 2 gives 356.
            EXPECT_EQ(about.frameGeometry(), QRect(192, 356, 415, 87)) << "centred on the table";
            ExpectPlaced(about, kAboutAt96, std::size(kAboutAt96));
        });
        CAboutDlg about;
        about.DoModal();
        EXPECT_TRUE(bOpened);
    });
}
