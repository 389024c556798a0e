// The program's resources as compiled-in tables, generated at build time from corvanta.rc.
#pragma once

#include <cstdint>

// What a template control is, from its class and style.
enum class CtrlKind { PushButton, CheckBox, GroupBox, Text, Bitmap, Icon };

struct CResControl {
    int m_nID;                 // -1 for controls the program never addresses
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
    const char* m_pszFont;     // UTF-8 face name
    const CResControl* m_pControls;  // template order, which is also the tab order
    int m_nControls;
};

// Null when the program has no such resource.
const CResDialog* ResFindDialog(int nID);
const char* ResFindString(int nID);
// True for the ids of the program's bitmap and icon resources.
bool ResHasBitmap(int nID);
bool ResHasIcon(int nID);

// Style bits the layer and its backends read.
namespace ResStyle {
constexpr std::uint32_t WS_POPUP = 0x80000000u, WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u,
                        WS_CAPTION = 0x00C00000u, WS_SYSMENU = 0x00080000u, WS_GROUP = 0x00020000u,
                        WS_TABSTOP = 0x00010000u, WS_CHILD = 0x40000000u;
constexpr std::uint32_t DS_MODALFRAME = 0x80u, DS_SETFONT = 0x40u;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x40000u;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1u, SS_SUNKEN = 0x1000u, SS_NOPREFIX = 0x80u;
}  // namespace ResStyle
