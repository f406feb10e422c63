#pragma once

#include "ClockBoard.h"
#include "NotifyArea.h"
#include "StoreIO.h"
#include "Unit6.h"

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QHelpEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QWindow;
class QMenu;
class TRegistry;
struct TSettingChanges;
class TPeopleRowDelegate;
class TTeamFollowing;
class TTimer;
class TTrayFace;
class TTrayIcon;

namespace Ui {
class TForm1;
}

// The main window: the list of people with their times, the local time, the buttons, the
// tray icon and its menu. It loads the store when it is created and saves it on every quit
// path that asks for it.
class TForm1 : public QWidget {
public:
    // The tray component talks to the given notification area (tests pass a fake).
    explicit TForm1(std::unique_ptr<TNotifyArea> notifyArea = {});
    ~TForm1() override;

    // The first show measures the texts first.
    void setVisible(bool visible) override;

    TTimer* Timer1;
    TTimer* Timer2;
    TTrayIcon* TrayIcon1;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QMenu* PeopleSubmenu; // the tray face's

    // The controls by role, beside their designer names.
    QListWidget* PeopleList() const;    // ListBox1
    QLabel* LocalTimeLabel() const;     // Label3
    QLabel* ClockPicture() const;       // Image1
    QLabel* VersionLabel() const;       // lblVersion
    QPushButton* OptionsButton() const; // Button1
    QPushButton* ListButton() const;    // Button2
    QPushButton* QuitButton() const;    // Button3
    QAction* PeopleEntry() const;       // People1, the tray menu's People submenu
    QAction* RestoreItem() const;       // Restore1
    QAction* ExitItem() const;          // Exit1

    void SaveStuff();
    // Where every time the window and its tray face show comes from.
    TClockBoard& Board() { return board_; }
    // The team list the people follow, when there is one.
    TTeamFollowing& TeamFollowing() const { return *team_; }
    // Ends the program as the close box does, hidden in the tray or not: the close query
    // (which saves), then the end.
    bool CloseAndEnd();
    // A polite request to end (a signal, the session). Mid start-up it ends any box that is
    // up and asks nothing more; EndRequested() then tells main to end once the list is whole.
    void RequestEnd();
    bool EndRequested() const { return endRequested_; }
    // The list is still loading, or its start-up boxes are up.
    bool Starting() const { return !created_; }
    // The program has begun to end: its last save may be behind it.
    bool Ending() const { return ending_ || endRequested_; }
    // The session saves its programs' data, at a checkpoint or before a log-out that may
    // still be cancelled: save, and go on running.
    void CommitSessionData();
    // Shows the people afresh; it follows every notice that they changed.
    void RebuildList();

    // Handlers, named after the control and the event.
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void Timer1Timer(QObject* sender);
    void Timer2Timer(QObject* sender);
    void TrayIcon1Minimize(QObject* sender);
    void TrayIcon1Restore(QObject* sender);
    void TrayIcon1DblClick(QObject* sender);
    void Restore1Click();
    void Image1DblClick();
    void Button1Click();
    void Button2Click();
    void ListManagement1Click();
    void About1Click();
    void TimePreview1Click();
    void TimePreview2Click();
    void FindMeeting1Click();
    void FindMeeting2Click();
    void Button3Click();
    void Exit1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool ShowPersonToolTip(const QHelpEvent* event);

private:
    TPeopleRowDelegate* peopleRows_ = nullptr;
    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<TTeamFollowing> team_;
    bool teamBoxShown_ = false;

    void BuildMenus();
    // True when it ran, as it does once: it may then have changed the store.
    bool FirstRunStep(TRegistry& reg);
    void ApplyOnTop();
    // What the settings window's OK asks beyond the shared settings it has written.
    void ApplySettings(const TSettingChanges& changes);
    void AppMined();
    void AppRestored();
    void FormResize();
    void ShowClockPicture();
    void ShowLocalTime();
    void RefreshShown();
    void ForgetShownLinesOnChange();
    // The moon on person n's line when the board has them outside their working hours.
    void MarkOutsideLine(int n);
    void SaveAndQuit();
    // Runs a window that works on the people as they are (edits them in place, or keeps
    // pointers into the table): a team list read meanwhile waits until it closes.
    int ExecHoldingPeople(QDialog* window);
    // Tells the people's owner how far this window holding the list is, after Starting() or
    // Ending() changed: a handed import waits for the whole list and is refused once ending.
    void TellPeopleState();
    // Saves, showing a failure in an error box; a quit path goes on either way.
    void SaveReportingFailure();
    // Person n's line marked as a team person's, or not.
    void MarkTeamPerson(int n);
    // Follows TeamList as it is now: at start, and when the settings change it.
    void FollowTeamList();
    // One box per start about a list that cannot be read, and none while minimised.
    void TeamListFailed(const QString& status);
    TWindowBounds OuterBounds() const;
    void SetOuterBounds(const TWindowBounds& bounds);
    QSize FrameExtra() const;
    void FitTextsOnce();

    bool startingUp_ = true;               // no timed refresh while the list is being filled
    bool endRequested_ = false;            // a request to end came in while starting up
    bool created_ = false;                 // the start-up, with its boxes, is over
    bool ending_ = false;                  // a quit path has begun
    bool everShown_ = false;               // until then the window has no place of its own
    std::optional<QSize> wantedOuterSize_; // applied once the window frame is known
    bool keepInside_ = false;              // brought back onto a screen: whole, once framed
    QSize designedSize_;                   // the size laid out, before any text is measured
    bool textsFitted_ = false;             // the texts have been measured, at the first show
    QSize fittedSize_;                     // the least size that shows every text whole

    std::optional<TWindowBounds> storedBounds_; // where the window was put at start, if anywhere
    QPointer<QWindow> followedWindow_;          // whose change of screen redraws the picture
    TClockBoard board_;                         // every time the window shows
    TBoardView listView_{board_};               // the list's lines, with its own record of them
    TTrayFace* face_ = nullptr;                 // the title, tip and People entries, minimised
    bool writingLines_ = false;                 // the refresh's own writes keep the record
};

extern TForm1* Form1;
