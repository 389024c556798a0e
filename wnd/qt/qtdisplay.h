// Whether Qt can open windows here, asked before the application object exists.
#pragma once

#include <string>

// True when a platform that Qt would choose (QT_QPA_PLATFORM, or its default order of Wayland
// and X11) has its plugin and a display server that accepts a connection; platforms without a
// display (offscreen, minimal, vnc and the like) always count. Otherwise false, with a
// one-line reason. Qt itself aborts the process when no platform starts.
bool QtCanShowWindows(std::string& strReason);

// Readies the process before Qt starts: opens the closed standard streams on /dev/null, makes
// running out of memory a message and status 1, raises the limits on open files and address
// space where they are too low for the program (false, with a one-line reason, where they cannot
// be raised), drops a QT_SCALE_FACTOR or QT_FONT_DPI that would make the dialogs unusable (with
// one line on stderr each), and, outside a desktop session, keeps Qt from creating its runtime
// folder and libdbus from launching a session bus.
bool QtReadyProcess(std::string& strReason);

// Holds back Qt's messages while the application object is made; a fatal one, after which Qt
// would abort, ends the process with one line on stderr and status 1 instead. Release passes
// on the rest, or drops them when the start is refused anyway.
void QtHoldMessages();
void QtReleaseMessages(bool bPassOn);

// Lets go of what the check held open; called once Qt has started (or will not).
void QtEndDisplayCheck();
