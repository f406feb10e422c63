#include "NotifyArea.h"

#include <QMenu>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <cstdlib>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif
#endif

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)

// How long to wait for the session bus to answer, so that a stuck bus cannot hang a minimise.
constexpr int BusAnswerMs = 1000;

// A D-Bus tray: a watcher on the session bus with a host registered that shows its items.
bool StatusNotifierHostRunning() {
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(watcher).value())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage answer = bus.call(get, QDBus::Block, BusAnswerMs);
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
           answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

// An embedded-icon tray: a window owns the screen's system tray selection.
bool EmbeddingTrayRunning() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen))
        std::free(host);
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()),
        nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
#else
    return false;
#endif
}

bool TrayRunning() {
    return StatusNotifierHostRunning() || EmbeddingTrayRunning();
}

#else

bool TrayRunning() {
    return true; // the taskbar's notification area is always there
}

#endif

// Qt settles on D-Bus or embedded icons at its first question about the tray and keeps that
// choice for the rest of the run. Asked while no tray runs, it would never use a panel that
// starts later; so it is asked only once one runs.
bool qtAskedAboutTray = false;

} // namespace

std::optional<TNotifyArea::Mouse> MouseFromActivation(QSystemTrayIcon::ActivationReason reason,
                                                      const QRect& iconGeometry) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return iconGeometry.isEmpty() ? TNotifyArea::Mouse::Activate : TNotifyArea::Mouse::LeftUp;
    case QSystemTrayIcon::DoubleClick:
        return TNotifyArea::Mouse::LeftDoubleClick;
    case QSystemTrayIcon::Context:
        return TNotifyArea::Mouse::RightUp;
    default:
        return std::nullopt;
    }
}

TSystemNotifyArea::TSystemNotifyArea() = default;

TSystemNotifyArea::~TSystemNotifyArea() = default;

bool TSystemNotifyArea::Present() const {
    if (!qtAskedAboutTray) {
        if (!TrayRunning())
            return false;
        qtAskedAboutTray = true;
    }
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TSystemNotifyArea::Add(const TNotifyIconRecord& record) {
    // A new icon for each add: Qt fixes an icon's kind of tray when it makes it, and the tray
    // may have changed since the last one. Made only here, so a program that never goes to
    // the tray pays nothing for it.
    DropIcon();
    icon_ = std::make_unique<QSystemTrayIcon>();
    QSystemTrayIcon* icon = icon_.get();
    QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                     [this, icon](QSystemTrayIcon::ActivationReason reason) {
                         const std::optional<Mouse> event =
                             MouseFromActivation(reason, icon->geometry());
                         if (event && OnMouse)
                             OnMouse(*event);
                     });
    icon->setContextMenu(record.Menu);
    icon->setIcon(record.Icon);
    icon->setToolTip(record.HasTip ? record.Tip : QString());
    icon->show();
    const bool added = Present() && icon->isVisible();
    // A refused icon must not turn up by itself when a tray host starts later.
    if (!added)
        DropIcon();
    return added;
}

void TSystemNotifyArea::Modify(const TNotifyIconRecord& record) {
    if (!icon_)
        return;
    // This runs on every refresh while minimised: only pass on what has changed.
    if (record.Icon.cacheKey() != icon_->icon().cacheKey())
        icon_->setIcon(record.Icon);
    const QString tip = record.HasTip ? record.Tip : QString();
    if (tip != icon_->toolTip())
        icon_->setToolTip(tip);
    if (record.Menu != icon_->contextMenu())
        icon_->setContextMenu(record.Menu);
}

void TSystemNotifyArea::Delete(const TNotifyIconRecord&) {
    DropIcon();
}

void TSystemNotifyArea::DropIcon() {
    if (!icon_)
        return;
    // Often asked from inside the icon's own activation (a click that restores the window),
    // so the icon goes once that has returned.
    QSystemTrayIcon* icon = icon_.release();
    QObject::disconnect(icon, nullptr, nullptr, nullptr);
    icon->hide();
    icon->deleteLater();
}
