// Drives the layer's modal dialogs from inside their loops, as a user at the screen would.
#pragma once

#include "wnd.h"

#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QRect>
#include <QString>

#include <functional>
#include <ostream>

// Runs dlg modally; driver runs once inside its modal loop with the dialog's window, as soon
// as that is the active window. A dialog the driver leaves open is ended with -1.
INT_PTR DriveModal(CDialog& dlg, const std::function<void(QDialog&)>& driver);

// Runs fn once the next modal dialog from template nTemplateID is open and active, or the
// next popup menu is open; a test failure when none opens within seconds. A dialog fn leaves open
// gets Esc.
void WhenDialogOpens(int nTemplateID, std::function<void(QDialog&)> fn);
void WhenMenuOpens(std::function<void(QMenu&)> fn);

// A key press and release at the window's focus widget, as the keyboard delivers it, then what
// its handlers posted for the event loop.
void PressKey(QDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// One key event at the window's focus widget: a press, a release, or one of the keyboard's
// repeats (bAutoRepeat) while the key is held.
void SendKey(QDialog& dialog, QEvent::Type type, Qt::Key key, bool bAutoRepeat = false);
// Control id of the widget with the dialog's focus; 0 when the dialog itself or nothing has it.
int FocusID(const QDialog& dialog);
// The name a screen reader gets for widget.
QString AccessibleName(QWidget* pWidget);

// Failure messages show a rectangle as x, y, width x height.
inline void PrintTo(const QRect& rect, std::ostream* pOut)
{
    *pOut << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height();
}
