#pragma once

#include "ClockBoard.h"
#include "Unit6.h"

#include <QObject>
#include <array>

class QAction;
class QMenu;
class QWidget;
class TTrayIcon;

// What the program shows of the people while it sits in the notification area, fed by the
// clock board: the title and the icon's tip rotate through the people one refresh at a time,
// and the tray menu's People submenu lists everybody with their time.
class TTrayFace : public QObject {
public:
    // The submenu is made as owner's child and hung under peopleEntry.
    TTrayFace(QWidget* owner, TTrayIcon& icon, QAction* peopleEntry, TClockBoard& board);

    QMenu* PeopleSubmenu() const { return submenu_; }

    // Person n's entry, "Anna in Oslo... <Wait>" until the first refresh while minimised.
    // The People entry is disabled once it has an entry and PeopleMenu is off.
    void AddEntry(int n);
    // One entry for each person, after the people changed.
    void RebuildEntries();
    // Tray and PeopleMenu as they are now.
    void FollowSettings();
    // One refresh, at every tick of the main window's: while it is minimised, the next
    // person in the title and the tip, and every entry's time. A person who cannot be shown,
    // or a missing entry, leaves the error title after whatever was done. Guards the bench
    // row "refresh 100 people, minimised, People submenu".
    void Refresh();
    // The moon on the entries of people outside their hours, when the board has worked
    // them out again since; an entry is touched only when its mark changes.
    void MarkOutside();

private:
    // The title, the tip and the entries; false at the first person who cannot be shown or
    // entry that is missing. Only entries written whole are recorded.
    bool ShowTimes(TBoardTurn& turn);

    TTrayIcon& icon_;
    QAction* peopleEntry_;
    QMenu* submenu_;
    TClockBoard& board_;
    TBoardView view_;
    std::array<QAction*, MaxPeople + 1> entries_{}; // by person number, from 1
    int rotateIndex_ = 0;                           // the person shown last; kept across restores
    quint64 markedReach_ = 0;                       // the board's reach generation the entries show
};
