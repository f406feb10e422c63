#pragma once

#include "DateTime.h"
#include "TeamSource.h"
#include "TeamSync.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

// The program following its team list: TeamList read at TeamEvery, each good list applied to
// the shared people (told through PeopleOwner()), and a status line saying how it went. No
// widgets: the windows show the status and decide whether a failure is worth a box.
class TTeamFollowing : public QObject {
    Q_OBJECT

public:
    explicit TTeamFollowing(QObject* parent = nullptr);
    ~TTeamFollowing() override;

    // Follows TeamList at TeamEvery as they are now; nothing changes when they are as they
    // were. A list given up leaves its people as the user's own.
    void Start();
    // Reads the list again now.
    void UpdateNow();
    // Reads the list at source now, and follows it instead of TeamList until the next Start():
    // an address typed in the settings is tried before it is kept.
    void UpdateNow(const QString& source);
    // The address the status describes; empty without a team list.
    QString Source() const { return source_; }
    // While held (a window edits the people in place, or shows them by their place in the
    // table), a good list waits and is applied when the last hold ends; failures are
    // reported as they come. Holds nest: a window opened over another holds too.
    void Hold(bool held);
    // "47 people, updated 16/12/2026 12:03", or what went wrong; empty without a team list.
    QString Status() const { return status_; }
    // Whether a list was read since the team list was chosen.
    bool HasRead() const { return lastGood_.has_value(); }
    // Its reader, made when first needed: a start without a team list loads none.
    TTeamReader& Reader();
    // How readers are made: the program's loads its module, a test's links it. Without one,
    // every reading fails, saying why.
    static void SetReaderMaker(TTeamReaderMaker maker);

Q_SIGNALS:
    void StatusChanged(const QString& status);
    // A reading failed; the text is the status line.
    void Failed(const QString& status);

private:
    void Follow(const QString& source);
    void Take(const TTeamReading& reading);
    void SetStatus(const QString& status);

    std::unique_ptr<TTeamReader> reader_;
    int holds_ = 0;
    std::optional<TTeamReading> waiting_;
    QString source_;
    int every_ = 0;
    std::optional<TDateTime> lastGood_;
    int teamPeople_ = 0;
    std::vector<TTeamProblem> skipped_;
    QString status_;
};

// The status line after a good reading: the team people and when, and the rows left out.
QString TeamStatusText(int teamPeople, TDateTime when, const std::vector<TTeamProblem>& skipped);
// The status line after a failed one.
QString TeamFailureText(const QString& reason, std::optional<TDateTime> lastGood);
