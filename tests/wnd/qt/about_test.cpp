// The About entry of the table's context menu: each way to open the menu, the box, and the table
// left as it was.
#include "tabletest.h"

#include "platform.h"

#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Opener { RightClick, MenuKey, ShiftF10 };

// Indexed by the enumerator's value, here and in the test names, so the order must match EOpener.
const char* const kOpenerNames[] = {"RightClick", "MenuKey", "ShiftF10"};

void PrintTo(Opener opener, std::ostream* pOut)
{
    *pOut << kOpenerNames[static_cast<int>(opener)];
}

// Everything a player could see of the table's controls.
std::vector<std::string> Snapshot(QDialog& table)
{
    std::vector<std::string> state;
    const CResDialog* pTemplate = ResFindDialog(IDD_CORVANTA_DIALOG);
    // Walks the template, not the widget tree, so entry i of the result stands for the same
    // control in both snapshots.
    for (int i = 0; i < pTemplate->m_nControls; ++i) {
        QWidget* pWidget = QtControlAt(&table, i);
        QString str = QString::number(pTemplate->m_pControls[i].m_nID);
        str += pWidget->isEnabled() ? u" on " : u" off ";
        str += AccessibleName(pWidget);
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            str += pButton->isChecked() ? u" ticked" : u"";
        // The cache key changes when a label is given a different pixmap, so a swapped card shows
        // up even if its name stays the same.
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
            str += u' ' + pLabel->text() + u' ' + QString::number(pLabel->pixmap().cacheKey());
        state.push_back(str.toStdString());
    }
    return state;
}

void OpenMenu(QDialog& table, Opener opener)
{
    switch (opener) {
    case Opener::RightClick: {
        // Through the window, as the window system delivers it, over the player's first card.
        const QPoint pos = QtControlOf(&table, IDC_PLAYER_CARD1)->geometry().center();
        QTest::mousePress(table.windowHandle(), Qt::RightButton, Qt::NoModifier, pos);
        QTest::mouseRelease(table.windowHandle(), Qt::RightButton, Qt::NoModifier, pos);
        break;
    }
    case Opener::MenuKey:
        PressKey(table, Qt::Key_Menu);
        break;
    case Opener::ShiftF10:
        PressKey(table, Qt::Key_F10, Qt::ShiftModifier);
        break;
    }
}

class CQtAboutTest : public CQtTableTest, public testing::WithParamInterface<Opener> {};

}  // namespace

TEST_P(CQtAboutTest, MenuEntryOpensAboutAndLeavesTheTableAsItWas)
{
    Run([&](QDialog& table) {
        QTest::mouseClick(Button(table, IDC_START), Qt::LeftButton);
        QTest::mouseClick(Button(table, IDC_EXCHANGE2), Qt::LeftButton);
        const std::vector<std::string> before = Snapshot(table);

        QStringList menuItems;
        QString strSelected;
        WhenMenuOpens([&](QMenu& menu) {
            for (QAction* pAction : menu.actions())
                menuItems.append(pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
            strSelected = menu.activeAction() ? menu.activeAction()->text() : QString();
            QTest::keyClick(&menu, Qt::Key_A);
        });
        bool bAboutSeen = false;
        WhenDialogOpens(IDD_ABOUTBOX, [&](QDialog& about) {
            bAboutSeen = true;
            EXPECT_EQ(about.windowTitle(), QString::fromUtf8("Corvantaのﾊﾞｰｼﾞｮﾝ情報"));
            auto* pOk = qobject_cast<QPushButton*>(QtControlOf(&about, IDOK));
            ASSERT_NE(pOk, nullptr);
            EXPECT_TRUE(pOk->isDefault());
            EXPECT_EQ(about.focusWidget(), pOk);
            EXPECT_FALSE(CPlatform::IsWindowEnabled(m_dlg.GetSafeHwnd()));
            EXPECT_EQ(about.parentWidget(), &table);
            EXPECT_LE((about.geometry().center() - table.geometry().center()).manhattanLength(), 2);
            EXPECT_FALSE(qobject_cast<QLabel*>(QtControlAt(&about, 0))->pixmap().isNull());
            EXPECT_EQ(qobject_cast<QLabel*>(QtControlAt(&about, 1))->text(),
                      QStringLiteral("Corvanta Version 1.0"));
            EXPECT_EQ(about.accessibleDescription(),
                      QString::fromUtf8("Corvanta Version 1.0 ひとりで遊ぶ五枚ドローポーカー"));
            PressKey(about, Qt::Key_F1);
            EXPECT_TRUE(about.isVisible());
            // OK is the default button: Enter closes the box.
            PressKey(about, Qt::Key_Return);
            EXPECT_FALSE(about.isVisible());
        });
        OpenMenu(table, GetParam());

        EXPECT_EQ(menuItems, QStringList({QStringLiteral("-"),
                                          QString::fromUtf8("Corvanta のﾊﾞｰｼﾞｮﾝ情報(&A)...")}));
        // From the keyboard the first entry is selected, so a screen reader says it; the mouse
        // selects what it points at.
        EXPECT_EQ(strSelected, GetParam() == Opener::RightClick
                                   ? QString()
                                   : QString::fromUtf8("Corvanta のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
        EXPECT_TRUE(bAboutSeen);
        EXPECT_TRUE(CPlatform::IsWindowEnabled(m_dlg.GetSafeHwnd()));
        EXPECT_EQ(Snapshot(table), before);
        EXPECT_TRUE(table.isVisible());
    });
}

std::string OpenerName(const testing::TestParamInfo<Opener>& info)
{
    return kOpenerNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Openers, CQtAboutTest,
                         testing::Values(Opener::RightClick, Opener::MenuKey, Opener::ShiftF10),
                         OpenerName);

// Esc with the menu open closes the menu alone: the game goes on, as it does under the About box.
TEST_F(CQtTableTest, EscClosesTheMenuAndLeavesTheTableAsItWas)
{
    Run([&](QDialog& table) {
        QTest::mouseClick(Button(table, IDC_START), Qt::LeftButton);
        const std::vector<std::string> before = Snapshot(table);
        bool bMenuSeen = false;
        WhenMenuOpens([&](QMenu& menu) {
            bMenuSeen = true;
            QTest::keyClick(&menu, Qt::Key_Escape);
        });
        OpenMenu(table, Opener::ShiftF10);
        EXPECT_TRUE(bMenuSeen);
        EXPECT_TRUE(table.isVisible());
        EXPECT_EQ(Snapshot(table), before);
        // The next Esc is the table's again.
        PressKey(table, Qt::Key_Escape);
        EXPECT_FALSE(table.isVisible());
    });
}
