#include "Application.h"

#include "Exceptions.h"
#include "MessageDlg.h"

#include <QEvent>
#include <QMetaObject>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <utility>

TApplication* Application = nullptr;

namespace {

// A screen frame at 60 Hz.
constexpr qint64 FrameMs = 16;

QString TextOf(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    return own ? own->Message() : QString::fromUtf8(error.what());
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The program ends only through Terminate, so closing a dialog opened from the tray
    // while the main window is hidden never ends it.
    setQuitOnLastWindowClosed(false);
    heldRepaintsDue_.setSingleShot(true);
    QObject::connect(&heldRepaintsDue_, &QTimer::timeout, this, [this] { AskHeldRepaints(); });
    Application = this;
}

TApplication::~TApplication() {
    Application = nullptr;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Events for objects on other threads (Qt Network's) come here too, on those threads.
    if (QThread::currentThread() != thread())
        return NotifyOnOtherThread(receiver, event);
    if (HoldRepaint(receiver, event))
        return true;
    ++notifyDepth_;
    const auto delivered = qScopeGuard([this] { --notifyDepth_; });
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception(QStringLiteral("Unknown error")));
    }
    return false;
}

// The counts and the held repaints are the GUI thread's alone, and boxes are shown only from
// it: an exception escaping on another thread is shown there, by its text (the exception
// object cannot cross).
bool TApplication::NotifyOnOtherThread(QObject* receiver, QEvent* event) {
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        text = TextOf(error);
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    QMetaObject::invokeMethod(
        this, [text] { MessageDlg(text, TMsgDlgType::mtError, mbOK); }, Qt::QueuedConnection);
    return false;
}

void TApplication::ShowException(const std::exception& error) {
    MessageDlg(TextOf(error), TMsgDlgType::mtError, mbOK);
}

void TApplication::SetTitle(const QString& title) {
    title_ = title;
    if (mainForm_)
        mainForm_->setWindowTitle(title);
}

void TApplication::SetMainForm(QWidget* form) {
    if (mainForm_)
        mainForm_->removeEventFilter(this);
    mainForm_ = form;
    if (mainForm_) {
        mainForm_->installEventFilter(this);
        mainForm_->setWindowTitle(title_);
        minimized_ = mainForm_->isMinimized();
    }
}

void TApplication::Minimize() {
    if (minimized_)
        return;
    // Not showMinimized(): it shows the window again after the state change, undoing a hook
    // that has just hidden it to the tray.
    if (mainForm_ && mainForm_->isVisible())
        mainForm_->setWindowState((mainForm_->windowState() & ~Qt::WindowActive) |
                                  Qt::WindowMinimized);
    SetMinimizedState(true);
}

void TApplication::Restore() {
    if (!minimized_)
        return;
    minimized_ = false; // before showNormal, whose state change must not report twice
    if (mainForm_)
        mainForm_->showNormal();
    if (OnRestore)
        OnRestore(this);
}

void TApplication::SetMinimizedState(bool nowMinimized) {
    if (nowMinimized == minimized_)
        return;
    minimized_ = nowMinimized;
    const TNotifyEvent& handler = nowMinimized ? OnMinimize : OnRestore;
    if (handler)
        handler(this);
}

void TApplication::BringToFront() {
    if (!mainForm_)
        return;
    mainForm_->raise();
    mainForm_->activateWindow();
}

void TApplication::Terminate() {
    exit(0);
}

void TApplication::ProcessMessages() {
    const bool hold = sinceRepaints_.isValid() && !sinceRepaints_.hasExpired(FrameMs);
    if (!hold)
        AskHeldRepaints();
    const int outerHoldDepth = std::exchange(holdDepth_, hold ? notifyDepth_ : NoHold);
    processEvents();
    holdDepth_ = outerHoldDepth;
    if (!hold)
        sinceRepaints_.start();
}

bool TApplication::HoldRepaint(QObject* receiver, const QEvent* event) {
    if (notifyDepth_ != holdDepth_ || event->type() != QEvent::UpdateRequest ||
        !receiver->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(receiver);
    if (!heldRepaints_.contains(window))
        heldRepaints_.append(window);
    // Asked for again when the frame is over, by the first call after it or, should none
    // come, by the event loop. Not at every call: each would cost a pass of its own.
    if (!heldRepaintsDue_.isActive())
        heldRepaintsDue_.start(int(std::max<qint64>(0, FrameMs - sinceRepaints_.elapsed())));
    return true;
}

void TApplication::AskHeldRepaints() {
    heldRepaintsDue_.stop();
    // The window still has its area marked for painting and asks no more: ask for it again.
    for (const QPointer<QWidget>& window : std::exchange(heldRepaints_, {}))
        if (window)
            postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void TApplication::HideMainWindow() {
    if (mainForm_)
        mainForm_->hide();
}

void TApplication::ShowMainWindowRestored() {
    if (mainForm_)
        mainForm_->showNormal();
}

bool TApplication::MainWindowVisible() const {
    return mainForm_ && mainForm_->isVisible();
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    // The user minimised or restored the main window through its frame or the taskbar.
    if (watched == mainForm_ && event->type() == QEvent::WindowStateChange &&
        mainForm_->isVisible())
        SetMinimizedState(mainForm_->isMinimized());
    return QApplication::eventFilter(watched, event);
}
