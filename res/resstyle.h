// Window and control style bits and the dialog command ids of the resource script, for
// backends and tools without the system's own.
#pragma once

#include <cstdint>

// The command ids of a dialog's OK and Cancel, which the script gives its buttons.
#ifndef IDOK
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
#endif

// Style bits the layer, its backends and the resource table generator read.
namespace ResStyle {
constexpr std::uint32_t WS_POPUP = 0x80000000u, WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u,
                        WS_CAPTION = 0x00C00000u, WS_SYSMENU = 0x00080000u, WS_GROUP = 0x00020000u,
                        WS_TABSTOP = 0x00010000u, WS_CHILD = 0x40000000u;
constexpr std::uint32_t DS_MODALFRAME = 0x80u, DS_SETFONT = 0x40u;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x40000u;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0u, BS_DEFPUSHBUTTON = 0x1u, BS_AUTOCHECKBOX = 0x3u,
                        BS_GROUPBOX = 0x7u, BS_TYPEMASK = 0xFu;
constexpr std::uint32_t SS_LEFT = 0x0u, SS_ICON = 0x3u, SS_BITMAP = 0xEu, SS_TYPEMASK = 0x1Fu,
                        SS_NOPREFIX = 0x80u, SS_SUNKEN = 0x1000u;
}  // namespace ResStyle
