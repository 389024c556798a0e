// The web backend of the window layer: start-up, its dialogs, its images and the page's entry.
#include "platform.h"

#include "imagesource.h"
#include "restable_script.h"
#include "webdialog.h"
#include "webdom.h"
#include "winapp.h"

#include <emscripten.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

std::set<std::pair<int, int>> s_defined;  // (image, scale) the page holds
std::vector<int> s_warm;                  // the images to draw ahead, the source's first
std::size_t s_nWarmNext = 0;              // the next of them to make ready
int s_nWarmScale = 0;

// An icon control is 32 logical pixels square.
constexpr int kIconSize = 32;

}  // namespace

bool WebDefineImage(int nImage, int nScale)
{
    if (s_defined.count({nImage, nScale}))
        return true;
    CImagePixels image;
    const int nID = nImage < 0 ? -nImage : nImage;
    if (!AfxGetImagePixels(nID, nImage < 0 ? kIconSize : 0, 96 * nScale, image) ||
        image.m_nLogicalWidth <= 0 || image.m_nLogicalHeight <= 0)
        return false;
    wnd_web_define(nImage, nScale, image.m_pixels.data(), image.m_nWidth, image.m_nHeight,
                   image.m_nLogicalWidth, image.m_nLogicalHeight);
    s_defined.insert({nImage, nScale});
    return true;
}

bool WebWarmNextImage(int nScale)
{
    if (nScale != s_nWarmScale || s_warm.empty()) {
        // The ones the source names first (every use of the program shows them), then every
        // other bitmap of the resources: the first click then draws nothing for the first time.
        s_warm = AfxGetWarmImageIDs();
        for (int i = 0; i < g_nResBitmaps; ++i)
            if (std::find(s_warm.begin(), s_warm.end(), g_resBitmaps[i]) == s_warm.end())
                s_warm.push_back(g_resBitmaps[i]);
        s_nWarmScale = nScale;
        s_nWarmNext = 0;
    }
    while (s_nWarmNext < s_warm.size()) {
        const int nImage = s_warm[s_nWarmNext++];
        if (!s_defined.count({nImage, nScale})) {
            WebDefineImage(nImage, nScale);
            return s_nWarmNext < s_warm.size();
        }
    }
    return false;
}

int WebWarmFirstImages(int nScale)
{
    int nFirst = 0;
    for (int nImage : AfxGetWarmImageIDs())
        if (WebDefineImage(nImage, nScale) && !nFirst)
            nFirst = nImage;
    return nFirst;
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
