#pragma once

#include "Application.h"
#include "NotifyArea.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QMenu;

using TMouseEvent = std::function<void(QObject* sender, Qt::MouseButton button,
                                       Qt::KeyboardModifiers shift, int x, int y)>;

// Whether an icon takes over the application's minimise and restore: the program's own icon
// does; an icon beside it takes nothing, and is then shown as a separate icon.
enum class TTrayTakeOver { MinimiseAndRestore, None };

// Keeps one icon with a tip in the notification area, turns clicks on it into events, and
// takes over the application's minimise and restore notifications: while active, minimising
// moves the program from the taskbar into the notification area and restoring moves it back.
class TTrayIcon : public QObject {
public:
    explicit TTrayIcon(QObject* owner,
                       std::unique_ptr<TNotifyArea> area = std::make_unique<TSystemNotifyArea>(),
                       TTrayTakeOver takeOver = TTrayTakeOver::MinimiseAndRestore);
    ~TTrayIcon() override;

    bool Active() const { return active_; }
    void SetActive(bool value);
    QString Hint() const { return hint_; }
    void SetHint(const QString& value);
    QIcon Icon() const { return icon_; }
    void SetIcon(const QIcon& value);
    bool SeparateIcon() const { return separateIcon_; }
    void SetSeparateIcon(bool value);

    // Handed to the notification area with the icon, which shows it on a right click (or a
    // D-Bus tray host, from its own menu); takes effect at the next add or change. Not owned.
    QMenu* PopupMenu = nullptr;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnRightClick;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;

private:
    void AddShellIcon();
    void ModifyShellIcon();
    void DeleteShellIcon();
    void HandleTrayMessage(TNotifyArea::Mouse event);
    void HandleRightClick();
    void MinimizeHook(QObject* sender);
    void RestoreHook(QObject* sender);
    void SetTip(const QString& text);

    std::unique_ptr<TNotifyArea> area_;
    TNotifyIconRecord shellRecord_;
    bool active_ = false;
    QString hint_;
    QIcon icon_;
    bool separateIcon_ = false;
    bool shellPresent_ = true; // as last asked; asked only when an icon is wanted
    bool minimized_ = false;
    bool iconAbsent_ = true;
    bool takesOver_ = true;
    TNotifyEvent previousOnMinimize_;
    TNotifyEvent previousOnRestore_;
};
