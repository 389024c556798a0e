// Helpers that open, drive and read the layer's Qt dialogs from inside their modal loops.
#include "qtdriver.h"

#include "platform.h"
#include "qtwnd.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Polls with a zero timer, so that fn runs inside whatever loop is running by then.
void WhenFound(std::function<QWidget*()> find, std::function<void(QWidget&)> fn,
               const char* pszWhat)
{
    auto* pTimer = new QTimer;
    const auto deadline = std::make_shared<QDeadlineTimer>(10000);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, find, fn, deadline, pszWhat] {
        QWidget* pFound = find();
        if (!pFound && !deadline->hasExpired())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        if (!pFound) {
            ADD_FAILURE() << pszWhat << " did not open";
            return;
        }
        fn(*pFound);
    });
    pTimer->start(0);
}

}  // namespace

INT_PTR DriveModal(CDialog& dlg, const std::function<void(QDialog&)>& driver)
{
    bool bRan = false;
    QDeadlineTimer deadline(10000);
    QTimer timer;  // goes with this scope, should the dialog never reach its loop
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The driver starts once the dialog is the active window, with its focus, as a
        // user's window is.
        auto* pDialog = qobject_cast<QDialog*>(QtWidgetOf(dlg.GetSafeHwnd()));
        if (!(pDialog && pDialog->isActiveWindow()) && !deadline.hasExpired())
            return;
        timer.stop();
        bRan = true;
        if (pDialog && pDialog->isActiveWindow())
            driver(*pDialog);
        else
            ADD_FAILURE() << "the dialog did not become the active window";
        CPlatform::EndModal(dlg.GetSafeHwnd(), -1);
    });
    timer.start(0);
    const INT_PTR nResult = dlg.DoModal();
    EXPECT_TRUE(bRan) << "the dialog ended before its loop ran";
    return nResult;
}

void WhenDialogOpens(int nTemplateID, std::function<void(QDialog&)> fn)
{
    WhenFound(
        [nTemplateID]() -> QWidget* {
            QWidget* pModal = QApplication::activeModalWidget();
            return pModal && QtTemplateOf(pModal) == nTemplateID && pModal->isActiveWindow()
                       ? pModal
                       : nullptr;
        },
        [fn](QWidget& w) {
            auto& dialog = static_cast<QDialog&>(w);
            fn(dialog);
            if (dialog.isVisible())
                PressKey(dialog, Qt::Key_Escape);
        },
        "the dialog");
}

void WhenMenuOpens(std::function<void(QMenu&)> fn)
{
    WhenFound([]() -> QWidget* { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
              [fn](QWidget& w) { fn(static_cast<QMenu&>(w)); }, "the menu");
}

void PressKey(QDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* pTarget = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QTest::keyClick(pTarget, key, modifiers);
    // What the key's handlers left for the event loop runs before the next key, as it does
    // between a player's keys.
    QCoreApplication::sendPostedEvents();
}

void SendKey(QDialog& dialog, QEvent::Type type, Qt::Key key, bool bAutoRepeat)
{
    QWidget* pTarget = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    const QString strText = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent event(type, key, Qt::NoModifier, strText, bAutoRepeat);
    QApplication::sendEvent(pTarget, &event);
}

int FocusID(const QDialog& dialog)
{
    const QWidget* pFocus = dialog.focusWidget();
    const CResDialog* pTemplate = ResFindDialog(QtTemplateOf(&dialog));
    for (int i = 0; pFocus && pTemplate && i < pTemplate->m_nControls; ++i)
        if (QtControlAt(&dialog, i) == pFocus)
            return pTemplate->m_pControls[i].m_nID;
    return 0;
}

QString AccessibleName(QWidget* pWidget)
{
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
    return pInterface ? pInterface->text(QAccessible::Name) : QString();
}
