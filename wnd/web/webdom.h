// The page's side of the web backend: the DOM functions of webdom.js, as the backend calls them.
//
// A dialog is named by the number the backend gave it, a control by its place in the template.
// Texts are UTF-8 and null-terminated; a dialog or control that does not exist is ignored.
#pragma once

#include <cstdint>

extern "C" {

// What wnd_web_wait hands back, in the int32 record it fills: its fields by place. Plain int
// constants, as the page's script writes the same numbers.
constexpr int kWebEventType = 0, kWebEventDialog = 1, kWebEventIndex = 2, kWebEventA = 3,
              kWebEventB = 4;
constexpr int kWebEventSize = 5;

// Event types: a key (a: virtual key, b: the kWebKey bits), a click the page's control made
// itself (a: the box's tick after it), a mouse message (a: WM_ message, b: the point packed),
// the focus moved by the user (index), a window-menu command (a: its id), the close box, the
// display's scale changed (a: the new scale), and nothing to do for now (idle).
constexpr int kWebKey = 1, kWebClick = 2, kWebMouse = 3, kWebFocus = 4, kWebMenu = 5, kWebClose = 6,
              kWebScale = 7, kWebIdle = 8;
constexpr int kWebKeyDown = 1, kWebKeyShift = 2, kWebKeyAlt = 4, kWebKeyRepeat = 8;
// Control flags for wnd_web_add.
constexpr int kWebEnabled = 1, kWebVisible = 2, kWebDefault = 4, kWebSunken = 8;

// A modal <dialog> over dialog nOwner (0: none) from template nTemplate, with its caption, font
// and size in dialog units; the page lays it out in the font's base units. The elements keep
// what tests read of them: a dialog its template (wndTemplate), a control its place in the
// template (wndIndex) and the text the program gave it, '&' and line breaks as given (wndText).
void wnd_web_open(int nDialog, int nOwner, int nTemplate, const char* pszCaption,
                  const char* pszFace, int nPointSize, int cx, int cy);
void wnd_web_close(int nDialog);
// The client area's size in CSS pixels, into pSize[0] and pSize[1].
void wnd_web_client(int nDialog, int* pSize);
// A control's text comes as the program gave it (pszText, for wndText), as it shows (pszShown:
// no mnemonic marks, "\n" line breaks, the letter at UTF-16 index nMnemonic underlined, -1 for
// none) and as a screen reader is handed it (pszSpoken, one line): the window layer works them
// out, the page parses nothing.
void wnd_web_add(int nDialog, int nIndex, int nKind, const char* pszText, const char* pszShown,
                 int nMnemonic, const char* pszSpoken, int x, int y, int cx, int cy, int nFlags);
void wnd_web_caption(int nDialog, const char* pszText);
void wnd_web_text(int nDialog, int nIndex, const char* pszText, const char* pszShown, int nMnemonic,
                  const char* pszSpoken);
void wnd_web_enable(int nDialog, int nIndex, int bEnable);
void wnd_web_check(int nDialog, int nIndex, int bChecked);
void wnd_web_pushed(int nDialog, int nIndex, int bPushed);
// Push button nIndex shows the default look, the dialog's other push buttons not (-1: none).
void wnd_web_default(int nDialog, int nIndex);
// nIndex -1 puts the focus on the dialog itself.
void wnd_web_focus(int nDialog, int nIndex);
void wnd_web_name(int nDialog, int nIndex, const char* pszName);
// nIndex -1 describes the dialog itself.
void wnd_web_description(int nDialog, int nIndex, const char* pszDescription);
void wnd_web_status(int nDialog, int nIndex);
void wnd_web_tooltip(int nDialog, int nIndex, const char* pszText);
void wnd_web_announce(int nDialog, const char* pszText);
// A window-menu item as it shows and is spoken, with its mnemonic's place and upper-case letter
// (0 for none), which chooses it while the menu is open.
void wnd_web_menu(int nDialog, int bSeparator, int nID, const char* pszShown, int nMnemonic,
                  int chMnemonic, const char* pszSpoken);
// Opens the dialog's window menu at its focus, its first item selected: the Menu key or
// Shift+F10, as the dialog manager decided.
void wnd_web_open_menu(int nDialog);

// The scale images are drawn at now: the device pixel ratio rounded up, 1 to 3.
int wnd_web_scale();
// Hands the page image nImage at nScale: nWidth x nHeight pixels of 0xAARRGGBB, top row first,
// shown nLogicalWidth x nLogicalHeight CSS pixels large.
void wnd_web_define(int nImage, int nScale, const std::uint32_t* pPixels, int nWidth, int nHeight,
                    int nLogicalWidth, int nLogicalHeight);
// Shows image nImage (0: none), defined at the current scale, on an image or icon control.
void wnd_web_image(int nDialog, int nIndex, int nImage);
// Gives the dialog's image controls that show nothing the size of image nImage, transparent.
void wnd_web_prime(int nDialog, int nImage);

// Waits for the next event and fills pEvent (kWebEventSize ints). The program is suspended
// meanwhile and the page goes on; an idle event comes only when bIdle asks for it.
void wnd_web_wait(int* pEvent, int bIdle);
// Whether the dialog manager took the key of the last key event.
void wnd_web_key_taken(int bTaken);
}
