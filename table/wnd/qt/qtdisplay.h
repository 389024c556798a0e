// Whether Qt can open windows here, asked before the application object exists.
#pragma once

#include <string>

// True when a platform that Qt would choose (QT_QPA_PLATFORM, or its default order of Wayland
// and X11) has its plugin and a display server that accepts a connection; platforms without a
// display (offscreen, minimal, vnc and the like) always count. Otherwise false, with a
// one-line reason. Qt itself aborts the process when no platform starts.
bool QtCanShowWindows(std::string& strReason);

// Lets go of what the check held open; called once Qt has started (or will not).
void QtEndDisplayCheck();
