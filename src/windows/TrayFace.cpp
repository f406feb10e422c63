#include "TrayFace.h"

#include "Application.h"
#include "PeopleRows.h"
#include "ShownTexts.h"
#include "TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TTrayFace::TTrayFace(QWidget* owner, TTrayIcon& icon, QAction* peopleEntry, TClockBoard& board)
    : QObject(owner), icon_(icon), peopleEntry_(peopleEntry), submenu_(new QMenu(owner)),
      board_(board), view_(board, {.Reach = true, .Skip = false, .Changes = true}) {
    submenu_->setObjectName(QStringLiteral("PeopleSubmenu"));
    peopleEntry_->setMenu(submenu_);
}

void TTrayFace::AddEntry(int n) {
    auto* entry = new QAction(WaitingMenuEntry(People[n]), submenu_);
    submenu_->addAction(entry);
    entries_[static_cast<size_t>(n)] = entry;
    view_.Forget(); // the entry waits for its time
    if (!PeopleMenu)
        peopleEntry_->setEnabled(false);
}

void TTrayFace::RebuildEntries() {
    for (QAction*& entry : entries_) {
        delete entry;
        entry = nullptr;
    }
    for (int n = 1; n <= PeopleCount; ++n)
        AddEntry(n);
    markedReach_ = 0; // the new entries carry no marks yet
}

void TTrayFace::FollowSettings() {
    icon_.SetActive(Tray);
    peopleEntry_->setEnabled(PeopleMenu);
}

void TTrayFace::Refresh() {
    if (!Hidden)
        return; // the window shows the times itself
    // The rotation moves on first, with nobody too, and goes on after a restore where it was.
    if (++rotateIndex_ > PeopleCount)
        rotateIndex_ = 1;
    if (PeopleCount == 0) {
        Application->SetTitle(NobodyTitle());
        icon_.SetHint(NobodyTitle());
        return;
    }
    TBoardTurn& turn = view_.Turn();
    MarkOutside();
    if (!ShowTimes(turn))
        Application->SetTitle(CalculationErrorTitle());
}

bool TTrayFace::ShowTimes(TBoardTurn& turn) {
    const TShownPerson& shown = turn.Person(rotateIndex_);
    if (!shown.Shown)
        return false;
    Application->SetTitle(MinimisedTitle(People[rotateIndex_], shown.Time));
    // The tip is the title as the application keeps it.
    icon_.SetHint(Application->Title());
    if (!PeopleMenu)
        return true;
    for (int n = 1; n <= PeopleCount; ++n) {
        QAction* entry = entries_[static_cast<size_t>(n)];
        if (!entry)
            return false;
        const TShownPerson& person = turn.Person(n);
        if (!person.Shown)
            return false;
        // An entry that still reads right is left alone: most refreshes change none.
        if (person.Changed)
            entry->setText(PeopleMenuEntry(People[n], person.Time));
    }
    view_.Record();
    return true;
}

void TTrayFace::MarkOutside() {
    if (markedReach_ == board_.ReachGeneration())
        return;
    markedReach_ = board_.ReachGeneration();
    // The moon marks the entry; it stays as reachable as any.
    for (int n = 1; n <= PeopleCount; ++n) {
        const bool outside = board_.Outside(n);
        if (QAction* entry = entries_[static_cast<size_t>(n)];
            entry && entry->icon().isNull() == outside)
            entry->setIcon(outside ? OutsideHoursIcon() : QIcon());
    }
}
