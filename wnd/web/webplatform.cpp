// The web backend of the window layer: start-up, its dialogs, its images and the page's entry.
#include "platform.h"

#include "cardart.h"
#include "restable_script.h"
#include "webdialog.h"
#include "webdom.h"
#include "winapp.h"

#include <emscripten.h>

#include <set>
#include <utility>

namespace {

std::set<std::pair<int, int>> s_defined;  // (image, scale) the page holds
int s_nWarmNext = 0;                      // the next bitmap to make ready, by table place
int s_nWarmScale = 0;

bool Render(int nImage, int nScale, CArtImage& image)
{
    // An icon control is 32 logical pixels square: the 32 pixel drawing at 1x, the smooth one
    // above it.
    if (nImage < 0)
        return RenderIcon(32 * nScale, image);
    return RenderCard(nImage, nScale, image);
}

}  // namespace

bool WebDefineImage(int nImage, int nScale)
{
    if (s_defined.count({nImage, nScale}))
        return true;
    CArtImage image;
    if (!Render(nImage, nScale, image))
        return false;
    wnd_web_define(nImage, nScale, image.m_pixels.data(), image.m_nWidth, image.m_nHeight);
    s_defined.insert({nImage, nScale});
    return true;
}

bool WebWarmNextImage(int nScale)
{
    if (nScale != s_nWarmScale) {
        s_nWarmScale = nScale;
        s_nWarmNext = 0;
    }
    for (; s_nWarmNext < g_nResBitmaps; ++s_nWarmNext) {
        const int nImage = g_resBitmaps[s_nWarmNext];
        if (!s_defined.count({nImage, nScale})) {
            WebDefineImage(nImage, nScale);
            return ++s_nWarmNext < g_nResBitmaps;
        }
    }
    return false;
}

bool CPlatform::Startup()
{
    return true;
}

void CPlatform::Shutdown() {}

std::unique_ptr<CDlgWindow> DlgCreateWindow(CDialog* pDlg, const CResDialog& tmpl,
                                            CDlgWindow* pOwner)
{
    return std::make_unique<CWebDialog>(pDlg, tmpl, pOwner);
}

HBITMAP CPlatform::LoadBitmap(int nID)
{
    if (!ResHasBitmap(nID))
        return nullptr;
    return reinterpret_cast<HBITMAP>(new CDlgImage{nID});
}

// The page runs the program with this, as often as it likes: each run is one start of the
// program, to its end, and returns the program's exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int wnd_web_run()
{
    static char s_szCmdLine[] = "";
    return AfxWinMain(nullptr, nullptr, s_szCmdLine, SW_SHOWNORMAL);
}
