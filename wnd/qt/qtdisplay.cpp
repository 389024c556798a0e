// The display check run before Qt starts, so that a missing display is a message, not an abort.
#include "qtdisplay.h"

#include "winapp.h"

#include <QByteArray>
#include <QLibrary>
#include <QLibraryInfo>
#include <QList>
#include <QString>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// The platform plugin loads, with the libraries it needs.
bool PluginLoads(const QByteArray& platform)
{
    const QString strFile =
        QStringLiteral("/platforms/lib") +
        (platform == "wayland" ? QStringLiteral("qwayland-generic")
                               : QStringLiteral("q") + QString::fromLatin1(platform)) +
        QStringLiteral(".so");
    QStringList dirs =
        QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(u':', Qt::SkipEmptyParts);
    dirs.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString& strDir : dirs) {
        QLibrary plugin(strDir + strFile);
        if (plugin.load())
            return true;  // stays loaded: Qt loads it again in a moment
    }
    return false;
}

// The probe's X connection, held until Qt has its own: a server whose only client leaves
// resets itself, and Qt would wait for that.
void* s_pXConnection = nullptr;
void (*s_pfnDisconnect)(void*) = nullptr;

// A value from the environment as one short printable line: it goes into a message.
std::string Printable(const QByteArray& value)
{
    std::string str;
    for (const char c : value.left(60))
        str += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (value.size() > 60)
        str += "...";
    return str;
}

std::string Described(const char* pszName)
{
    const QByteArray value = qgetenv(pszName);
    if (value.isEmpty())
        return "unset";
    std::string str(1, '\'');
    str += Printable(value);
    str += '\'';
    return str;
}

// libxcb writes a server's refusal to stderr itself, unterminated; the pipe takes it instead so
// that it can go into the one line of the message.
class CStderrCapture {
public:
    CStderrCapture()
    {
        int fds[2];
        m_nSaved = dup(STDERR_FILENO);
        if (m_nSaved < 0 || pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        m_nRead = fds[0];
    }
    ~CStderrCapture()
    {
        if (m_nSaved >= 0) {
            dup2(m_nSaved, STDERR_FILENO);
            close(m_nSaved);
        }
        if (m_nRead >= 0)
            close(m_nRead);
    }
    QByteArray Text() const
    {
        char sz[256];
        const ssize_t n = m_nRead >= 0 ? read(m_nRead, sz, sizeof sz) : -1;
        return n > 0 ? QByteArray(sz, n).trimmed() : QByteArray();
    }

private:
    int m_nSaved = -1;
    int m_nRead = -1;
};

// How long an X server may take to answer a new connection; a local one answers in
// milliseconds, a forwarded one over a slow link in a second or two.
constexpr int kConnectSeconds = 15;

bool XServerAnswers(std::string& strWhy)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        strWhy = "DISPLAY is unset";
        return false;
    }
    const std::string strDisplay = "the X server at DISPLAY " + Described("DISPLAY");
    // libxcb is what the X11 plugin uses; loading it here links nothing new into the program.
    void* pLib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!pLib) {
        strWhy = "libxcb cannot be loaded";
        return false;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto pfnConnect = reinterpret_cast<Connect>(dlsym(pLib, "xcb_connect"));
    const auto pfnHasError = reinterpret_cast<HasError>(dlsym(pLib, "xcb_connection_has_error"));
    const auto pfnDisconnect = reinterpret_cast<Disconnect>(dlsym(pLib, "xcb_disconnect"));
    if (!pfnConnect || !pfnHasError || !pfnDisconnect) {
        dlclose(pLib);
        strWhy = "libxcb cannot be loaded";
        return false;
    }
    int nScreen = 0;
    void* pConnection = nullptr;
    QByteArray refusal;
    {
        const CStderrCapture capture;
        // The screen number asked for makes libxcb check that the server has that screen. A
        // server that accepts and never answers (stopped, hung) would hold libxcb for ever, so
        // the connection is made on a thread of its own and waited for a while.
        struct CAttempt {
            std::mutex m_mutex;
            std::condition_variable m_done;
            bool m_bDone = false;
            void* m_pConnection = nullptr;
            int m_nScreen = 0;
        };
        auto pAttempt = std::make_shared<CAttempt>();
        std::thread([pAttempt, pfnConnect] {
            int nThisScreen = 0;
            void* p = pfnConnect(nullptr, &nThisScreen);
            const std::lock_guard<std::mutex> lock(pAttempt->m_mutex);
            pAttempt->m_pConnection = p;
            pAttempt->m_nScreen = nThisScreen;
            pAttempt->m_bDone = true;
            pAttempt->m_done.notify_one();
        }).detach();
        std::unique_lock<std::mutex> lock(pAttempt->m_mutex);
        if (!pAttempt->m_done.wait_for(lock, std::chrono::seconds(kConnectSeconds),
                                       [&] { return pAttempt->m_bDone; })) {
            // The thread and its connection stay behind; the process is about to end.
            strWhy = strDisplay + " accepted the connection but did not answer in " +
                     std::to_string(kConnectSeconds) + " s";
            return false;
        }
        pConnection = pAttempt->m_pConnection;
        nScreen = pAttempt->m_nScreen;
        refusal = capture.Text();
    }
    const int nError = pConnection ? pfnHasError(pConnection) : 1;
    if (nError == 0 && !s_pXConnection) {
        s_pXConnection = pConnection;
        s_pfnDisconnect = pfnDisconnect;
        return true;  // the library stays loaded with the connection
    }
    if (pConnection)
        pfnDisconnect(pConnection);
    dlclose(pLib);
    // xcb's error codes: 5 an unreadable display name, 6 a screen the server does not have.
    if (nError == 5)
        strWhy = "DISPLAY " + Described("DISPLAY") + " is not a display name";
    else if (nError == 6)
        strWhy = strDisplay + " has no screen " + std::to_string(nScreen);
    else if (!refusal.isEmpty())
        strWhy = strDisplay + " refused the connection: " + Printable(refusal);
    else if (nError != 0)
        strWhy = strDisplay + " does not answer";
    return nError == 0;
}

// Platforms that draw straight on a device: Qt aborts, or waits for ever, without one.
bool DeviceThere(const QByteArray& platform, const QByteArray& options, std::string& strWhy)
{
    const auto usable = [](const QByteArray& path) {
        return access(path.constData(), R_OK | W_OK) == 0;
    };
    QByteArray frameBuffer = "/dev/fb0";
    for (const QByteArray& option : options.split(':'))
        if (option.startsWith("fb="))
            frameBuffer = option.mid(3);
    if (platform == "linuxfb") {
        if (usable(frameBuffer))
            return true;
        strWhy = "the Qt platform 'linuxfb' needs a frame buffer and " + Printable(frameBuffer) +
                 " cannot be opened";
        return false;
    }
    for (int i = 0; i < 16; ++i)
        if (usable("/dev/dri/card" + QByteArray::number(i)))
            return true;
    if (platform == "eglfs" && usable(frameBuffer))
        return true;
    strWhy = "the Qt platform '" + Printable(platform) +
             "' needs a graphics device (/dev/dri/card*) and there is none to open";
    return false;
}

bool WaylandAnswers(std::string& strWhy)
{
    QByteArray socketName = qgetenv("WAYLAND_DISPLAY");
    if (socketName.isEmpty())
        socketName = "wayland-0";
    strWhy = "no Wayland compositor answers (WAYLAND_DISPLAY " + Described("WAYLAND_DISPLAY") + ")";
    if (!socketName.startsWith('/')) {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return false;
        socketName = runtimeDir + '/' + socketName;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(socketName.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketName.constData(),
                static_cast<std::size_t>(socketName.size()));
    const int nSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nSocket < 0)
        return false;
    const bool bAnswers =
        connect(nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(nSocket);
    return bAnswers;
}

// The platforms Qt tries, in its order.
QList<QByteArray> Candidates()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty())
        return chosen.split(';');
    QList<QByteArray> candidates;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        candidates.append("wayland");
    candidates.append("xcb");
    return candidates;
}

}  // namespace

bool QtCanShowWindows(std::string& strReason)
{
    const bool bChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    std::string strWhy;
    bool bDisplayless = true;
    for (const QByteArray& candidate : Candidates()) {
        const qsizetype nColon = candidate.indexOf(':');
        const QByteArray platform = (nColon < 0 ? candidate : candidate.left(nColon)).trimmed();
        const QByteArray options = nColon < 0 ? QByteArray() : candidate.mid(nColon + 1);
        if (platform.isEmpty())
            continue;
        std::string strThis;
        bool bUsable = true;
        if (platform == "xcb") {
            bUsable = XServerAnswers(strThis);
            bDisplayless = bDisplayless && qEnvironmentVariableIsEmpty("DISPLAY");
        } else if (platform.startsWith("wayland")) {
            bUsable = WaylandAnswers(strThis);
            bDisplayless = bDisplayless && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        } else if (platform == "eglfs" || platform == "linuxfb" || platform == "minimalegl" ||
                   platform == "vkkhrdisplay") {
            bUsable = DeviceThere(platform, options, strThis);
            bDisplayless = false;
        } else {
            bDisplayless = false;
        }
        if (bUsable && !PluginLoads(platform)) {
            bUsable = false;
            strThis = "there is no Qt platform plugin '" + Printable(platform) + "' that loads";
        }
        if (bUsable) {
            // Qt tries only the one that works, without complaining about the others first.
            if (bChosen)
                qputenv("QT_QPA_PLATFORM", candidate);
            return true;
        }
        if (strWhy.find(strThis) != std::string::npos)
            continue;
        if (!strWhy.empty())
            strWhy += "; ";
        strWhy += strThis;
    }
    // The general message only where Qt would have chosen itself; a platform asked for by name
    // gets the reason it failed.
    if ((bDisplayless && !bChosen) || strWhy.empty())
        strReason = "no display to open the window on (DISPLAY " + Described("DISPLAY") +
                    ", WAYLAND_DISPLAY " + Described("WAYLAND_DISPLAY") + ")";
    else
        strReason = "cannot open a window: " + strWhy;
    return false;
}

void QtEndDisplayCheck()
{
    if (s_pXConnection)
        s_pfnDisconnect(s_pXConnection);
    s_pXConnection = nullptr;
}

namespace {

// What the program needs at the least: file descriptors (the window system's connections, Qt's
// wake-up pipes, fonts and plugins being read) and address space (Qt, its plugins, the fonts
// and the threads' stacks). Below these Qt aborts or never shows the window.
constexpr rlim_t kNeededFiles = 32;
constexpr rlim_t kNeededAddressSpace = rlim_t{256} << 20;

bool RaiseLimit(int nResource, rlim_t nNeeded, const char* pszWhat, std::string& strReason)
{
    rlimit limit{};
    if (getrlimit(nResource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= nNeeded)
        return true;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= nNeeded) {
        limit.rlim_cur = nNeeded;
        if (setrlimit(nResource, &limit) == 0)
            return true;
    }
    strReason = std::string(pszWhat) + " " + std::to_string(limit.rlim_max) +
                ", the program needs " + std::to_string(nNeeded);
    return false;
}

// A value Qt would take for a scale or a DPI that makes the dialogs unusable (nothing shown, a
// window of a few pixels, one far larger than any screen) is dropped, so Qt uses the screen's.
void DropUnusable(const char* pszName, double dLow, double dHigh, bool bWhole)
{
    const QByteArray value = qgetenv(pszName);
    if (value.isNull())
        return;
    bool bOk = false;
    const double d = bWhole ? value.trimmed().toInt(&bOk) : value.trimmed().toDouble(&bOk);
    if (bOk && std::isfinite(d) && d >= dLow && d <= dHigh)
        return;
    std::fprintf(stderr, "%s: ignoring %s='%s', not a value from %g to %g\n", AfxGetExeName(),
                 pszName, Printable(value).c_str(), dLow, dHigh);
    qunsetenv(pszName);
}

// The runtime folder Qt accepts: ours, a folder, for us alone.
bool UsableRuntimeDir(const QByteArray& path)
{
    struct stat info {};
    return !path.isEmpty() && stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 0777) == 0700;
}

bool s_bRuntimeDirBlocked = false;
QByteArray s_savedTempDir;
bool s_bHadTempDir = false;
QByteArray s_missingRuntimeDir;

// Outside a desktop session: Qt creates $TMPDIR/runtime-$USER when it finds no runtime folder,
// and libdbus, asked for a session bus that no session gave, runs dbus-launch to start one.
void StayOutOfTheSession()
{
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    const bool bRuntimeDir = UsableRuntimeDir(runtimeDir);
    if (!bRuntimeDir) {
        // Qt looks into the folder only while it starts; a temporary folder inside a file
        // cannot be made, so its attempt fails and nothing is created.
        s_bHadTempDir = qEnvironmentVariableIsSet("TMPDIR");
        s_savedTempDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", "/dev/null");
        s_bRuntimeDirBlocked = true;
        // Qt would first try to make a runtime folder that is named but missing.
        struct stat named {};
        if (!runtimeDir.isEmpty() && stat(runtimeDir.constData(), &named) != 0) {
            s_missingRuntimeDir = runtimeDir;
            qunsetenv("XDG_RUNTIME_DIR");
        }
    }
    struct stat info {};
    const bool bUserBus = bRuntimeDir && stat((runtimeDir + "/bus").constData(), &info) == 0 &&
                          S_ISSOCK(info.st_mode);
    // An address of no known transport: libdbus fails at once, with no socket and no program run.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !bUserBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

struct CHeldMessage {
    QtMsgType m_type;
    QByteArray m_category;
    QString m_strText;
};
std::vector<CHeldMessage>* s_pHeld = nullptr;
QtMessageHandler s_pfnPreviousHandler = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& strText)
{
    if (type == QtFatalMsg) {
        // Qt aborts after a fatal message; while it starts, that is a start that cannot be made.
        const QByteArray first = strText.toLocal8Bit().split('\n').first();
        std::fprintf(stderr, "%s: Qt could not start: %s\n", AfxGetExeName(),
                     Printable(first.left(120)).c_str());
        std::fflush(stderr);
        _exit(1);
    }
    // The failed attempt at a runtime folder is ours, and says nothing to the player.
    if (s_bRuntimeDirBlocked && strText.startsWith(QLatin1String("QStandardPaths:")))
        return;
    if (s_pHeld)
        s_pHeld->push_back(
            {type, context.category ? QByteArray(context.category) : QByteArray(), strText});
}

void OutOfMemory()
{
    // Nothing here allocates: the name is the application's own, the rest a constant.
    static const char kMessage[] = ": out of memory\n";
    const char* pszName = AfxGetExeName();
    (void)!write(STDERR_FILENO, pszName, std::strlen(pszName));
    (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(1);
}

}  // namespace

bool QtReadyProcess(std::string& strReason)
{
    // A closed standard stream would be the next file opened: the X connection, say, which a
    // warning written to stderr would then corrupt.
    for (int nFd = STDIN_FILENO; nFd <= STDERR_FILENO; ++nFd) {
        if (fcntl(nFd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int nNull = open("/dev/null", O_RDWR);
        if (nNull >= 0 && nNull != nFd) {
            dup2(nNull, nFd);
            close(nNull);
        }
    }
    std::set_new_handler(OutOfMemory);
    std::set_terminate([] {
        try {
            if (std::current_exception())
                std::rethrow_exception(std::current_exception());
        } catch (const std::bad_alloc&) {
            OutOfMemory();
        } catch (...) {
        }
        std::abort();
    });
    if (!RaiseLimit(RLIMIT_NOFILE, kNeededFiles,
                    "only so many files may be open (ulimit -n):", strReason) ||
        !RaiseLimit(RLIMIT_AS, kNeededAddressSpace,
                    "the address space is limited (ulimit -v, bytes):", strReason))
        return false;
    DropUnusable("QT_SCALE_FACTOR", 0.25, 8, false);
    DropUnusable("QT_FONT_DPI", 24, 768, true);
    StayOutOfTheSession();
    return true;
}

void QtHoldMessages()
{
    s_pHeld = new std::vector<CHeldMessage>;
    s_pfnPreviousHandler = qInstallMessageHandler(HoldMessage);
}

void QtReleaseMessages(bool bPassOn)
{
    qInstallMessageHandler(s_pfnPreviousHandler);
    if (s_bRuntimeDirBlocked) {
        if (s_bHadTempDir)
            qputenv("TMPDIR", s_savedTempDir);
        else
            qunsetenv("TMPDIR");
        if (!s_missingRuntimeDir.isEmpty())
            qputenv("XDG_RUNTIME_DIR", s_missingRuntimeDir);
        s_bRuntimeDirBlocked = false;
    }
    std::unique_ptr<std::vector<CHeldMessage>> pHeld(s_pHeld);
    s_pHeld = nullptr;
    if (!bPassOn)
        return;
    for (const CHeldMessage& message : *pHeld) {
        QMessageLogger logger(nullptr, 0, nullptr,
                              message.m_category.isEmpty() ? "default"
                                                           : message.m_category.constData());
        switch (message.m_type) {
        case QtDebugMsg:
            logger.debug("%s", qUtf8Printable(message.m_strText));
            break;
        case QtInfoMsg:
            logger.info("%s", qUtf8Printable(message.m_strText));
            break;
        case QtWarningMsg:
            logger.warning("%s", qUtf8Printable(message.m_strText));
            break;
        default:
            logger.critical("%s", qUtf8Printable(message.m_strText));
            break;
        }
    }
}
