// The table on the Qt backend: a deal by mouse, the keyboard, tooltips and accessible names.
#include "tabletest.h"

#include "platform.h"
#include "qtart.h"
#include "qtwnd.h"

#include <QGroupBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTest>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace {

// Drives the table dialog through clicks and keys sent to its widgets, and reads back messages,
// pixmaps, accessible names and focus. The checks run in lambdas handed to Run, inside the modal
// loop; the value Run returns then tells how the dialog ended, with -1 for one left open. Expected
// faces come from the hands held by m_dlg, so the face checks don't depend on which cards were
// dealt. A failed ASSERT leaves the lambda alone, and a result check after it can still run.
void ExpectFaces(QDialog& dialog, const int (&places)[5], const std::function<Card(int)>& cardAt)
{
    for (int i = 0; i < 5; ++i) {
        auto* pLabel = qobject_cast<QLabel*>(QtControlOf(&dialog, places[i]));
        EXPECT_EQ(AccessibleName(pLabel), SpokenName(cardAt(i))) << "place " << i + 1;
        EXPECT_FALSE(pLabel->pixmap().isNull()) << "place " << i + 1;
    }
}

// Fusion's frame image over frame, stretched as Fusion paints it.
class CFusionFrame : public QWidget {
public:
    CFusionFrame(const QRect& frame, const QPixmap& image, QWidget* pParent)
        : QWidget(pParent), m_frame(frame), m_image(image)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Smoothed where it is scaled, as Fusion draws it above 1x.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        qDrawBorderPixmap(&painter, m_frame, QMargins(6, 6, 6, 6), m_image);
    }

private:
    QRect m_frame;
    QPixmap m_image;
};

}  // namespace

TEST_F(CQtTableTest, DealPlayedWithTheMouse)
{
    const INT_PTR nResult = Run([&](QDialog& d) {
        EXPECT_TRUE(Message(d).isEmpty());
        for (int nID : kPlayerPlaces)
            EXPECT_TRUE(Label(d, nID)->pixmap().isNull());
        EXPECT_FALSE(Button(d, IDC_CHANGECARD)->isEnabled());

        QTest::mouseClick(Button(d, IDC_START), Qt::LeftButton);
        EXPECT_EQ(Message(d), kStartMessage);
        EXPECT_TRUE(Button(d, IDC_CHANGECARD)->isEnabled());
        EXPECT_TRUE(Button(d, IDC_BET)->isEnabled());
        const qint64 nBackKey = Label(d, IDC_COMPUTER_CARD1)->pixmap().cacheKey();
        for (int nID : kComputerPlaces) {
            const QPixmap back = Label(d, nID)->pixmap();
            // One rendering of the back serves all five places.
            EXPECT_EQ(back.cacheKey(), nBackKey);
            EXPECT_EQ(back.deviceIndependentSize().toSize(), QSize(71, 96));
            EXPECT_EQ(Label(d, nID)->size(), QSize(71, 96));
            EXPECT_EQ(back.devicePixelRatio(), QtArtScale(Label(d, nID)->devicePixelRatioF()));
        }
        ExpectFaces(d, kPlayerPlaces, [&](int i) { return m_dlg.PlayerHand().GetCard(i); });

        QTest::mouseClick(Button(d, IDC_EXCHANGE1), Qt::LeftButton);
        QTest::mouseClick(Button(d, IDC_EXCHANGE3), Qt::LeftButton);
        EXPECT_TRUE(Button(d, IDC_EXCHANGE1)->isChecked());
        EXPECT_FALSE(Button(d, IDC_EXCHANGE2)->isChecked());
        EXPECT_TRUE(Button(d, IDC_EXCHANGE3)->isChecked());

        QTest::mouseClick(Button(d, IDC_CHANGECARD), Qt::LeftButton);
        for (int nID : kBoxes)
            EXPECT_FALSE(Button(d, nID)->isChecked());
        EXPECT_EQ(Message(d), QString::fromUtf8("カード交換はあと4回できます。"));
        ExpectFaces(d, kPlayerPlaces, [&](int i) { return m_dlg.PlayerHand().GetCard(i); });

        QTest::mouseClick(Button(d, IDC_BET), Qt::LeftButton);
        EXPECT_FALSE(Button(d, IDC_CHANGECARD)->isEnabled());
        EXPECT_FALSE(Button(d, IDC_BET)->isEnabled());
        EXPECT_TRUE(IsVerdict(Message(d))) << Message(d).toStdString();
        ExpectFaces(d, kComputerPlaces, [&](int i) { return m_dlg.ComputerHand().GetCard(i); });

        QTest::mouseClick(Button(d, IDC_FINISH), Qt::LeftButton);
    });
    EXPECT_EQ(nResult, 0);
}

TEST_F(CQtTableTest, AccessibleNamesFollowTheTable)
{
    Run([&](QDialog& d) {
        const struct {
            int m_nID;
            const char* m_pszName;
        } kNamed[] = {{IDC_START, "Start"},
                      {IDC_CHANGECARD, "ChangeCard"},
                      {IDC_BET, "Bet"},
                      {IDC_FINISH, "Finish"},
                      {IDC_EXCHANGE1, "1枚目を交換"},
                      {IDC_EXCHANGE2, "2枚目を交換"},
                      {IDC_EXCHANGE3, "3枚目を交換"},
                      {IDC_EXCHANGE4, "4枚目を交換"},
                      {IDC_EXCHANGE5, "5枚目を交換"},
                      {IDC_MESSAGE, ""}};
        for (const auto& named : kNamed)
            EXPECT_EQ(AccessibleName(Control(d, named.m_nID)), QString::fromUtf8(named.m_pszName))
                << named.m_nID;
        QStringList groups;
        for (QGroupBox* pGroup : d.findChildren<QGroupBox*>())
            groups.append(AccessibleName(pGroup));
        groups.sort();
        EXPECT_EQ(groups, QStringList({QString::fromUtf8("あなたの手札"),
                                       QString::fromUtf8("コンピュータの手札")}));
        for (int nID : kPlayerPlaces)
            EXPECT_EQ(AccessibleName(Control(d, nID)), QString()) << nID;
        for (int nID : kComputerPlaces)
            EXPECT_EQ(AccessibleName(Control(d, nID)), QString()) << nID;

        QTest::mouseClick(Button(d, IDC_START), Qt::LeftButton);
        EXPECT_EQ(AccessibleName(Control(d, IDC_MESSAGE)), kStartMessage);
        for (int nID : kComputerPlaces)
            EXPECT_EQ(AccessibleName(Control(d, nID)), QString::fromUtf8("裏向きのカード")) << nID;
        ExpectFaces(d, kPlayerPlaces, [&](int i) { return m_dlg.PlayerHand().GetCard(i); });

        QTest::mouseClick(Button(d, IDC_BET), Qt::LeftButton);
        // The screen shows the showdown in three lines; a screen reader gets them as one.
        const QStringList lines = Message(d).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 3) << Message(d).toStdString();
        EXPECT_EQ(Message(d), lines.join(u'\n') + u'\n');
        EXPECT_EQ(AccessibleName(Control(d, IDC_MESSAGE)), lines.join(u' '));
        EXPECT_EQ(d.accessibleDescription(), lines.join(u' ')) << "the table reads as its status";
        ExpectFaces(d, kComputerPlaces, [&](int i) { return m_dlg.ComputerHand().GetCard(i); });
        ExpectFaces(d, kPlayerPlaces, [&](int i) { return m_dlg.PlayerHand().GetCard(i); });
    });
}

// The pointer's first move over the table readies, off the screen, what the first deal shows:
// the table stays as it was, and a button then looks as the style draws it from scratch.
TEST_F(CQtTableTest, FirstPointerMoveChangesNothingShown)
{
    const INT_PTR nResult = Run([&](QDialog& d) {
        QAbstractButton* pStart = Button(d, IDC_START);
        QAbstractButton* pChange = Button(d, IDC_CHANGECARD);
        // Looks other tests left in the cache would hide those made ready here.
        QPixmapCache::clear();
        const QImage before = d.grab().toImage();
        QWidget* pFocus = d.focusWidget();
        QTest::mouseMove(&d, QPoint(2, 2));
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(d.grab().toImage(), before);
        EXPECT_EQ(d.focusWidget(), pFocus);
        EXPECT_TRUE(Message(d).isEmpty());
        for (int nID : {IDC_CHANGECARD, IDC_BET})
            EXPECT_FALSE(Button(d, nID)->isEnabled()) << nID;
        EXPECT_FALSE(pStart->isDown());
        for (int i = 0; i < 5; ++i)
            for (int nID : {kPlayerPlaces[i], kComputerPlaces[i]})
                EXPECT_TRUE(Label(d, nID)->pixmap().isNull()) << nID;

        // Start pressed under the pointer, then ChangeCard enabled by the deal.
        QTest::mouseMove(pStart);
        QTest::mousePress(pStart, Qt::LeftButton);
        const QImage pressed = pStart->grab().toImage();
        QPixmapCache::clear();
        EXPECT_EQ(pStart->grab().toImage(), pressed);
        QTest::mouseRelease(pStart, Qt::LeftButton);
        ASSERT_TRUE(pChange->isEnabled());
        const QImage enabled = pChange->grab().toImage();
        QPixmapCache::clear();
        EXPECT_EQ(pChange->grab().toImage(), enabled);
        QTest::mouseClick(Button(d, IDC_FINISH), Qt::LeftButton);
    });
    EXPECT_EQ(nResult, 0);
}

// The table's group boxes paint their frames themselves, as Fusion paints its frame image: the
// image stretched over the box from one pixel above the line row, half the font's line height
// below the top less a pixel. Each pixel outside the title's place is the same as that image
// drawn there, up to one step of 255, Qt's own rounding when it blends a stretched image; at 1.5,
// where the frame's edges fall between pixels, within one pixel of its place. The cards beneath
// show through.
TEST_F(CQtTableTest, GroupBoxesLookAsFusionDrawsThem)
{
    const auto apart = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))});
    };
    const QPixmap fusionFrame(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    ASSERT_FALSE(fusionFrame.isNull());
    const INT_PTR nResult = Run([&](QDialog& d) {
        const QList<QGroupBox*> groups = d.findChildren<QGroupBox*>();
        ASSERT_EQ(groups.size(), 2);
        for (QGroupBox* pGroup : groups) {
            const QFontMetrics metrics(pGroup->font());
            const int nLine = QtBaseUnits(pGroup->font()).m_nBaseY / 2 - 1;
            const QRect frame = pGroup->rect().adjusted(0, nLine - 1, 0, 0);
            // The title's text and the pixel either side, from the top of the box.
            const QRect title(7, 0, metrics.horizontalAdvance(pGroup->title()) + 2,
                              metrics.height());
            CFusionFrame plain(frame, fusionFrame, &d);
            plain.setGeometry(pGroup->geometry());
            for (const qreal dRatio : {1.0, 2.0, 3.0, 1.5}) {
                const auto rendered = [&](QWidget& widget) {
                    QImage image(widget.size() * dRatio, QImage::Format_RGB32);
                    image.setDevicePixelRatio(dRatio);
                    image.fill(Qt::white);
                    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
                    return image;
                };
                const QImage ours = rendered(*pGroup), fusion = rendered(plain);
                ASSERT_EQ(ours.size(), fusion.size());
                const int nReach = dRatio == std::floor(dRatio) ? 0 : 1;
                int nDiffering = 0, nFramePixels = 0;
                for (int y = 0; y < ours.height(); ++y)
                    for (int x = 0; x < ours.width(); ++x) {
                        if (title.contains(
                                QPoint(static_cast<int>(x / dRatio), static_cast<int>(y / dRatio))))
                            continue;
                        bool bNear = false;
                        for (int dy = -nReach; dy <= nReach && !bNear; ++dy)
                            for (int dx = -nReach; dx <= nReach && !bNear; ++dx)
                                bNear = fusion.valid(x + dx, y + dy) &&
                                        apart(ours.pixel(x, y), fusion.pixel(x + dx, y + dy)) <= 1;
                        nDiffering += !bNear;
                        nFramePixels += apart(fusion.pixel(x, y), fusion.pixel(0, 0)) > 1;
                    }
                EXPECT_GT(nFramePixels, 0) << dRatio;
                EXPECT_EQ(nDiffering, 0) << pGroup->title().toStdString() << " at " << dRatio;
            }
        }
        // The group boxes lie over the cards: what they paint lets the cards show through.
        QTest::mouseClick(Button(d, IDC_START), Qt::LeftButton);
        for (int nID : kPlayerPlaces) {
            QLabel* pCard = Label(d, nID);
            ASSERT_FALSE(pCard->pixmap().isNull()) << nID;
            const QImage alone = pCard->grab().toImage();
            const QImage shown = d.grab(pCard->geometry()).toImage();
            ASSERT_EQ(shown.size(), alone.size()) << nID;
            int nHidden = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    nHidden += apart(shown.pixel(x, y), alone.pixel(x, y)) > 4;
            EXPECT_EQ(nHidden, 0) << nID;
        }
        QTest::mouseClick(Button(d, IDC_FINISH), Qt::LeftButton);
    });
    EXPECT_EQ(nResult, 0);
}

TEST_F(CQtTableTest, ButtonsCarryTheirTooltips)
{
    Run([&](QDialog& d) {
        const struct {
            int m_nID;
            const char* m_pszTip;
        } kTips[] = {{IDC_START, "ポーカーを始める"},
                     {IDC_CHANGECARD, "チェックしたカードを交換する"},
                     {IDC_BET, "勝負する"},
                     {IDC_FINISH, "終了する"}};
        for (const auto& tip : kTips)
            EXPECT_EQ(Control(d, tip.m_nID)->toolTip(), QString::fromUtf8(tip.m_pszTip))
                << tip.m_nID;
        EXPECT_EQ(Control(d, IDC_EXCHANGE1)->toolTip(), QString());
    });
}

// The table's keys are rows of the parity table, which this program plays too; what is the Qt
// program's own is that the keypad's Enter is Enter.
TEST_F(CQtTableTest, KeypadEnterClicksTheFocusedButton)
{
    const INT_PTR nResult = Run([&](QDialog& d) {
        EXPECT_EQ(FocusID(d), IDC_START);
        PressKey(d, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(Message(d), kStartMessage);
        EXPECT_EQ(FocusID(d), IDC_START);
        d.reject();
    });
    EXPECT_EQ(nResult, IDCANCEL);
}

TEST_F(CQtTableTest, StartShowsTheFocusMarkAfterAShowdownByKeys)
{
    const auto cues = [](QWidget* pWidget) {
        QStyleOption option;
        option.initFrom(pWidget);
        return option.state & (QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
    };
    Run([&](QDialog& d) {
        PressKey(d, Qt::Key_Return);
        EXPECT_EQ(cues(Button(d, IDC_START)), QStyle::State_HasFocus)
            << "no focus mark while the keyboard has not walked";
        PressKey(d, Qt::Key_B, Qt::AltModifier);
        ASSERT_TRUE(IsVerdict(Message(d)));
        EXPECT_EQ(cues(Button(d, IDC_START)),
                  QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
    });
}

TEST_F(CQtTableTest, CloseBoxCancels)
{
    const INT_PTR nResult = Run([&](QDialog& d) { d.close(); });
    EXPECT_EQ(nResult, IDCANCEL);
}

TEST_F(CQtTableTest, HeldSpaceActsOnceWhenLetGo)
{
    const INT_PTR nResult = Run([&](QDialog& d) {
        PressKey(d, Qt::Key_Tab);
        ASSERT_EQ(FocusID(d), IDC_EXCHANGE1);
        QAbstractButton* pBox = Button(d, IDC_EXCHANGE1);
        SendKey(d, QEvent::KeyPress, Qt::Key_Space);
        // As the keyboard repeats a held key: a release and a press, both marked as repeats.
        for (int i = 0; i < 5; ++i) {
            SendKey(d, QEvent::KeyRelease, Qt::Key_Space, true);
            SendKey(d, QEvent::KeyPress, Qt::Key_Space, true);
        }
        EXPECT_FALSE(pBox->isChecked()) << "the box ticks only when Space goes up";
        EXPECT_TRUE(pBox->isDown());
        SendKey(d, QEvent::KeyRelease, Qt::Key_Space);
        EXPECT_TRUE(pBox->isChecked());
        EXPECT_FALSE(pBox->isDown());

        PressKey(d, Qt::Key_Backtab, Qt::ShiftModifier);
        PressKey(d, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(FocusID(d), IDC_FINISH);
        SendKey(d, QEvent::KeyPress, Qt::Key_Space);
        SendKey(d, QEvent::KeyRelease, Qt::Key_Space, true);
        SendKey(d, QEvent::KeyPress, Qt::Key_Space, true);
        EXPECT_TRUE(d.isVisible()) << "Finish ends the table only when Space goes up";
        SendKey(d, QEvent::KeyRelease, Qt::Key_Space);
    });
    EXPECT_EQ(nResult, 0);
}
