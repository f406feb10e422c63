#pragma once

#include "Clock.h"
#include "FormatDateTime.h"
#include "ShownLines.h"
#include "Unit6.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// Where a board reads the present. Empty, it is ReadClock, so that PinNow and PinInstant pin
// it too; tests may pass a lambda over a variable instead.
using TClockSource = std::function<TClockReading()>;

// One person as a view shows them at its turn.
struct TShownPerson {
    QStringView Time;     // valid until the view is asked about a person again
    bool Shown = true;    // false: the time cannot be shown, and Failure says why
    QString Failure;      // the engine's own text
    bool Outside = false; // outside working hours at the instant shown (views with reach)
    // Name, place, Shown or Time differ from the view's record of the person, or the view
    // has none (Recorded false), when only the surface itself can tell.
    bool Changed = true;
    bool Recorded = false;
};

// The one source of every time the program shows: the instant shown (the present, the
// present moved by an offset, or a fixed instant), the date format, who is outside their
// working hours, and whether a surface's texts can still stand. Each surface reads it through
// a TBoardView of its own and follows Changed().
class TClockBoard : public QObject {
    Q_OBJECT

public:
    explicit TClockBoard(TClockSource source = {}, QObject* parent = nullptr);

    void ShowLive();
    void ShowShifted(qint64 offsetMSecs);
    void ShowFixed(qint64 utcMSecs);
    bool IsLive() const { return mode_ == TMode::Live; }
    // One read of the source, moved as the board shows it. The live clock is read at once:
    // every refresh starts here.
    TClockReading Reading() const {
        return mode_ == TMode::Live && !source_ ? ReadClock() : MovedReading();
    }

    // The date format's text: the given one, or DFormat for std::nullopt.
    void UseFormat(std::optional<QString> format);
    const QString& FormatText() const { return chosenFormat_ ? *chosenFormat_ : DFormat; }
    // The format read once, and again only when its text or the regional settings change.
    const TDateTimeFormat& Format() { return compiledFormat_.Get(FormatText(), FormatSettings); }

    // The people or the planning hours changed: who is outside is worked out again.
    void ForgetReach() { reachUntil_ = reachFrom_; }
    // The regional settings changed: no view's texts can stand.
    void ForgetShown() { ++shownGeneration_; }

    // Whether person n was outside their working hours when that was last worked out.
    bool Outside(int n) const {
        return n >= 1 && n <= reachCount_ && outside_[static_cast<size_t>(n)];
    }
    // Moves each time who is outside is worked out again.
    quint64 ReachGeneration() const { return reachGeneration_; }

Q_SIGNALS:
    // The instant shown changed: live, shifted or fixed, or another offset or instant.
    void Changed();

private:
    friend class TBoardView;
    enum class TMode { Live, Shifted, Fixed };

    void Show(TMode mode, qint64 value);
    TClockReading MovedReading() const;
    // Who is outside at the clock's instant, when it is past the edges last worked out.
    void UpdateReach(const TClockReading& clock) {
        if (clock.UtcMSecs < reachFrom_ || clock.UtcMSecs >= reachUntil_ ||
            reachCount_ != PeopleCount)
            WorkOutReach(clock);
    }
    void WorkOutReach(const TClockReading& clock);

    TClockSource source_;
    TMode mode_ = TMode::Live;
    qint64 value_ = 0; // shifted: the offset; fixed: the instant
    std::optional<QString> chosenFormat_;
    TCompiledFormat compiledFormat_;
    quint64 shownGeneration_ = 0; // a view whose texts were made at another cannot stand
    qint64 reachFrom_ = 0;        // the outside states hold from here ...
    qint64 reachUntil_ = 0;       // ... up to here; equal: work them out again
    quint64 reachGeneration_ = 0;
    int reachCount_ = 0; // the people they were worked out for
    std::array<bool, MaxPeople + 1> outside_{};
};

// What a view needs the board to work out at each turn.
struct TViewNeeds {
    bool Reach = true;   // who is outside their hours, when an edge is passed
    bool Skip = true;    // Stands(): whether the view's last recorded texts still stand
    bool Changes = true; // TShownPerson::Changed against the view's own record
};

class TBoardView;

// One turn of a view: one reading of the clock for all its people.
class TBoardTurn {
public:
    const TClockReading& Clock() const { return clock_; }
    // Nothing the view recorded can read differently now (a Skip view only).
    bool Stands() const { return stands_; }
    // Who is outside was worked out again since the view last looked (a Reach view only).
    bool ReachChanged() const { return reachChanged_; }
    // Person n (1 to PeopleCount) as shown now; never throws.
    const TShownPerson& Person(int n);
    // Person n's date less ours, in days; none when their time cannot be shown.
    std::optional<int> DayFromOurs(int n) const;
    // When person n's clock next changes its offset: their zone's change, or ours for a fixed
    // difference.
    std::optional<qint64> NextClockChange(int n) const;

private:
    friend class TBoardView;
    // What the view last gave of a person; the texts are kept copies, compared by address.
    struct TGiven {
        QString Name;
        QString Location;
        QString Time;
        bool Shown = false;
        bool Changed = true;   // the answer at the last turn that asked
        bool Recorded = false; // the same
        quint64 Epoch = 0;     // valid while it is the view's epoch
        quint64 Turn = 0;      // the turn that last asked
    };

    explicit TBoardTurn(TClockBoard& board, TViewNeeds needs) : board_(board), needs_(needs) {}
    // Compares the person with the view's record into shown_, then records them.
    void Remember(int n, const TPerson& person);

    TClockBoard& board_;
    TViewNeeds needs_;
    TClockReading clock_;
    bool stands_ = false;
    bool reachChanged_ = false;
    const TDateTimeFormat* format_ = nullptr; // read at the turn's first person
    TFormattedText text_;
    TShownPerson shown_;
    std::vector<TGiven> given_; // by person number, from 1
    quint64 number_ = 0;
    quint64 epoch_ = 1;  // moves when the record can no longer be trusted
    bool asked_ = false; // a person was given since the last Record
};

// One surface's reading of the board, with its own memory of what it shows: a surface that
// turns leaves another's record as it was.
class TBoardView {
public:
    explicit TBoardView(TClockBoard& board, TViewNeeds needs = {});
    TBoardView(const TBoardView&) = delete;
    TBoardView& operator=(const TBoardView&) = delete;

    // Reads the clock once; who is outside is worked out when due. Hot: on a Skip view whose
    // texts stand it makes no text ("refresh 100 people, shown, no text changes").
    TBoardTurn& Turn();
    // The surface now shows what the last turn gave.
    void Record();
    // The surface's texts changed under it: the next turn gives everything afresh.
    void Forget();

private:
    TClockBoard& board_;
    TViewNeeds needs_;
    TShownLines lines_;
    quint64 seenShown_ = 0;
    quint64 seenReach_ = 0;
    TBoardTurn turn_;
};
