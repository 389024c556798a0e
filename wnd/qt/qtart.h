// Pixmaps of the program's images, drawn by its image source on demand, and the group box frame
// that the style paints.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

class QPainter;

// Rendering scale for a device pixel ratio: the ratio rounded up, 1 to 3.
int QtArtScale(qreal dDevicePixelRatio);

// Image nID of the program's image source (an icon nSize logical pixels square; nSize 0 for a
// bitmap) drawn for nScale with the device pixel ratio that lays it out at its logical size.
// Each (id, size, scale) is drawn once and shared; null when the source has no such image.
QPixmap QtImagePixmap(int nID, int nSize, int nScale);
// Draws the images the program names to draw ahead at nScale. Also the first drawing at a
// scale, which sizes the drawing's buffers for it, so a later one is faster.
void QtPrepareImages(int nScale);
// The window icon for icon nID: its 16 and 32 pixel images.
QIcon QtWindowIcon(int nID);

// The style's group box frame image (98 x 38, ARGB32), made by code: the same pixels as the
// PNG in Qt's resources that Fusion paints a group box's frame with.
QImage QtGroupBoxFrameImage();
// Paints a group box frame of that look over frame, as Fusion stretches the image over it at 1x:
// the image's margins as they are, the rest stretched, as fills of the image's colours in bands
// small enough that Qt's raster engine blends each on the spot. Above 1x Fusion smooths the
// stretched image, which this does not copy: false there, painting nothing, and false for frames
// under 12 x 12.
bool QtPaintGroupBoxFrame(QPainter& painter, const QRect& frame);
// Puts the image, as a pixmap, into the pixmap cache under the key QPixmap::load looks up for
// the style's file, unless it is there, for Fusion to find where it paints a frame itself; the
// table's group boxes stretch what it returns over their frames above 1x, as Fusion does.
// Decoding the file would have Qt's image reader load and ask every image-format plugin first
// (gif, ico, jpeg and libjpeg), before its built-in PNG reader does the work. A Qt whose file
// differs in size or date looks up another key and reads its own file, as before. Cheap when
// cached; call it before each such paint, as the cache drops what has not been used for a
// while. Returns what the cache holds under the key (null without the file).
QPixmap QtCacheGroupBoxFrame();

// Lets go of every pixmap, before the application object goes.
void QtReleaseArt();
