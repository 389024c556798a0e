// The display check run before Qt starts, so that a missing display is a message, not an abort.
#include "qtdisplay.h"

#include <QByteArray>
#include <QLibrary>
#include <QLibraryInfo>
#include <QList>
#include <QString>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// The platform plugin loads, with the libraries it needs.
bool PluginLoads(const QByteArray& platform)
{
    // "xcb" gives /platforms/libqxcb.so; plain "wayland" is the exception and gives
    // /platforms/libqwayland-generic.so.
    const QString strFile = QStringLiteral("/platforms/lib") +
                            (platform == "wayland" ? QStringLiteral("qwayland-generic")
                                                   : QStringLiteral("q") + QString::fromLatin1(platform)) +
                            QStringLiteral(".so");
    // Directories from the environment come before Qt's own. Empty pieces are skipped, as one
    // would turn into a path from the root.
    QStringList dirs = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(u':', Qt::SkipEmptyParts);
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
// Points into libxcb, so the library must stay loaded for as long as s_pXConnection is set.
void (*s_pfnDisconnect)(void*) = nullptr;

bool XServerAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // libxcb is what the X11 plugin uses; loading it here links nothing new into the program.
    void* pLib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!pLib)
        return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto pfnConnect = reinterpret_cast<Connect>(dlsym(pLib, "xcb_connect"));
    const auto pfnHasError = reinterpret_cast<HasError>(dlsym(pLib, "xcb_connection_has_error"));
    const auto pfnDisconnect = reinterpret_cast<Disconnect>(dlsym(pLib, "xcb_disconnect"));
    if (!pfnConnect || !pfnHasError || !pfnDisconnect) {
        dlclose(pLib);
        return false;
    }
    // A null name makes libxcb read DISPLAY itself. A failed connection still comes back as an
    // object, so the error query decides, and the object has to be disconnected either way.
    void* pConnection = pfnConnect(nullptr, nullptr);
    const bool bAnswers = pConnection && pfnHasError(pConnection) == 0;
    // Only the first good connection is kept. If the list names xcb twice, the second probe drops
    // its own connection and its own reference to the library, while the first reference keeps the
    // library loaded.
    if (bAnswers && !s_pXConnection) {
        s_pXConnection = pConnection;
        s_pfnDisconnect = pfnDisconnect;
        return true;  // the library stays loaded with the connection
    }
    // Disconnecting comes before dlclose, because the function lives in the library being
    // released.
    if (pConnection)
        pfnDisconnect(pConnection);
    dlclose(pLib);
    return bAnswers;
}

bool WaylandAnswers()
{
    QByteArray socketName = qgetenv("WAYLAND_DISPLAY");
    if (socketName.isEmpty())
        socketName = "wayland-0";
    // A relative name is looked up in the runtime directory: "wayland-0" with /run/user/1000
    // becomes /run/user/1000/wayland-0. An absolute path is used as it is.
    if (!socketName.startsWith('/')) {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return false;
        socketName = runtimeDir + '/' + socketName;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that just fills sun_path is refused too, which leaves at least one byte of the zeroed
    // address as the terminator.
    if (static_cast<std::size_t>(socketName.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketName.constData(), static_cast<std::size_t>(socketName.size()));
    const int nSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nSocket < 0)
        return false;
    // An accepted connection is the whole test: nothing is sent, and the socket is closed at once.
    const bool bAnswers = connect(nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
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
    // Wayland is tried first when either variable points to it; xcb is always the last candidate.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        candidates.append("wayland");
    candidates.append("xcb");
    return candidates;
}

}  // namespace

// Takes the candidates in order and stops at the first that can work. The server is asked before
// the plugin is loaded, so a platform without a display never counts as a missing plugin.
bool QtCanShowWindows(std::string& strReason)
{
    QByteArray missingPlugin;
    for (const QByteArray& candidate : Candidates()) {
        // Cuts off platform arguments: "offscreen:size=1" is judged as "offscreen".
        const QByteArray platform = candidate.split(':').first().trimmed();
        bool bAnswers = true;
        if (platform == "xcb")
            bAnswers = XServerAnswers();
        else if (platform.startsWith("wayland"))
            bAnswers = WaylandAnswers();
        else if (!platform.isEmpty())
            return true;
        if (!bAnswers)
            continue;
        if (PluginLoads(platform))
            return true;
        missingPlugin = platform;
    }
    // A server that answered but lacked its plugin is the more precise reason, so it wins over the
    // display message. With several such platforms the last one is named.
    if (!missingPlugin.isEmpty()) {
        strReason = "the Qt platform plugin '" + missingPlugin.toStdString() + "' cannot be loaded";
        return false;
    }
    const auto describe = [](const char* pszName) {
        const QByteArray value = qgetenv(pszName);
        return value.isEmpty() ? QByteArray("unset") : "'" + value + "'";
    };
    strReason = ("no display to open the window on (DISPLAY " + describe("DISPLAY") + ", WAYLAND_DISPLAY " +
                 describe("WAYLAND_DISPLAY") + ")")
                    .toStdString();
    return false;
}

// Does nothing when no connection is held, and clearing the pointer makes a second call harmless.
// Called before Qt has connected, it would give up the client that keeps the X server from
// resetting.
void QtEndDisplayCheck()
{
    if (s_pXConnection)
        s_pfnDisconnect(s_pXConnection);
    s_pXConnection = nullptr;
}
