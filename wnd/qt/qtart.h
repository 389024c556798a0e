// Pixmaps of the card images and the application icon, rendered from the art library on demand,
// and the group box frame that the style paints.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Rendering scale for a device pixel ratio: the ratio rounded up, 1 to 3.
int QtArtScale(qreal dDevicePixelRatio);

// Card image nID (252..303, 305) drawn at nScale with that device pixel ratio, so that it is
// 71 x 96 logical pixels. Each (id, scale) is rendered once and shared; null for other ids.
QPixmap QtCardPixmap(int nID, int nScale);
// Renders the card back at nScale, which every deal shows. Also the first rendering of any card
// at a scale, which sizes the rasteriser's buffers for it, so a deal after it renders faster.
void QtPrepareCardArt(int nScale);
// The application icon nSize logical pixels square at nScale; null when it cannot be drawn.
QPixmap QtIconPixmap(int nSize, int nScale);
// The window icon: the 16 and 32 pixel images.
QIcon QtWindowIcon();

// The style's group box frame image (98 x 38, ARGB32), made by code: the same pixels as the
// PNG in Qt's resources that Fusion paints a group box's frame with.
QImage QtGroupBoxFrameImage();
// Puts that image, as a pixmap, into the pixmap cache under the key QPixmap::load looks up for
// the style's file, unless it is there. Decoding the file would have Qt's image reader load and
// ask every image-format plugin first (gif, ico, jpeg and libjpeg), before its built-in PNG
// reader does the work. A Qt whose file differs in size or date looks up another key and reads
// its own file, as before. Cheap when cached; call it before each group box paints, as the cache
// drops what has not been used for a while. Returns what the cache holds under the key (null
// without the file).
QPixmap QtCacheGroupBoxFrame();

// Lets go of every pixmap, before the application object goes.
void QtReleaseArt();
