// Screen readers and keyboard users on the Win32 backend: accessible objects of our own over the
// system's standard ones, announcements, and the focus mark of a check box without a caption.
//
// Every function takes window handles of this thread; a null or foreign handle is ignored (or
// yields 0). Texts are UTF-8 and come from the window layer as spoken (one line); a control's
// own caption is read out by the layer's rules (caption.h), while the screen keeps the text as
// it was set.
#pragma once

#include <windows.h>

#include <string_view>

class CWinAccess {
public:
    // COM for the objects handed to other programs; Shutdown undoes what Startup did.
    static void Startup();
    static void Shutdown();

    // Takes the children of dialog hDlg as they are now: each answers WM_GETOBJECT with an
    // object of ours until it is destroyed. Called once per dialog, before its WM_INITDIALOG
    // handler runs.
    static void TakeDialog(HWND hDlg);
    // What dialog hDlg answers to WM_GETOBJECT; 0 leaves the message to default processing.
    static LRESULT OnGetObject(HWND hDlg, WPARAM wParam, LPARAM lParam);
    // After dialog hDlg has painted: draws the focus mark of its focused check box, if any.
    static void OnDialogPainted(HWND hDlg);
    // Forgets what was set for hDlg and its children; called when the dialog is destroyed.
    static void ForgetDialog(HWND hDlg);

    static void SetName(HWND hWnd, std::string_view strName);
    static void SetDescription(HWND hWnd, std::string_view strDescription);
    // hWnd, a text control, is its dialog's status region: it describes the dialog, and each new
    // text it shows is news (EVENT_OBJECT_NAMECHANGE).
    static void SetStatus(HWND hWnd);
    // Called after hWnd's text was set: raises the events a new text of it is worth.
    static void OnTextSet(HWND hWnd);
    // Raises one EVENT_SYSTEM_ALERT on an object of ROLE_SYSTEM_ALERT named strText, reached
    // through hWnd (a taken control or dialog).
    static void Announce(HWND hWnd, std::string_view strText);
};
