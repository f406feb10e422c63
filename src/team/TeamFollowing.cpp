/*
 * Keeps the shared people in step with a team list and words the status line. Start and UpdateNow
 * lead to Follow, which hands the source to a reader made on first need; each reading comes back
 * through OnRead to Take. Take parks a changed list while a hold is on, words a failure, or syncs
 * the people and notes the time. A reading may arrive before the reader's Follow returns, so state
 * is set up before that call.
 */
#include "TeamFollowing.h"

#include "Clock.h"
#include "FormatDateTime.h"
#include "PeopleOwner.h"
#include "StoredValues.h"
#include "Unit6.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The short date and time of the regional settings: "16/12/2026 12:03".
QString WhenText(TDateTime when) {
    return FormatDateTime(u"ddddd t"_s, when);
}

} // namespace

QString TeamStatusText(int teamPeople, TDateTime when, const std::vector<TTeamProblem>& skipped) {
    QString text = teamPeople == 1 ? u"1 person"_s : u"%1 people"_s.arg(teamPeople);
    text += u", updated "_s + WhenText(when);
    // Only the first problem is quoted, however many rows were left out; the count stands for the
    // rest.
    if (skipped.size() == 1)
        text += u" (1 row left out: %1)"_s.arg(skipped.front().Text());
    else if (!skipped.empty())
        text += u" (%1 rows left out, %2)"_s.arg(skipped.size()).arg(skipped.front().Text());
    return text;
}

QString TeamFailureText(const QString& reason, std::optional<TDateTime> lastGood) {
    QString text = u"Could not read the team list: %1."_s.arg(reason);
    if (lastGood)
        text += u" Last updated %1."_s.arg(WhenText(*lastGood));
    return text;
}

namespace {

// One maker serves the whole program. Being local to the function, it is built at first use,
// whatever the order in which other statics start.
TTeamReaderMaker& ReaderMaker() {
    static TTeamReaderMaker maker;
    return maker;
}

// Where no reader can be made: each reading fails with the reason.
class TNoReader : public TTeamReader {
public:
    explicit TNoReader(QString reason) : reason_(std::move(reason)) {}
    void Follow(const QString& source, int) override {
        following_ = !source.isEmpty();
        // Reports from inside Follow, so OnRead has to be set by then.
        ReadNow();
    }
    void ReadNow() override {
        if (!following_ || !OnRead)
            return;
        TTeamReading reading;
        reading.Failure = reason_;
        OnRead(reading);
    }
    bool Following() const override { return following_; }

private:
    QString reason_;
    bool following_ = false;
};

} // namespace

TTeamFollowing::TTeamFollowing(QObject* parent) : QObject(parent) {}

TTeamFollowing::~TTeamFollowing() = default;

void TTeamFollowing::SetReaderMaker(TTeamReaderMaker maker) {
    ReaderMaker() = std::move(maker);
}

TTeamReader& TTeamFollowing::Reader() {
    if (!reader_) {
        // An empty maker and one that returns null both end in TNoReader, so there is a reader to
        // return in either case.
        if (ReaderMaker())
            reader_ = ReaderMaker()();
        if (!reader_)
            reader_ = std::make_unique<TNoReader>(u"team lists cannot be read here"_s);
        reader_->OnRead = [this](const TTeamReading& reading) { Take(reading); };
    }
    return *reader_;
}

void TTeamFollowing::Start() {
    Follow(TeamList.trimmed());
}

void TTeamFollowing::Follow(const QString& source) {
    // A start without a team list makes no reader.
    const bool following = reader_ && reader_->Following();
    if (source == source_ && TeamEvery == every_ && following == !source.isEmpty())
        return;
    // Compared before source_ is overwritten below. A change of interval alone keeps the status,
    // the counts and a waiting list.
    const bool sameSource = source == source_;
    every_ = TeamEvery;
    source_ = source;
    if (!sameSource) {
        waiting_.reset();
        lastGood_.reset();
        skipped_.clear();
        teamPeople_ = 0;
        // People are released only when the list is given up. On a move from one address to
        // another they stay until a list from the new one is synced.
        if (source.isEmpty() && TeamPeopleCount() > 0) {
            ReleaseTeamPeople();
            PeopleOwner().Changed();
        }
        // Set before the reader is told: TNoReader fails within Follow, and this text would
        // otherwise cover its reason.
        SetStatus(source.isEmpty() ? QString() : u"Reading the team list…"_s);
    }
    // every_ keeps the raw setting and only the reader gets the clamped one; otherwise a setting
    // out of range would never equal every_ and each Start would follow anew. An existing reader
    // is also told of an empty source, so that it stops.
    if (!source.isEmpty() || reader_)
        Reader().Follow(source, Stored::TeamEvery.Range->Clamp(every_));
}

void TTeamFollowing::UpdateNow() {
    if (reader_)
        reader_->ReadNow();
}

void TTeamFollowing::UpdateNow(const QString& source) {
    // Another source is read as soon as it is followed.
    if (source == source_)
        UpdateNow();
    else
        Follow(source);
}

void TTeamFollowing::Hold(bool held) {
    // The floor at 0 matters for a release without a hold: at -1, the next hold would only bring
    // the count back to 0 and hold nothing.
    holds_ = std::max(0, holds_ + (held ? 1 : -1));
    // waiting_ is emptied before Take runs, so the same list is not applied twice.
    if (holds_ == 0 && waiting_)
        Take(*std::exchange(waiting_, std::nullopt));
}

void TTeamFollowing::Take(const TTeamReading& reading) {
    if (holds_ > 0 && reading.Ok() && !reading.Unchanged) {
        // A newer list replaces the one waiting; only the latest is applied.
        waiting_ = reading;
        return;
    }
    if (!reading.Ok()) {
        SetStatus(TeamFailureText(reading.Failure, lastGood_));
        // Sent for each failure, even when the text is the same as before and SetStatus stays
        // silent.
        Q_EMIT Failed(status_);
        return;
    }
    const TClockReading now = ReadClock();
    // An unchanged list skips the sync: the count and the skipped rows of the last one stand, and
    // only the time in the status moves on.
    if (!reading.Unchanged) {
        const TTeamSyncResult result = SyncTeam(reading.List, now);
        teamPeople_ = result.TeamPeople;
        skipped_ = result.Skipped;
        PeopleOwner().Changed();
    }
    lastGood_ = now.Local;
    SetStatus(TeamStatusText(teamPeople_, *lastGood_, skipped_));
}

void TTeamFollowing::SetStatus(const QString& status) {
    if (status == status_)
        return;
    status_ = status;
    Q_EMIT StatusChanged(status_);
}
