// The table dialog on the Qt backend, and what tests read off its widgets.
#pragma once

#include "qtdriver.h"
#include "qtwnd.h"
#include "tableids.h"
#include "tableprobe.h"
#include "winapp.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

inline const QString kStartMessage = QString::fromUtf8(kStartText);

// The table as the application runs it: the main window, modal, driven from inside its loop.
class CQtTableTest : public testing::Test {
protected:
    void SetUp() override { AfxGetApp()->m_pMainWnd = &m_dlg; }
    void TearDown() override { AfxGetApp()->m_pMainWnd = nullptr; }
    INT_PTR Run(const std::function<void(QDialog&)>& driver) { return DriveModal(m_dlg, driver); }

    static QWidget* Control(QDialog& dialog, int nID) { return QtControlOf(&dialog, nID); }
    static QAbstractButton* Button(QDialog& dialog, int nID)
    {
        return qobject_cast<QAbstractButton*>(Control(dialog, nID));
    }
    static QLabel* Label(QDialog& dialog, int nID)
    {
        return qobject_cast<QLabel*>(Control(dialog, nID));
    }
    static QString Message(QDialog& dialog) { return Label(dialog, IDC_MESSAGE)->text(); }

    CTableProbe m_dlg;
};

// The showdown's result text as the message area shows it: verdict, then both hands.
inline bool IsVerdict(const QString& strText)
{
    const QStringList lines = strText.split(u'\n');
    return lines.size() >= 3 && lines[0].endsWith(QString::fromUtf8("です。")) &&
           lines[1].startsWith(QString::fromUtf8("コンピュータ：")) &&
           lines[2].startsWith(QString::fromUtf8("あなた　　　："));
}

// A card as a screen reader should say it.
inline QString SpokenName(const Card& card)
{
    return QString::fromStdString(SpokenCard(card));
}
