#pragma once

#include <QObject>

// The owner of the shared people (People, PeopleCount): whoever changes them says so here once
// the change is whole, and whatever shows them follows that one notice. It also knows how far
// the program holding the list is, so that a change handed in from outside waits for the whole
// list and is refused once the last save may be behind it.
class TPeopleOwner : public QObject {
    Q_OBJECT

public:
    enum class TState {
        Loading, // the list is still being read, or no window holds it yet
        Ready,
        Ending, // the program has begun to end: its last save may be behind it
    };
    TState State() const { return state_; }
    void SetState(TState state) { state_ = state; }

    // Tells that the people changed: once for each change, after it is whole.
    void Changed() { Q_EMIT PeopleChanged(); }

Q_SIGNALS:
    void PeopleChanged();

private:
    TState state_ = TState::Loading;
};

TPeopleOwner& PeopleOwner();
