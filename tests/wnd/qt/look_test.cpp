// The table's classic look read back from its pixels: each group box's frame line and title where
// the Windows program draws them, and the default push button's frame where the dialog manager
// gives a button the default look.
#include "tabletest.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The dialog as it is on the screen, read in its own (logical) pixels at whatever scale it is
// drawn: a logical pixel reads as the device pixel under its centre, which a fill of the logical
// pixel covers at any scale.
class CShot {
public:
    explicit CShot(QDialog& dialog)
        : m_image(dialog.grab().toImage().convertToFormat(QImage::Format_RGB32)),
          m_dRatio(m_image.devicePixelRatio()),
          m_nBackground(qGray(dialog.palette().color(QPalette::Window).rgb()))
    {
    }
    int Gray(int x, int y) const
    {
        return qGray(m_image.pixel(static_cast<int>((x + 0.5) * m_dRatio),
                                   static_cast<int>((y + 0.5) * m_dRatio)));
    }
    // A frame line's pixel: darker than the window's background, however faint the style draws
    // its lines.
    bool IsLine(int x, int y) const { return Gray(x, y) < m_nBackground - 12; }
    // Text's ink, or the default frame's: dark as text is.
    bool IsInk(int x, int y) const { return Gray(x, y) < 128; }

private:
    QImage m_image;
    qreal m_dRatio;
    int m_nBackground;
};

bool At96Dpi()
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()) == 96;
}

// The Windows program's group boxes at 96 DPI under Wine, in client pixels: the frame's top line
// (its dark row), where that line stops and starts again around the title, and the box round the
// title's ink (in the template font's stand-in, Ume Mincho, which the Qt program's IPAMincho
// differs from by a pixel here and there).
struct CGroupCase {
    const char* m_pszTitle;
    int m_nLineRow;
    int m_nGapLeft, m_nGapRight;  // the first and last pixel of the break in the line
    QRect m_ink;
};

const CGroupCase kGroupCases[] = {
    {"コンピュータの手札", 13, 15, 124, QRect(QPoint(18, 8), QPoint(122, 19))},
    {"あなたの手札", 244, 15, 88, QRect(QPoint(17, 239), QPoint(86, 250))},
};

void PrintTo(const CGroupCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszTitle;
}

class CQtGroupLookTest : public CQtTableTest, public testing::WithParamInterface<CGroupCase> {};

}  // namespace

TEST_P(CQtGroupLookTest, TitleSitsOnTheFrameLineWhereWindowsDrawsIt)
{
    if (!At96Dpi())
        GTEST_SKIP() << "the Windows program's pixels are those at 96 DPI";
    const CGroupCase& c = GetParam();
    Run([&](QDialog& d) {
        QGroupBox* pGroup = nullptr;
        for (QGroupBox* p : d.findChildren<QGroupBox*>())
            if (p->title() == QString::fromUtf8(c.m_pszTitle))
                pGroup = p;
        ASSERT_NE(pGroup, nullptr);
        const QRect box = pGroup->geometry();
        const CShot shot(d);

        // Down the middle of the box, clear of the title: the first line is the frame's top.
        const int x = box.center().x();
        int nRow = box.top();
        while (nRow < box.center().y() && !shot.IsLine(x, nRow))
            ++nRow;
        EXPECT_NEAR(nRow, c.m_nLineRow, 1) << "frame line";

        // Along that line from each end of the box: it stops at the title and goes on after it.
        int nGapLeft = box.left() + 3;
        while (nGapLeft < x && shot.IsLine(nGapLeft, nRow))
            ++nGapLeft;
        int nGapRight = box.right() - 3;
        while (nGapRight > box.left() && shot.IsLine(nGapRight, nRow))
            --nGapRight;
        EXPECT_NEAR(nGapLeft, c.m_nGapLeft, 1) << "the line's break begins";
        EXPECT_NEAR(nGapRight, c.m_nGapRight, 1) << "the line's break ends";

        // The title's ink, within the break and around the line; at a scale between whole ones
        // the text's outlines fall between the pixels they would fill.
        if (d.devicePixelRatioF() != std::floor(d.devicePixelRatioF()))
            return;
        QRect ink;
        for (int y = box.top() - 2; y < nRow + 12; ++y)
            for (int i = box.left() + 1; i < box.right(); ++i)
                if (shot.IsInk(i, y))
                    ink |= QRect(i, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << "no title";
        EXPECT_NEAR(ink.left(), c.m_ink.left(), 1);
        EXPECT_NEAR(ink.top(), c.m_ink.top(), 1);
        EXPECT_NEAR(ink.right(), c.m_ink.right(), 1);
        EXPECT_NEAR(ink.bottom(), c.m_ink.bottom(), 1);
        EXPECT_LT(ink.top(), nRow);
        EXPECT_GT(ink.bottom(), nRow);
    });
}

INSTANTIATE_TEST_SUITE_P(Boxes, CQtGroupLookTest, testing::ValuesIn(kGroupCases));

namespace {

// A step of play and the push button that shows the default look after it (0: none), as the
// Windows program shows it: the focused push button, and none while the focus is on a box, as
// the table has no default push button of its own.
struct CLookStep {
    const char* m_pszName;
    std::function<void(QDialog&)> m_act;
    int m_nDefaultID;
};

void Click(QDialog& d, int nID)
{
    QTest::mouseClick(QtControlOf(&d, nID), Qt::LeftButton);
}

void Tabs(QDialog& d, int nCount, bool bBack = false)
{
    for (int i = 0; i < nCount; ++i)
        PressKey(d, bBack ? Qt::Key_Backtab : Qt::Key_Tab,
                 bBack ? Qt::ShiftModifier : Qt::NoModifier);
}

const int kPushButtons[] = {IDC_START, IDC_CHANGECARD, IDC_BET, IDC_FINISH};

}  // namespace

// Pixels of each push button's outermost ring that are dark as the default frame is: all of them
// around the button with the default look, none around the others, after each step.
TEST_F(CQtTableTest, DefaultFrameFollowsTheDialogManagersDefaultLook)
{
    const std::vector<CLookStep> kSteps = {
        {"the first focus", [](QDialog&) {}, IDC_START},
        {"a click on Start", [](QDialog& d) { Click(d, IDC_START); }, IDC_START},
        {"a Tab to the first box", [](QDialog& d) { Tabs(d, 1); }, 0},
        {"five Tabs on to ChangeCard", [](QDialog& d) { Tabs(d, 5); }, IDC_CHANGECARD},
        {"a Tab to Bet", [](QDialog& d) { Tabs(d, 1); }, IDC_BET},
        {"two Shift+Tabs back to the fifth box", [](QDialog& d) { Tabs(d, 2, true); }, 0},
        {"a click on the third box", [](QDialog& d) { Click(d, IDC_EXCHANGE3); }, 0},
        {"a click on ChangeCard", [](QDialog& d) { Click(d, IDC_CHANGECARD); }, IDC_CHANGECARD},
        {"a click on Bet, which hands the focus to Start", [](QDialog& d) { Click(d, IDC_BET); },
         IDC_START},
        {"a Shift+Tab from Start round to Finish", [](QDialog& d) { Tabs(d, 1, true); },
         IDC_FINISH},
        {"Alt+S", [](QDialog& d) { PressKey(d, Qt::Key_S, Qt::AltModifier); }, IDC_START},
        {"a Tab to the first box", [](QDialog& d) { Tabs(d, 1); }, 0},
        {"a press on Finish, held",
         [](QDialog& d) { QTest::mousePress(QtControlOf(&d, IDC_FINISH), Qt::LeftButton); },
         IDC_FINISH},
    };
    Run([&](QDialog& d) {
        for (const CLookStep& step : kSteps) {
            step.m_act(d);
            const CShot shot(d);
            for (int nID : kPushButtons) {
                const QRect r = QtControlOf(&d, nID)->geometry();
                int nRing = 0, nDark = 0;
                for (int x = r.left(); x <= r.right(); ++x)
                    for (int y : {r.top(), r.bottom()}) {
                        ++nRing;
                        nDark += shot.IsInk(x, y);
                    }
                for (int y = r.top() + 1; y < r.bottom(); ++y)
                    for (int x : {r.left(), r.right()}) {
                        ++nRing;
                        nDark += shot.IsInk(x, y);
                    }
                EXPECT_EQ(nDark, nID == step.m_nDefaultID ? nRing : 0)
                    << "button " << nID << " after " << step.m_pszName;
            }
        }
        QTest::mouseRelease(QtControlOf(&d, IDC_FINISH), Qt::LeftButton);
    });
}
