// The program's resources as compiled-in tables, generated at build time from corvanta.rc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a template control is, from its class and style.
enum class CtrlKind { PushButton, CheckBox, GroupBox, Text, Bitmap, Icon };

struct CResControl {
    int m_nID;  // -1 for controls the program never addresses
    CtrlKind m_kind;
    const char* m_pszText;     // UTF-8 caption, "" when none
    int m_nImageID;            // icon controls: the icon resource shown, else 0
    std::uint32_t m_dwStyle;   // window and control style bits, as in the script
    int m_x, m_y, m_cx, m_cy;  // dialog units
};

struct CResDialog {
    int m_nID;
    const char* m_pszCaption;
    std::uint32_t m_dwStyle;
    std::uint32_t m_dwExStyle;
    int m_x, m_y, m_cx, m_cy;  // dialog units
    int m_nPointSize;
    const char* m_pszFont;           // UTF-8 face name
    const CResControl* m_pControls;  // template order, which is also the tab order
    int m_nControls;
};

// Null when the program has no such resource.
const CResDialog* ResFindDialog(int nID);
const char* ResFindString(int nID);
// True for the ids of the program's bitmap and icon resources.
bool ResHasBitmap(int nID);
bool ResHasIcon(int nID);
// The installed family that stands in for the face of dialog template nID where the face itself
// is missing: a metric-compatible font of those the program's package pulls in; null for none.
const char* ResFontStandIn(int nDialogID);
// Where to get the fonts the templates' texts need, for a message when none is installed.
const char* ResFontAdvice();
// A symbol of resource.h and its value.
struct CResSymbol {
    const char* m_pszName;
    int m_nID;
};
// The symbol of resource.h for nID among those named with strPrefix ("IDC_"); null for none.
const char* ResSymbolOf(int nID, std::string_view strPrefix);
// The value of a symbol of resource.h; false when the header has no such symbol.
bool ResFindSymbol(std::string_view strName, int* pnID);

// What image nID shows, in words, for screen readers: "ハートのクイーン", "裏向きのカード"; empty
// for ids that are no card image. The names are made once and live as long as the program.
const std::string& ResImageName(int nID);

#if !defined(_WIN32)
#include "resstyle.h"  // on Windows the system's own style macros serve
#endif
