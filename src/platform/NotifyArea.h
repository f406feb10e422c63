#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

// What the tray component hands to the notification area: the icon, its tip and its menu.
struct TNotifyIconRecord {
    QIcon Icon;
    QString Tip;
    bool HasTip = false;
    // Shown by the tray itself: a D-Bus tray host reads it over D-Bus and draws it, an
    // embedded tray icon pops it up on a right click. Not owned.
    QMenu* Menu = nullptr;
};

// The desktop's notification-area service, kept behind an interface so that the tray
// component can be tested against a recording fake.
class TNotifyArea {
public:
    // Activate is a D-Bus tray item's own action (a click on it): such trays know no
    // double-click and send this instead.
    enum class Mouse { LeftUp, LeftDoubleClick, RightUp, Activate };

    virtual ~TNotifyArea() = default;
    virtual bool Present() const = 0;
    // True when the icon is in the notification area afterwards.
    virtual bool Add(const TNotifyIconRecord& record) = 0;
    virtual void Modify(const TNotifyIconRecord& record) = 0;
    virtual void Delete(const TNotifyIconRecord& record) = 0;

    // Mouse events over the icon, for the one component that owns it.
    std::function<void(Mouse)> OnMouse;
};

// What an activation of the system tray icon means. A D-Bus tray item has no geometry on
// screen and reports its activation as a trigger; an embedded icon has a real one and sends
// a trigger for each single click.
std::optional<TNotifyArea::Mouse> MouseFromActivation(QSystemTrayIcon::ActivationReason reason,
                                                      const QRect& iconGeometry);

// The real notification area, through QSystemTrayIcon.
class TSystemNotifyArea : public TNotifyArea {
public:
    TSystemNotifyArea();
    ~TSystemNotifyArea() override;
    bool Present() const override;
    bool Add(const TNotifyIconRecord& record) override;
    void Modify(const TNotifyIconRecord& record) override;
    void Delete(const TNotifyIconRecord& record) override;

private:
    void DropIcon();

    std::unique_ptr<QSystemTrayIcon> icon_;
};
