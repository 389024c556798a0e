// Pixmaps of the card images and the application icon, rendered from the art library on demand.
#pragma once

#include <QIcon>
#include <QPixmap>

// Rendering scale for a device pixel ratio: the ratio rounded up, 1 to 3.
int QtArtScale(qreal dDevicePixelRatio);

// Card image nID (252..303, 305) drawn at nScale with that device pixel ratio, so that it is
// 71 x 96 logical pixels. Each (id, scale) is rendered once and shared; null for other ids.
QPixmap QtCardPixmap(int nID, int nScale);
// The application icon nSize logical pixels square at nScale; null when it cannot be drawn.
QPixmap QtIconPixmap(int nSize, int nScale);
// The window icon: the 16 and 32 pixel images.
QIcon QtWindowIcon();

// Lets go of every pixmap, before the application object goes.
void QtReleaseArt();
