// The parity table on the Qt program: each session plays a fresh table on a real X server with
// key and mouse events at the widgets, and reads the focus from Qt and everything else a screen
// reader reads through QAccessibleInterface.
#include "corvantadlg.h"
#include "paritytest.h"
#include "paritywalk.h"
#include "platform.h"
#include "qtdriver.h"
#include "qtwnd.h"
#include "restable.h"
#include "tableimages.h"
#include "winapp.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The words are those the parity table uses for roles. A role outside the list becomes "role" and
// its number, so a failed check shows what Qt reported.
std::string RoleWord(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
        return "push button";
    case QAccessible::CheckBox:
        return "check box";
    case QAccessible::Graphic:
        return "graphic";
    case QAccessible::Grouping:
        return "grouping";
    case QAccessible::StatusBar:
        return "status";
    case QAccessible::StaticText:
        return "label";
    case QAccessible::Dialog:
        return "dialog";
    default:
        return "role " + std::to_string(static_cast<int>(role));
    }
}

// Text, enabled and checked come from the widget itself; name, description, role and the state
// bits come from its accessible interface. The two are read separately, so a widget that looks
// right but is announced wrongly still fails its check. Without an interface the second group
// keeps its defaults.
CParityControlState StateOf(QWidget* pWidget, std::string strText)
{
    CParityControlState s;
    s.m_strText = std::move(strText);
    s.m_bEnabled = pWidget->isEnabled();
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        s.m_bChecked = pButton->isCheckable() && pButton->isChecked();
    if (QAccessibleInterface* p = QAccessible::queryAccessibleInterface(pWidget)) {
        s.m_strName = p->text(QAccessible::Name).toStdString();
        s.m_strDescription = p->text(QAccessible::Description).toStdString();
        s.m_strRole = RoleWord(p->role());
        const QAccessible::State state = p->state();
        s.m_nStates = (state.checked ? unsigned{kParityChecked} : 0u) |
                      (state.disabled ? unsigned{kParityUnavailable} : 0u) |
                      (state.focused ? unsigned{kParityFocused} : 0u);
    }
    return s;
}

// These Qt classes share no common text getter, so each is tried in turn. A button's text keeps
// the '&' of its mnemonic. Other widgets, such as the dialog, give an empty text here.
std::string TextOf(QWidget* pWidget)
{
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        return pButton->text().toStdString();
    if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget))
        return pGroup->title().toStdString();
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        return pLabel->text().toStdString();
    return {};
}

// The dialog on top: the active modal one, the table's or one it opened.
QDialog* TopDialog()
{
    // Null when no modal widget is active or when it is not a QDialog, so callers test the result
    // before use.
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// Plays one session. Each step runs inside the loop of the dialog it goes to; a step that opens
// a dialog has the steps after it played inside that dialog's loop, until it closes.
class CQtSession : public CParityWalk<QDialog> {
public:
    explicit CQtSession(const CParitySession& session) : CParityWalk(session) {}

    // DriveModal returns only when the table's own loop has ended. The result and m_bEnded are
    // stored before Finish, because the last step may still wait to be judged, and Snapshot must
    // then report the ending instead of looking for a dialog.
    void Play()
    {
        AfxGetApp()->m_pMainWnd = &m_dlg;
        const INT_PTR nResult = DriveModal(m_dlg, [this](QDialog& table) { Drive(table); });
        // The application object is made in main and outlives the session, so it must not keep a
        // pointer to this session's table.
        AfxGetApp()->m_pMainWnd = nullptr;
        m_nResult = static_cast<int>(nResult);
        m_bEnded = true;
        Finish();
    }

private:
    // The flag covers the time after the table's loop, when no dialog is to be driven any more.
    bool Runs(const QDialog& dialog) const override { return dialog.isVisible() && !m_bEnded; }
    // A dialog a step closed: the step is judged in the dialog below, or once the table's loop
    // has ended.
    bool Left(const QDialog& dialog) const override { return !dialog.isVisible(); }
    int TemplateOf(const QDialog& dialog) const override { return QtTemplateOf(&dialog); }
    void Report(const std::string& strFailure) override { ADD_FAILURE() << strFailure; }

    void Perform(const CParityStep& step, QDialog& dialog) override
    {
        QDialog& target = step.m_nTarget ? DialogOf(step.m_nTarget) : dialog;
        m_bPopup = false;
        switch (step.m_kind) {
        case ParityStepKind::Open:
            break;
        case ParityStepKind::Key: {
            Qt::KeyboardModifiers modifiers;
            if (step.m_key.m_bShift)
                modifiers |= Qt::ShiftModifier;
            if (step.m_key.m_bAlt)
                modifiers |= Qt::AltModifier;
            const Qt::Key key = QtKey(step.m_key.m_nVk, step.m_key.m_bShift);
            // A menu the key opens runs its own loop inside the key's handling: a watch in that
            // loop notes it, with the entry it has selected, and closes it with Esc.
            m_bPopup = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [this, &watch] {
                auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!pMenu || !pMenu->isVisible())
                    return;
                watch.stop();
                m_bPopup = pMenu->activeAction() != nullptr;
                QTest::keyClick(pMenu, Qt::Key_Escape);
            });
            watch.start(0);
            PressKey(target, key, modifiers);
            watch.stop();
            break;
        }
        case ParityStepKind::KeyDown:
            SendKey(target, QEvent::KeyPress, QtKey(step.m_key.m_nVk, false));
            QCoreApplication::sendPostedEvents();
            break;
        case ParityStepKind::KeyUp:
            SendKey(target, QEvent::KeyRelease, QtKey(step.m_key.m_nVk, false));
            QCoreApplication::sendPostedEvents();
            break;
        case ParityStepKind::Press:
            // The default action, as a screen reader invokes it over AT-SPI: the first action
            // the control's interface offers (press, or toggle for a box).
            if (QWidget* pWidget = ControlOf(target, step.m_control)) {
                QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(pWidget);
                QAccessibleActionInterface* pActions = pAcc ? pAcc->actionInterface() : nullptr;
                auto* pButton = qobject_cast<QAbstractButton*>(pWidget);
                if (!pActions || pActions->actionNames().isEmpty() || !pButton) {
                    ADD_FAILURE() << "no action to press on " << step.m_control.m_strSymbol;
                    break;
                }
                // Qt animates the click: it comes a moment later, which the step waits for.
                QEventLoop loop;
                const QMetaObject::Connection clicked =
                    QObject::connect(pButton, &QAbstractButton::clicked, &loop, &QEventLoop::quit);
                QTimer::singleShot(5000, &loop, &QEventLoop::quit);
                pActions->doAction(pActions->actionNames().first());
                loop.exec();
                QObject::disconnect(clicked);
                QCoreApplication::sendPostedEvents();
            }
            break;
        case ParityStepKind::Click:
            if (QWidget* pWidget = ControlOf(target, step.m_control)) {
                QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier,
                                  pWidget->rect().center());
                QCoreApplication::sendPostedEvents();
            }
            break;
        case ParityStepKind::Menu:
            OpenMenuEntry(target, step.m_nCommand);
            break;
        case ParityStepKind::Close:
            target.close();
            QCoreApplication::sendPostedEvents();
            break;
        }
    }

    // The window menu's entry as a player picks it: the Menu key opens the context menu that
    // stands in for it, and the entry is triggered there; a dialog it opens plays the steps
    // that follow.
    void OpenMenuEntry(QDialog& dialog, int nCommand)
    {
        // The dialog on top before the key is remembered so that the watch can tell a newly opened
        // one from it. The timer is made here but started only once the entry has been picked.
        const QDialog* pBefore = TopDialog();
        auto* pWatch = new QTimer;
        // The deadline is shared with the timer's handler because that may run after this function
        // has returned. Its ten seconds count from here, not from the start of the timer.
        const auto deadline = std::make_shared<QDeadlineTimer>(10000);
        QObject::connect(pWatch, &QTimer::timeout, [this, pWatch, pBefore, deadline] {
            QDialog* pTop = TopDialog();
            // It is not enough that a new dialog exists: it must also be the active window, or
            // keys and focus checks would come too early.
            const bool bOpen = pTop && pTop != pBefore && pTop->isActiveWindow();
            if (!bOpen && !deadline->hasExpired())
                return;
            // The timer has to stop before Drive, which plays further steps and may process
            // events; a later tick would drive the same dialog a second time. deleteLater is used
            // because this code runs inside the timer's own signal.
            pWatch->stop();
            pWatch->deleteLater();
            if (!bOpen) {
                ADD_FAILURE() << "the menu entry opened no dialog";
                return;
            }
            Drive(*pTop);
            if (pTop->isVisible())
                pTop->reject();  // the steps ran out with the dialog open
        });
        // The handler is installed before the Menu key is sent, so it is in place when the menu
        // appears.
        WhenMenuOpens([nCommand, pWatch](QMenu& menu) {
            // Entries are matched by the command number stored in their data, not by their
            // caption, so the text may change freely.
            for (QAction* pAction : menu.actions())
                if (!pAction->isSeparator() &&
                    pAction->data().toULongLong() == static_cast<qulonglong>(nCommand)) {
                    menu.setActiveAction(pAction);
                    QTest::keyClick(&menu, Qt::Key_Return);
                    // An interval of 0 makes the watch look on each pass of the event loop,
                    // including that of a dialog the entry opens.
                    pWatch->start(0);
                    return;
                }
            // Nothing was picked, so the menu is closed here by hand, and the timer, which never
            // started, is released here as its handler will not run.
            ADD_FAILURE() << "no menu entry " << nCommand;
            menu.close();
            pWatch->deleteLater();
        });
        PressKey(dialog, Qt::Key_Menu);
        QCoreApplication::sendPostedEvents();
    }

    static Qt::Key QtKey(unsigned nVk, bool bShift)
    {
        switch (nVk) {
        case 0x09:
            return bShift ? Qt::Key_Backtab : Qt::Key_Tab;
        case 0x0D:
            return Qt::Key_Return;
        case 0x1B:
            return Qt::Key_Escape;
        case 0x20:
            return Qt::Key_Space;
        case 0x5D:
            return Qt::Key_Menu;
        case 0x25:
            return Qt::Key_Left;
        case 0x26:
            return Qt::Key_Up;
        case 0x27:
            return Qt::Key_Right;
        case 0x28:
            return Qt::Key_Down;
        default:
            break;
        }
        if (nVk >= 0x70 && nVk <= 0x7B)
            return static_cast<Qt::Key>(Qt::Key_F1 + static_cast<int>(nVk - 0x70));
        if (nVk >= 'A' && nVk <= 'Z')
            return static_cast<Qt::Key>(Qt::Key_A + static_cast<int>(nVk - 'A'));
        if (nVk >= '0' && nVk <= '9')
            return static_cast<Qt::Key>(Qt::Key_0 + static_cast<int>(nVk - '0'));
        ADD_FAILURE() << "no Qt key for " << nVk;
        return Qt::Key_unknown;
    }

    // Finds the control's position in the dialog template and returns the widget made for that
    // position, so controls without an id can be clicked too.
    static QWidget* ControlOf(QDialog& dialog, const CParityControl& control)
    {
        const CResDialog* pTmpl = ResFindDialog(QtTemplateOf(&dialog));
        int nStatic = 0;
        for (int i = 0; pTmpl && i < pTmpl->m_nControls; ++i) {
            const int nID = pTmpl->m_pControls[i].m_nID;
            // The counter rises only at controls with id -1, since && stops before it otherwise.
            // For "#2" the first gives 1 and is passed over, the second gives 2 and matches. For a
            // control with an id m_nStatic is 0, which the counter never equals.
            if ((control.m_nStatic == 0 && nID == control.m_nID) ||
                (nID == -1 && ++nStatic == control.m_nStatic))
                return QtControlAt(&dialog, i);
        }
        ADD_FAILURE() << "no control " << control.m_strSymbol;
        return nullptr;
    }

    CParitySnapshot Snapshot() const override
    {
        CParitySnapshot snap;
        snap.m_bPopup = m_bPopup;
        snap.m_bEnded = m_bEnded;
        if (m_bEnded)
            snap.m_nResult = m_nResult;
        QDialog* pTop = m_bEnded ? nullptr : TopDialog();
        if (!pTop || !pTop->isVisible())
            return snap;
        const int nTemplate = QtTemplateOf(pTop);
        snap.m_nWindow = nTemplate;
        const CResDialog* pTmpl = ResFindDialog(nTemplate);
        std::vector<int> ids;
        for (int i = 0; pTmpl && i < pTmpl->m_nControls; ++i)
            ids.push_back(pTmpl->m_pControls[i].m_nID);
        const std::vector<std::string> symbols = ParitySymbolsOf(ids);
        const QWidget* pFocus = QApplication::focusWidget();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            QWidget* pWidget = QtControlAt(pTop, static_cast<int>(i));
            if (!pWidget)
                continue;
            snap.m_controls[symbols[i]] = StateOf(pWidget, TextOf(pWidget));
            if (pWidget == pFocus)
                snap.m_strFocus = symbols[i];
        }
        CParityControlState dialog = StateOf(pTop, pTop->windowTitle().toStdString());
        snap.m_controls["dialog"] = dialog;
        return snap;
    }

    // When a dialog closes, a window manager activates the one below it; there is none on this
    // X server, so the runner does, and judges the step once the window is active.
    void BeforeJudging() override
    {
        // Nothing is done after the end or when the window is already active. The wait processes
        // events until activation or a timeout; a timeout is reported, but the step is still
        // judged.
        if (QDialog* pTop = m_bEnded ? nullptr : TopDialog(); pTop && !pTop->isActiveWindow()) {
            pTop->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([pTop] { return pTop->isActiveWindow(); }))
                << "the dialog below did not become active again";
        }
    }

    CCorvantaDlg m_dlg;
    bool m_bEnded = false;
    bool m_bPopup = false;  // the last step opened the window's menu
    int m_nResult = 0;
};

class CParityQtTest : public ::testing::TestWithParam<CParitySession> {};

TEST_P(CParityQtTest, Session)
{
    // A session without steps has nothing to check, so it is made to fail instead of passing
    // unnoticed.
    ASSERT_GT(GetParam().m_steps.size(), 0u) << GetParam().m_strTitle;
    CQtSession(GetParam()).Play();
}

INSTANTIATE_TEST_SUITE_P(Parity, CParityQtTest,
                         ::testing::ValuesIn(ParityTestSessions(CORVANTA_PARITY_SESSIONS)),
                         ParityTestName);

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the sessions, at build time, needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    CWinApp app(nullptr, nullptr, &TableImageSource());
    if (!CPlatform::Startup())
        return 1;
    // The result is kept so that the platform can be shut down after the last test and before the
    // process returns it.
    const int nResult = RUN_ALL_TESTS();
    CPlatform::Shutdown();
    return nResult;
}
