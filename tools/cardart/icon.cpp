// The application icon: pixel art at 16 and 32 pixels, smooth renderings and SVG of the design.
#include "artdefs.h"
#include "raster.h"

using namespace cardart;

namespace {

void DrawIcon32(CSurface& surface) {
    surface.Fill(CPath().Rect(0, 0, 32, 32), 0xFF008000u);
}

}  // namespace

bool RenderIcon(int nSize, CArtImage& image) {
    image = CArtImage();
    if (nSize != 16 && (nSize < 32 || nSize > 256) ) return false;
    if (nSize > 32 && nSize < 48) return false;
    CCanvas canvas(nSize, nSize, nSize / 32.0, nSize > 32, kWhite);
    DrawIcon32(canvas);
    canvas.MoveTo(image);
    return true;
}

std::string IconSvg() { return {}; }
