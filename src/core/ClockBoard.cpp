/*
 * Decides which instant is shown and works out what a surface needs to draw it. The board holds a
 * mode with its value and counts two generations, one for moves of the shown instant and one for
 * fresh out-of-hours states. A view compares these with the counts it last saw, takes one reading
 * and hands out a turn. The caller asks the turn for people and calls Record once the surface is
 * written; without that, the people given count as changed in the next turn.
 */
#include "ClockBoard.h"

#include "Exceptions.h"
#include "Meeting.h"

#include <algorithm>
#include <cmath>

namespace {

// The local zone may change its offset under fixed differences: who is outside is looked at
// again each quarter hour, whatever the edges say.
constexpr qint64 QuarterHourMs = 15 * 60 * 1000;

} // namespace

TClockBoard::TClockBoard(TClockSource source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {}

void TClockBoard::ShowLive() {
    Show(TMode::Live, 0);
}

void TClockBoard::ShowShifted(qint64 offsetMSecs) {
    Show(TMode::Shifted, offsetMSecs);
}

void TClockBoard::ShowFixed(qint64 utcMSecs) {
    Show(TMode::Fixed, utcMSecs);
}

void TClockBoard::Show(TMode mode, qint64 value) {
    // Asking for what is shown already leaves the generation alone, so views keep their lines and
    // no signal goes out.
    if (mode == mode_ && value == value_)
        return;
    mode_ = mode;
    value_ = value;
    // Who is outside needs no reset: the states hold for any instant between the edges.
    ++shownGeneration_;
    Q_EMIT Changed();
}

TClockReading TClockBoard::MovedReading() const {
    if (mode_ == TMode::Fixed)
        return ClockAt(value_);
    const TClockReading present = source_ ? source_() : ReadClock();
    // The shift is added to the instant, not the wall time, so ClockAt applies the zone's rules
    // there: 3600000 shows one hour ahead, across a clock change too.
    return mode_ == TMode::Shifted ? ClockAt(present.UtcMSecs + value_) : present;
}

void TClockBoard::UseFormat(std::optional<QString> format) {
    chosenFormat_ = std::move(format);
}

void TClockBoard::WorkOutReach(const TClockReading& clock) {
    reachFrom_ = clock.UtcMSecs;
    // The next quarter hour strictly after the reading: at 10:15:00.000 UTC it is 10:30. The loop
    // below can bring it nearer, to the earliest change of any person.
    reachUntil_ = (clock.UtcMSecs / QuarterHourMs + 1) * QuarterHourMs;
    reachCount_ = PeopleCount;
    for (int n = 1; n <= PeopleCount; ++n) {
        bool outside = false;
        try {
            const TReachable state = Reachability(People[n], clock);
            outside = !state.Inside;
            // At least a millisecond ahead, so that a change at or before the reading does not
            // leave the states with no time to hold.
            if (state.ChangesAt)
                reachUntil_ = std::min(reachUntil_, std::max(*state.ChangesAt, clock.UtcMSecs + 1));
        } catch (const std::exception&) {
            // A time that cannot be worked out is shown as an error, never as out of hours.
        }
        outside_[static_cast<size_t>(n)] = outside;
    }
    ++reachGeneration_;
}

// The result is one record that the next call overwrites, so nothing in it may be relied on once
// another person is asked for.
const TShownPerson& TBoardTurn::Person(int n) {
    const TPerson& person = People[n];
    try {
        // Fetched for the first person and kept until Turn clears it. Inside the try, so that an
        // error thrown here becomes the person's failure text.
        if (!format_)
            format_ = &board_.Format();
        shown_.Time = PersonTimeText(person, clock_, *format_, text_);
        shown_.Shown = true;
        if (!shown_.Failure.isNull())
            shown_.Failure = QString();
    } catch (const Exception& error) {
        shown_.Time = {};
        shown_.Shown = false;
        shown_.Failure = error.Message();
    } catch (const std::exception& error) {
        shown_.Time = {};
        shown_.Shown = false;
        shown_.Failure = QString::fromUtf8(error.what());
    }
    shown_.Outside = needs_.Reach && board_.Outside(n);
    if (needs_.Changes) {
        Remember(n, person);
    } else {
        shown_.Changed = true;
        shown_.Recorded = false;
    }
    return shown_;
}

// A person asked again in the same turn gives the first answer again.
void TBoardTurn::Remember(int n, const TPerson& person) {
    asked_ = true;
    if (given_.size() <= static_cast<size_t>(n))
        given_.resize(static_cast<size_t>(n) + 1);
    TGiven& given = given_[static_cast<size_t>(n)];
    if (given.Turn != number_) {
        given.Turn = number_;
        // Entries from an older epoch are stale: with epoch_ at 4, one kept in 3 counts as changed
        // even if its texts are equal. An unchanged entry needs no update, as its epoch is the
        // present one.
        given.Recorded = given.Epoch == epoch_;
        given.Changed = !given.Recorded || given.Shown != shown_.Shown ||
                        !SameKeptText(given.Name, person.Name) ||
                        !SameKeptText(given.Location, person.Location) ||
                        QStringView(given.Time) != shown_.Time;
        if (given.Changed) {
            given.Name = person.Name;
            given.Location = person.Location;
            // Written in place: the text's room is reused from turn to turn.
            given.Time.resize(shown_.Time.size());
            std::copy(shown_.Time.begin(), shown_.Time.end(), given.Time.begin());
            given.Shown = shown_.Shown;
            given.Epoch = epoch_;
        }
    }
    shown_.Changed = given.Changed;
    shown_.Recorded = given.Recorded;
}

std::optional<int> TBoardTurn::DayFromOurs(int n) const {
    const TPerson& person = People[n];
    if (!CanShowTime(person, clock_))
        return std::nullopt;
    // Calendar days are compared, not hours: 23:30 for us and 00:30 for them gives 1, though the
    // clocks are an hour apart.
    const double theirs = std::floor(DateTimeToDays(PersonTime(person, clock_)));
    const double ours = std::floor(DateTimeToDays(clock_.Local));
    return static_cast<int>(theirs - ours);
}

std::optional<qint64> TBoardTurn::NextClockChange(int n) const {
    // A person without a zone here is taken to change clocks when we do.
    if (const TZoneOffsets* zone = PersonZone(People[n]))
        return zone->NextChange(clock_.UtcMSecs);
    return TLocalOffsets(clock_).NextChange(clock_.UtcMSecs);
}

TBoardView::TBoardView(TClockBoard& board, TViewNeeds needs)
    : board_(board), needs_(needs), seenShown_(board.shownGeneration_), turn_(board, needs) {}

// Starts the next turn in the one turn object the view owns, so a reference from an earlier call
// now shows the new turn.
TBoardTurn& TBoardView::Turn() {
    TBoardTurn& turn = turn_;
    turn.clock_ = board_.Reading();
    turn.format_ = nullptr;
    ++turn.number_;
    const bool shownMoved = seenShown_ != board_.shownGeneration_;
    if (shownMoved) {
        seenShown_ = board_.shownGeneration_;
        lines_.Forget();
    }
    // A turn that gave people but was never recorded may have left the surface half written.
    if (turn.asked_ || shownMoved) {
        ++turn.epoch_;
        turn.asked_ = false;
    }
    if (needs_.Reach) {
        // Brought up to date before the counts are compared, so that states worked out afresh here
        // are reported in this same turn.
        board_.UpdateReach(turn.clock_);
        turn.reachChanged_ = seenReach_ != board_.reachGeneration_;
        seenReach_ = board_.reachGeneration_;
    }
    turn.stands_ = needs_.Skip && lines_.StillStand(turn.clock_.Local, board_.FormatText());
    return turn;
}

void TBoardView::Record() {
    // Cleared even for a view that never skips: left set, it would raise the epoch and make
    // everyone count as changed next turn.
    turn_.asked_ = false;
    if (!needs_.Skip)
        return;
    // The turn has no format when no person was asked for, so the board's is used.
    const TDateTimeFormat& format = turn_.format_ ? *turn_.format_ : board_.Format();
    lines_.Record(turn_.clock_, board_.FormatText(), format.ShowsSeconds());
}

void TBoardView::Forget() {
    lines_.Forget();
    // Makes all the kept entries stale at once without clearing them, so their room is still
    // reused.
    ++turn_.epoch_;
}
