#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class QSystemTrayIcon;

// What the tray component hands to the notification area: the icon and its tip.
struct TNotifyIconRecord {
    QIcon Icon;
    QString Tip;
    bool HasTip = false;
};

// The desktop's notification-area service, kept behind an interface so that the tray
// component can be tested against a recording fake.
class TNotifyArea {
public:
    enum class Mouse { LeftUp, LeftDoubleClick, RightUp };

    virtual ~TNotifyArea() = default;
    virtual bool Present() const = 0;
    // True when the icon is in the notification area afterwards.
    virtual bool Add(const TNotifyIconRecord& record) = 0;
    virtual void Modify(const TNotifyIconRecord& record) = 0;
    virtual void Delete(const TNotifyIconRecord& record) = 0;

    // Mouse events over the icon, for the one component that owns it.
    std::function<void(Mouse)> OnMouse;
};

// The real notification area, through QSystemTrayIcon.
class SystemNotifyArea : public TNotifyArea {
public:
    SystemNotifyArea();
    ~SystemNotifyArea() override;
    bool Present() const override;
    bool Add(const TNotifyIconRecord& record) override;
    void Modify(const TNotifyIconRecord& record) override;
    void Delete(const TNotifyIconRecord& record) override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};
