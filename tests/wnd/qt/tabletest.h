// The table dialog on the Qt backend, with its hands readable, and what tests read off its widgets.
#pragma once

#include "corvantaapp.h"
#include "corvantadlg.h"
#include "qtdriver.h"
#include "qtwnd.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

class CTestTable : public CCorvantaDlg {
public:
    Card PlayerCard(int nSlot) const { return m_playerHand.GetCard(nSlot); }
    Card ComputerCard(int nSlot) const { return m_computerHand.GetCard(nSlot); }
};

inline constexpr int kPlayerPlaces[5] = {IDC_PLAYER_CARD1, IDC_PLAYER_CARD2, IDC_PLAYER_CARD3,
                                         IDC_PLAYER_CARD4, IDC_PLAYER_CARD5};
inline constexpr int kComputerPlaces[5] = {IDC_COMPUTER_CARD1, IDC_COMPUTER_CARD2, IDC_COMPUTER_CARD3,
                                           IDC_COMPUTER_CARD4, IDC_COMPUTER_CARD5};
inline constexpr int kBoxes[5] = {IDC_EXCHANGE1, IDC_EXCHANGE2, IDC_EXCHANGE3, IDC_EXCHANGE4, IDC_EXCHANGE5};
inline const QString kStartMessage = QString::fromUtf8("カード交換はあと5回できます。");

// The table as the application runs it: the main window, modal, driven from inside its loop.
class QtTableTest : public testing::Test {
protected:
    void SetUp() override { theApp.m_pMainWnd = &m_dlg; }
    void TearDown() override { theApp.m_pMainWnd = nullptr; }
    INT_PTR Run(const std::function<void(QDialog&)>& driver) { return DriveModal(m_dlg, driver); }

    static QWidget* Control(QDialog& dialog, int nID) { return QtControlOf(&dialog, nID); }
    static QAbstractButton* Button(QDialog& dialog, int nID)
    {
        return qobject_cast<QAbstractButton*>(Control(dialog, nID));
    }
    static QLabel* Label(QDialog& dialog, int nID) { return qobject_cast<QLabel*>(Control(dialog, nID)); }
    static QString Message(QDialog& dialog) { return Label(dialog, IDC_MESSAGE)->text(); }

    CTestTable m_dlg;
};

// The showdown's result text as the message area shows it: verdict, then both hands.
inline bool IsVerdict(const QString& strText)
{
    const QStringList lines = strText.split(u'\n');
    return lines.size() >= 3 && lines[0].endsWith(QString::fromUtf8("です。")) &&
           lines[1].startsWith(QString::fromUtf8("コンピュータ：")) &&
           lines[2].startsWith(QString::fromUtf8("あなた　　　："));
}

// A card as a screen reader should say it, from a table of the test's own.
inline QString SpokenCard(const Card& card)
{
    static const char* const kSuits[] = {"クラブ", "ダイヤ", "ハート", "スペード"};
    static const char* const kRanks[] = {"エース", "2", "3", "4", "5", "6", "7",
                                         "8", "9", "10", "ジャック", "クイーン", "キング"};
    return QString::fromUtf8(kSuits[card.suit - 1]) + QString::fromUtf8("の") +
           QString::fromUtf8(kRanks[card.rank - 1]);
}
