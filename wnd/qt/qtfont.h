// The dialog font's family among the installed fonts, and the units a dialog is laid out in.
#pragma once

#include "qtwnd.h"

#include <QString>

// The family for a template face, in this order: the face itself, then its metric-compatible
// stand-in (pszSubstitute, may be null), then any installed font that covers Japanese. With
// none of them installed, the face is returned (Qt falls back to a font of its own for it) and
// one line on stderr says that the texts cannot be read, once per process.
QString QtDialogFamily(const char* pszFace, const char* pszSubstitute);

// The base units to lay out a dialog in font: the font's own for the template faces and their
// stand-ins, whose metrics the templates were made for; for any other font those of a 6 x 12
// font scaled to its pixel size (6 x 12 at 12 pixels), so that a dialog keeps its size and no
// control runs into another.
CDialogUnits QtLayoutUnits(const QFont& font);
