#include "TrayIcon.h"

#include "Exceptions.h"

#include <QCursor>

namespace {

// The notification area shows at most this many characters of a tip.
constexpr qsizetype MaxTipLength = 63;

QString TipText(const QString& text) {
    if (text.size() <= MaxTipLength)
        return text;
    // Never cut a character in two: drop a lone first half of a surrogate pair.
    const bool splitsPair = text.at(MaxTipLength - 1).isHighSurrogate();
    return text.left(splitsPair ? MaxTipLength - 1 : MaxTipLength);
}

} // namespace

TTrayIcon::TTrayIcon(QObject* owner, std::unique_ptr<TNotifyArea> area, TTrayTakeOver takeOver)
    : QObject(owner), area_(std::move(area)), icon_(QApplication::windowIcon()),
      takesOver_(takeOver == TTrayTakeOver::MinimiseAndRestore) {
    shellRecord_.Icon = icon_;
    // A new component has no hint yet, so the tip starts as the application's title.
    SetTip(Application->Title());
    area_->OnMouse = [this](TNotifyArea::Mouse event) { HandleTrayMessage(event); };

    minimized_ = Application->Minimized();
    // An icon beside the program's own leaves the hooks alone: taking them, it would leave
    // the program's icon deaf to minimise and restore, and hand back stale ones when destroyed.
    if (!takesOver_)
        return;
    previousOnMinimize_ = std::move(Application->OnMinimize);
    previousOnRestore_ = std::move(Application->OnRestore);
    Application->OnMinimize = [this](QObject* sender) { MinimizeHook(sender); };
    Application->OnRestore = [this](QObject* sender) { RestoreHook(sender); };
}

TTrayIcon::~TTrayIcon() {
    if (active_)
        DeleteShellIcon();
    if (takesOver_ && Application) {
        Application->OnMinimize = std::move(previousOnMinimize_);
        Application->OnRestore = std::move(previousOnRestore_);
    }
}

void TTrayIcon::SetActive(bool value) {
    active_ = value;
    if (active_ && (minimized_ || separateIcon_))
        AddShellIcon();
    else
        DeleteShellIcon();
}

void TTrayIcon::SetHint(const QString& value) {
    if (value == hint_)
        return;
    hint_ = value;
    // An empty hint gives an empty tip: the title stands in only for a new component.
    SetTip(hint_);
    ModifyShellIcon();
}

void TTrayIcon::SetIcon(const QIcon& value) {
    if (value.cacheKey() == icon_.cacheKey())
        return;
    icon_ = value;
    shellRecord_.Icon = icon_;
    ModifyShellIcon();
}

void TTrayIcon::SetSeparateIcon(bool value) {
    separateIcon_ = value;
    if (separateIcon_) {
        if (active_)
            AddShellIcon();
    } else if (active_ && !minimized_) {
        DeleteShellIcon();
    }
}

void TTrayIcon::SetTip(const QString& text) {
    shellRecord_.Tip = TipText(text);
    shellRecord_.HasTip = !text.isEmpty();
}

void TTrayIcon::AddShellIcon() {
    if (!active_ || !iconAbsent_)
        return;
    // Asked each time an icon is wanted, not once: a tray host may have started, or gone,
    // since the last time.
    shellPresent_ = area_->Present();
    if (!shellPresent_)
        return;
    shellRecord_.Menu = PopupMenu;
    if (!area_->Add(shellRecord_))
        throw EOutOfResources(QStringLiteral("Cannot create shell notification icon"));
    iconAbsent_ = false;
}

void TTrayIcon::ModifyShellIcon() {
    // Sent while the icon is absent too; it then changes nothing.
    if (active_ && shellPresent_) {
        shellRecord_.Menu = PopupMenu;
        area_->Modify(shellRecord_);
    }
}

void TTrayIcon::DeleteShellIcon() {
    if (shellPresent_)
        area_->Delete(shellRecord_);
    iconAbsent_ = true;
}

void TTrayIcon::HandleTrayMessage(TNotifyArea::Mouse event) {
    switch (event) {
    case TNotifyArea::Mouse::LeftUp:
        if (OnClick)
            OnClick(this);
        break;
    case TNotifyArea::Mouse::LeftDoubleClick:
    case TNotifyArea::Mouse::Activate: // what a tray without double-clicks sends instead
        if (OnDblClick)
            OnDblClick(this);
        break;
    case TNotifyArea::Mouse::RightUp:
        HandleRightClick();
        break;
    }
}

void TTrayIcon::HandleRightClick() {
    // The menu is the tray's own: it went with the icon and the tray shows it by itself.
    const QPoint position = QCursor::pos();
    if (OnRightClick)
        OnRightClick(this, Qt::RightButton, Qt::NoModifier, position.x(), position.y());
}

void TTrayIcon::MinimizeHook(QObject* sender) {
    if (active_) {
        try {
            AddShellIcon();
        } catch (const EOutOfResources& error) {
            Application->ShowException(error);
        }
        // Without an icon to come back through, the taskbar entry stays.
        if (!iconAbsent_)
            Application->HideMainWindow();
    }
    minimized_ = true;
    if (OnMinimize)
        OnMinimize(sender);
}

void TTrayIcon::RestoreHook(QObject* sender) {
    if (active_) {
        Application->ShowMainWindowRestored();
        if (!separateIcon_)
            DeleteShellIcon();
    }
    if (OnRestore)
        OnRestore(sender);
    minimized_ = false;
}
