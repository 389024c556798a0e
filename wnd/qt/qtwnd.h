// The Qt backend's widgets behind the window layer's handles, for tests and tools that look at
// them.
#pragma once

#include "wndtypes.h"

class QFont;
class QWidget;

// Pixels per 4 horizontal and per 8 vertical dialog units of a font.
struct CDialogUnits {
    int m_nBaseX;
    int m_nBaseY;
};

// The base units of font: half the average width of A-Z a-z, rounded as the dialog manager
// rounds it, and the character height from the font's own line metrics.
CDialogUnits QtBaseUnits(const QFont& font);

// The widget of a dialog or control handle; null for null, a tooltip or a menu.
QWidget* QtWidgetOf(HWND hWnd);
// Template id of a dialog window of the layer; 0 for any other widget.
int QtTemplateOf(const QWidget* pWindow);
// Control nID of such a dialog (the first one for a repeated id); null when there is none.
QWidget* QtControlOf(const QWidget* pDialog, int nID);
// The control at nIndex in template order; null past the end.
QWidget* QtControlAt(const QWidget* pDialog, int nIndex);
