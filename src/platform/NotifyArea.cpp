#include "NotifyArea.h"

#include "TrayHost.h"

#include <QMenu>

namespace {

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
