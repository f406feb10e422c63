#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>

using TNotifyEvent = std::function<void(QObject* sender)>;

// The application object. Its title is the main window's title (what taskbars and window
// lists show). Minimising and restoring the main window, by the user or by the program, are
// reported once per real change through the single-slot OnMinimize and OnRestore.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // An exception escaping any handler is shown in an error box; the program carries on.
    // Events delivered on other threads (Qt Network's) come here too: only those of the GUI
    // thread are counted and held, and an exception escaping on another thread is shown
    // from the GUI thread.
    bool notify(QObject* receiver, QEvent* event) override;
    void ShowException(const std::exception& error);
    // The GUI thread's events being delivered, one inside another: for tests, which check
    // that it comes back to what it was.
    int NotifyDepth() const { return notifyDepth_; }

    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // The window that carries the title and the taskbar entry.
    void SetMainForm(QWidget* form);
    QWidget* MainForm() const { return mainForm_; }

    // Minimise raises OnMinimize only when the application was not minimised yet; Restore
    // acts only when it is, and then raises OnRestore.
    void Minimize();
    void Restore();
    bool Minimized() const { return minimized_; }
    void BringToFront();
    // Ends the event loop, and any modal loop inside it as cancelled. Runs no close query.
    void Terminate();
    // Handles every pending event. Repaints come through at most once per screen frame: a
    // long task that calls this after each step would otherwise spend its time painting
    // frames no screen can show. A held repaint is never lost: it comes with a later call or
    // the event loop. Guards the bench row "start-up to first refreshed list".
    void ProcessMessages();

    // The taskbar entry: hidden while the program sits in the tray.
    void HideMainWindow();
    void ShowMainWindowRestored();
    bool MainWindowVisible() const;

    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetMinimizedState(bool nowMinimized);
    bool NotifyOnOtherThread(QObject* receiver, QEvent* event);
    bool HoldRepaint(QObject* receiver, const QEvent* event);
    void AskHeldRepaints();

    static constexpr int NoHold = -1;
    int notifyDepth_ = 0; // the GUI thread's events being delivered, one inside another
    // The depth at which ProcessMessages holds repaints: only those its own pass delivers,
    // so that a loop nested in a handler (a modal box) paints as usual.
    int holdDepth_ = NoHold;
    QElapsedTimer sinceRepaints_; // since ProcessMessages last let repaints through
    QList<QPointer<QWidget>> heldRepaints_;
    QTimer heldRepaintsDue_; // the end of the frame that holds them

    QString title_;
    QPointer<QWidget> mainForm_; // cleared when the window is destroyed
    bool minimized_ = false;
};

// The one application object, set while it exists.
extern TApplication* Application;
