// Watches a program's window on the X server from outside, for the benchmarks: the time to its
// first painted frame and its peak memory, or the time from a click on Start to the new hand.
//
// Usage: framewatch startup PROGRAM [ARG...]
//          prints "<ms to the first frame> <peak KiB> <width> <height>"
//        framewatch clicks SCALE COUNT PROGRAM [ARG...]
//          starts PROGRAM with QT_SCALE_FACTOR=SCALE, clicks Start COUNT times, a little over a
//          second apart, and prints every time, then the median and the worst
//
// The window counts as painted when damage reports from the server have covered all of it; the
// new hand is on the screen when they have covered each of the player's cards that changed.
// The window is closed as a window manager closes it, and the program must then end.
#include "resource.h"
#include "restable.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

double NowMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program being watched, which a failure must not leave running.
pid_t s_child = -1;

[[noreturn]] void Fail(const char* pszWhat)
{
    if (s_child > 0)
        kill(s_child, SIGKILL);
    std::fprintf(stderr, "framewatch: %s\n", pszWhat);
    std::exit(1);
}

// Windows may go before their damage objects do; such errors mean nothing here.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// A rectangle of the window that damage reports must cover, cell by cell.
class CCoverage {
public:
    CCoverage(int nX, int nY, int nW, int nH)
        : m_nX(nX), m_nY(nY), m_nW(nW), m_nH(nH), m_cells(static_cast<std::size_t>(nW) * nH)
    {
    }

    void Clear()
    {
        std::fill(m_cells.begin(), m_cells.end(), 0);
        m_nCovered = 0;
    }
    void Add(int nX, int nY, int nW, int nH)
    {
        const int x0 = std::max(nX, m_nX), x1 = std::min(nX + nW, m_nX + m_nW);
        const int y0 = std::max(nY, m_nY), y1 = std::min(nY + nH, m_nY + m_nH);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t& cell =
                    m_cells[static_cast<std::size_t>(y - m_nY) * m_nW + (x - m_nX)];
                m_nCovered += !cell;
                cell = 1;
            }
    }
    bool Full() const { return m_nCovered == m_cells.size(); }

private:
    int m_nX, m_nY, m_nW, m_nH;
    std::vector<std::uint8_t> m_cells;
    std::size_t m_nCovered = 0;
};

class CWatch {
public:
    CWatch()
    {
        m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay)
            Fail("cannot open the display");
        int nError = 0;
        if (!XDamageQueryExtension(m_pDisplay, &m_nDamageEvent, &nError))
            Fail("the X server has no DAMAGE extension");
        int nMajor = 0, nMinor = 0;
        if (!XTestQueryExtension(m_pDisplay, &nError, &nError, &nMajor, &nMinor))
            Fail("the X server has no XTEST extension");
        XSetErrorHandler(IgnoreError);
        m_root = DefaultRootWindow(m_pDisplay);
        XSelectInput(m_pDisplay, m_root, SubstructureNotifyMask);
        XSync(m_pDisplay, False);
    }

    // Starts the program and returns the time it was started at.
    double Launch(char** ppArgs, const char* pszScale)
    {
        const double dStart = NowMs();
        m_pid = fork();
        if (m_pid < 0)
            Fail("cannot fork");
        if (m_pid > 0)
            s_child = m_pid;
        if (m_pid == 0) {
            if (pszScale)
                setenv("QT_SCALE_FACTOR", pszScale, 1);
            execvp(ppArgs[0], ppArgs);
            _exit(127);
        }
        return dStart;
    }

    // Waits for the program's window to be mapped and painted all over; returns when it was.
    double WaitForFirstFrame()
    {
        const double dDeadline = NowMs() + 30000;
        std::vector<CCoverage> whole;
        for (;;) {
            XEvent event;
            if (!Next(event, dDeadline))
                Fail("no painted window within 30 s");
            if (event.type == CreateNotify && event.xcreatewindow.parent == m_root &&
                !event.xcreatewindow.override_redirect) {
                // Watched from its creation, so that no paint goes by unseen.
                m_damages[event.xcreatewindow.window] = XDamageCreate(
                    m_pDisplay, event.xcreatewindow.window, XDamageReportRawRectangles);
            } else if (event.type == MapNotify && event.xmap.event == m_root && !m_window &&
                       m_damages.count(event.xmap.window)) {
                m_window = event.xmap.window;
                XWindowAttributes attributes;
                XGetWindowAttributes(m_pDisplay, m_window, &attributes);
                m_nWidth = attributes.width;
                m_nHeight = attributes.height;
                whole.emplace_back(0, 0, m_nWidth, m_nHeight);
            } else if (event.type == m_nDamageEvent + XDamageNotify && m_window) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (damage.drawable != m_window)
                    continue;
                whole[0].Add(damage.area.x, damage.area.y, damage.area.width, damage.area.height);
                if (whole[0].Full())
                    return NowMs();
            }
        }
    }

    // Clicks Start nCount times and returns the times to the new hand, in milliseconds.
    std::vector<double> ClickStart(int nScale, int nCount)
    {
        const CResDialog* pTemplate = ResFindDialog(IDD_CORVANTA_DIALOG);
        if (!pTemplate)
            Fail("no table template");
        // Dialog units to window pixels from the window's own size: within a pixel or two of
        // where the dialog manager put them, which the margins below allow for.
        const double dUnitX = static_cast<double>(m_nWidth) / pTemplate->m_cx;
        const double dUnitY = static_cast<double>(m_nHeight) / pTemplate->m_cy;
        int nClickX = -1, nClickY = -1;
        std::vector<CCoverage> cards;
        std::vector<XRectangle> cardRects;
        for (int i = 0; i < pTemplate->m_nControls; ++i) {
            const CResControl& c = pTemplate->m_pControls[i];
            if (c.m_nID == IDC_START) {
                nClickX = static_cast<int>((c.m_x + c.m_cx / 2.0) * dUnitX);
                nClickY = static_cast<int>((c.m_y + c.m_cy / 2.0) * dUnitY);
            }
            const bool bPlayerCard = c.m_nID == IDC_PLAYER_CARD1 ||
                                     (c.m_nID >= IDC_PLAYER_CARD2 && c.m_nID <= IDC_PLAYER_CARD5);
            if (bPlayerCard) {
                const int nMargin = 3 * nScale;
                const XRectangle rect = {static_cast<short>(c.m_x * dUnitX + nMargin),
                                         static_cast<short>(c.m_y * dUnitY + nMargin),
                                         static_cast<unsigned short>(71 * nScale - 2 * nMargin),
                                         static_cast<unsigned short>(96 * nScale - 2 * nMargin)};
                cardRects.push_back(rect);
                cards.emplace_back(rect.x, rect.y, rect.width, rect.height);
            }
        }
        if (nClickX < 0 || cards.size() != 5)
            Fail("the table template has no Start button or not five player cards");
        int nRootX = 0, nRootY = 0;
        Window child = 0;
        XTranslateCoordinates(m_pDisplay, m_window, m_root, nClickX, nClickY, &nRootX, &nRootY,
                              &child);
        // The pointer goes there first, so that the button's hover look is drawn before the clock
        // runs.
        XTestFakeMotionEvent(m_pDisplay, -1, nRootX, nRootY, 0);
        Drain(NowMs() + 500);

        std::vector<double> times;
        unsigned long nLastSum = 0;
        int nChanged = 0;
        for (int n = 0; n < nCount; ++n) {
            for (CCoverage& card : cards)
                card.Clear();
            const double dClick = NowMs();
            XTestFakeButtonEvent(m_pDisplay, 1, True, 0);
            XTestFakeButtonEvent(m_pDisplay, 1, False, 0);
            XFlush(m_pDisplay);
            // A place that gets the card it had keeps its picture; the hand is shown when the
            // last place that changed has been painted over. Two deals within one second are
            // alike, so the next click waits for the next second.
            const double dNext = dClick + 1100;
            double dShown = 0;
            XEvent event;
            while (Next(event, dNext)) {
                if (event.type != m_nDamageEvent + XDamageNotify)
                    continue;
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (damage.drawable != m_window)
                    continue;
                for (CCoverage& card : cards) {
                    const bool bWasFull = card.Full();
                    card.Add(damage.area.x, damage.area.y, damage.area.width, damage.area.height);
                    if (!bWasFull && card.Full())
                        dShown = NowMs();
                }
            }
            if (dShown == 0)
                Fail("a click on Start painted no card");
            times.push_back(dShown - dClick);
            // The cards as the server shows them, to make sure each click dealt a new hand.
            const unsigned long nSum = CardsSum(cardRects);
            nChanged += n == 0 || nSum != nLastSum;
            nLastSum = nSum;
        }
        if (nChanged < nCount / 2)
            Fail("the clicks did not deal new hands");
        return times;
    }

    // Closes the window as a window manager would; returns the program's peak memory in KiB.
    long Close()
    {
        if (m_window) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = m_window;
            event.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] =
                static_cast<long>(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(m_pDisplay, m_window, False, NoEventMask, &event);
            XFlush(m_pDisplay);
        }
        int nStatus = 0;
        rusage usage{};
        const double dDeadline = NowMs() + 10000;
        while (wait4(m_pid, &nStatus, WNOHANG, &usage) == 0) {
            if (NowMs() > dDeadline) {
                kill(m_pid, SIGKILL);
                Fail("the program did not end when its window was closed");
            }
            Drain(NowMs() + 5);
        }
        s_child = -1;
        if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
            Fail("the program did not end normally when its window was closed");
        return usage.ru_maxrss;
    }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    bool Next(XEvent& event, double dDeadline)
    {
        while (!XPending(m_pDisplay)) {
            const double dLeft = dDeadline - NowMs();
            if (dLeft <= 0)
                return false;
            pollfd fd = {ConnectionNumber(m_pDisplay), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(dLeft) + 1);
        }
        XNextEvent(m_pDisplay, &event);
        return true;
    }

    void Drain(double dUntil)
    {
        XEvent event;
        while (Next(event, dUntil)) {
        }
    }

    unsigned long CardsSum(const std::vector<XRectangle>& rects)
    {
        unsigned long nSum = 0;
        for (const XRectangle& r : rects) {
            XImage* pImage =
                XGetImage(m_pDisplay, m_window, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
            if (!pImage)
                continue;
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    nSum = nSum * 31 + XGetPixel(pImage, x, y);
            XDestroyImage(pImage);
        }
        return nSum;
    }

    Display* m_pDisplay = nullptr;
    Window m_root = 0;
    Window m_window = 0;
    int m_nDamageEvent = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    pid_t m_pid = -1;
    std::map<Window, Damage> m_damages;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "startup") == 0) {
        CWatch watch;
        const double dStart = watch.Launch(argv + 2, nullptr);
        const double dFrame = watch.WaitForFirstFrame();
        const long nPeak = watch.Close();
        std::printf("%.2f %ld %d %d\n", dFrame - dStart, nPeak, watch.Width(), watch.Height());
        return 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "clicks") == 0) {
        const int nScale = std::atoi(argv[2]), nCount = std::atoi(argv[3]);
        if (nScale < 1 || nScale > 3 || nCount < 1)
            Fail("scale 1 to 3 and a count of at least one");
        CWatch watch;
        watch.Launch(argv + 4, argv[2]);
        watch.WaitForFirstFrame();
        const std::vector<double> times = watch.ClickStart(nScale, nCount);
        watch.Close();
        for (double dTime : times)
            std::printf("%.2f ", dTime);
        std::printf("\nmedian %.2f worst %.2f\n", Median(times),
                    *std::max_element(times.begin(), times.end()));
        return 0;
    }
    std::fprintf(stderr, "usage: framewatch startup PROGRAM [ARG...]\n"
                         "       framewatch clicks SCALE COUNT PROGRAM [ARG...]\n");
    return 2;
}
