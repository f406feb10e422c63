#include "NotifyArea.h"

#include <QSystemTrayIcon>

SystemNotifyArea::SystemNotifyArea() = default;

SystemNotifyArea::~SystemNotifyArea() = default;

bool SystemNotifyArea::Present() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool SystemNotifyArea::Add(const TNotifyIconRecord& record) {
    // Made on the first add, so a program that never goes to the tray pays nothing for it.
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (!OnMouse)
                                 return;
                             switch (reason) {
                             case QSystemTrayIcon::Trigger:
                                 OnMouse(Mouse::LeftUp);
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 OnMouse(Mouse::LeftDoubleClick);
                                 break;
                             case QSystemTrayIcon::Context:
                                 OnMouse(Mouse::RightUp);
                                 break;
                             default:
                                 break;
                             }
                         });
    }
    icon_->setIcon(record.Icon);
    icon_->setToolTip(record.HasTip ? record.Tip : QString());
    icon_->show();
    const bool added = QSystemTrayIcon::isSystemTrayAvailable() && icon_->isVisible();
    // A refused icon must not turn up by itself when a tray host starts later.
    if (!added)
        icon_->hide();
    return added;
}

void SystemNotifyArea::Modify(const TNotifyIconRecord& record) {
    if (!icon_)
        return;
    // This runs on every refresh while minimised: only pass on what has changed.
    if (record.Icon.cacheKey() != icon_->icon().cacheKey())
        icon_->setIcon(record.Icon);
    const QString tip = record.HasTip ? record.Tip : QString();
    if (tip != icon_->toolTip())
        icon_->setToolTip(tip);
}

void SystemNotifyArea::Delete(const TNotifyIconRecord&) {
    if (icon_)
        icon_->hide();
}
