#include "CommandLine.h"

#include "Clock.h"
#include "ClockBoard.h"
#include "CommandOptions.h"
#include "Console.h"
#include "CopyChannel.h"
#include "Exceptions.h"
#include "FormatDateTime.h"
#include "MeetingTexts.h"
#include "PeopleOwner.h"
#include "ProgramInfo.h"
#include "Registry.h"
#include "ShownTexts.h"
#include "SingleInstance.h"
#include "StoreIO.h"
#include "TeamImport.h"
#include "Unit6.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

namespace {

// Something could not be done (the store, the output, a person's time): told on standard
// error, the rest still printed.
constexpr int FailureStatus = 1;
constexpr int BestSlotsShown = 3;
// The widest UTC offset ISO 8601 readers take; a wider one is written as UTC.
constexpr qint64 WidestIsoOffset = 18 * 3600;
// How long --import waits for a running copy to take the file and answer.
constexpr int ImportWaitMs = 10000;
constexpr int ImportRetryMs = 100;

// A text for a terminal: control characters (which could move the cursor, clear the screen
// or retitle the window) and the marks that reorder or break lines are written as escapes.
QString TerminalSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control)
            safe += QStringLiteral("\\x%1").arg(u, 2, 16, QChar(u'0'));
        else if (u == 0x2028 || u == 0x2029 || (u >= 0x202a && u <= 0x202e) ||
                 (u >= 0x2066 && u <= 0x2069))
            safe += QStringLiteral("\\u%1").arg(u, 4, 16, QChar(u'0'));
        else
            safe += c;
    }
    return safe;
}

// What a run prints, written out at its end so that a failed write is noticed.
class TOutput {
public:
    TOutput() : outTerminal_(IsTerminal(stdout)), errTerminal_(IsTerminal(stderr)) {}

    // A line about people: escaped on a terminal.
    void Line(const QString& text) { out_ += (outTerminal_ ? TerminalSafe(text) : text) + u'\n'; }
    void Raw(const QString& text) { out_ += text; }
    // A failure on standard error, "orbilo2: ..."; the run ends with status 1.
    void Problem(const QString& message) {
        Note(message);
        status_ = std::max(status_, FailureStatus);
    }
    void Note(const QString& message) {
        err_ += QStringLiteral("orbilo2: ") + ForErrors(message) + u'\n';
    }
    void Mistake(const QString& message) {
        Error(MistakeText(message));
        status_ = UsageStatus;
    }
    // Text already laid out in lines: each line escaped on a terminal.
    void Error(const QString& text) { err_ += ForErrorLines(text); }
    // Lines about people on standard output.
    void Lines(const QString& text) {
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
            Line(line);
    }
    int Status() const { return status_; }

    // Writes both; a write error on standard output is told and fails the run.
    int Flush() {
        errno = 0;
        if ((!out_.isEmpty() && !WriteText(stdout, out_)) || std::fflush(stdout) != 0 ||
            std::ferror(stdout)) {
            const int error = errno;
            Problem(QStringLiteral("could not write the output: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(error))));
        }
        WriteText(stderr, err_);
        return status_;
    }

private:
    QString ForErrors(const QString& text) const {
        return errTerminal_ ? TerminalSafe(text) : text;
    }
    QString ForErrorLines(const QString& text) const {
        QStringList lines = text.split(u'\n');
        for (QString& line : lines)
            line = ForErrors(line);
        return lines.join(u'\n');
    }

    bool outTerminal_;
    bool errTerminal_;
    QString out_;
    QString err_;
    int status_ = 0;
};

// The people and settings from the store, read and never written. Without the program's
// key the settings are their defaults and nobody is listed. Values that could not be read
// are told as notes; a store that could not be read at all is a failure.
void LoadStore(TOutput& output) {
    TRegistry reg(TRegistry::DefaultStorePath(), TStoreAccess::ReadOnly);
    TLoadPlan plan;
    plan.People = reg.OpenKey(ProgramKey, false);
    const TLoadReport loaded = LoadStoreInOrder(reg, plan);
    if (loaded.Count)
        output.Note(*loaded.Count);
    for (const QString& failure : loaded.PersonFailures)
        output.Note(failure);
    if (!reg.Problem().isEmpty())
        output.Problem(reg.Problem());
}

// The person's time at the instant as an ISO 8601 date-time: with the person's UTC offset
// where ISO 8601 can hold it (whole minutes, up to 18 hours, a four-digit year), else the
// instant in UTC.
QString IsoTime(qint64 utcMSecs, qint64 offsetSeconds) {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(utcMSecs, QTimeZone::utc());
    if (offsetSeconds >= -WidestIsoOffset && offsetSeconds <= WidestIsoOffset &&
        offsetSeconds % 60 == 0) {
        const QString local =
            utc.toOffsetFromUtc(static_cast<int>(offsetSeconds)).toString(Qt::ISODate);
        if (!local.isEmpty())
            return local;
    }
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z';
}

QString Caption(const TPerson& person) {
    return PersonCaption(person.Name, person.Location);
}

std::vector<const TPerson*> PeopleWhere(const auto& fits) {
    std::vector<const TPerson*> found;
    for (int n = 1; n <= PeopleCount; ++n)
        if (fits(People[n]))
            found.push_back(&People[n]);
    return found;
}

// A name as loosely as a typed one is matched: decomposed, its accents (the combining marks)
// dropped and its case folded, so that "joao" names João whichever way either was written.
QString Loose(const QString& text) {
    QString loose;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            loose += c;
    return loose.toCaseFolded();
}

// The people a typed text names whole: the name or the name with its place as typed, else
// the same in any case and accents.
std::vector<const TPerson*> WholeMatches(const QString& typed) {
    std::vector<const TPerson*> found = PeopleWhere([&typed](const TPerson& person) {
        return person.Name == typed || Caption(person) == typed;
    });
    if (found.empty()) {
        const QString loose = Loose(typed);
        found = PeopleWhere([&loose](const TPerson& person) {
            return Loose(person.Name) == loose || Loose(Caption(person)) == loose;
        });
    }
    return found;
}

// The people one typed name may mean: those it names whole, else those whose name starts
// with it in any case and accents.
std::vector<const TPerson*> Matches(const QString& typed) {
    std::vector<const TPerson*> found = WholeMatches(typed);
    if (found.empty()) {
        const QString loose = Loose(typed);
        found = PeopleWhere(
            [&loose](const TPerson& person) { return Loose(person.Name).startsWith(loose); });
    }
    return found;
}

// The chosen people from --meet's values, or the mistake. A value that names somebody
// whole is one name (commas, spaces and all); any other is a list split by commas.
std::variant<std::vector<const TPerson*>, QString> GroupByNames(const QStringList& values) {
    std::vector<const TPerson*> group;
    for (const QString& value : values) {
        QStringList names;
        if (!value.trimmed().isEmpty() && WholeMatches(value).size() == 1)
            names << value;
        else
            for (const QString& part : value.split(u','))
                if (!part.trimmed().isEmpty())
                    names << part.trimmed();
        for (const QString& name : names) {
            const std::vector<const TPerson*> found = Matches(name);
            if (found.empty())
                return QStringLiteral("nobody in the list is called '%1'").arg(name);
            if (found.size() > 1) {
                QStringList candidates;
                for (const TPerson* person : found)
                    candidates << Caption(*person);
                return QStringLiteral("'%1' could be any of: %2. Give more of the name, or the "
                                      "name with the place as --list shows it ('%3')")
                    .arg(name, candidates.join(QStringLiteral(", ")), candidates.constFirst());
            }
            if (std::find(group.begin(), group.end(), found.front()) == group.end())
                group.push_back(found.front());
        }
    }
    if (group.empty())
        return QStringLiteral("--meet needs the names of people in the list");
    return group;
}

// --meet: the best starts for the named people, each as its headline with the start in our
// own time, and the start in everybody's time.
void RunMeet(const TOptions& options, TClockBoard& board, TOutput& output) {
    const auto group = GroupByNames(options.MeetNames);
    if (const QString* mistake = std::get_if<QString>(&group)) {
        output.Mistake(*mistake);
        return;
    }
    const auto& people = std::get<std::vector<const TPerson*>>(group);
    QDate date = options.MeetDate;
    if (!date.isValid()) {
        const TDateParts today = DecodeDateTime(board.Reading().Local);
        date = QDate(today.Year, today.Month, today.Day);
    }
    const std::vector<qint64> starts = HalfHoursOfDay(date);
    if (starts.empty()) {
        output.Mistake(MissingDayText(date));
        return;
    }
    const std::vector<TMeetingSlot> ranked = RankedSlots(people, starts, options.MeetLength);
    const TDateTimeFormat& format = board.Format();
    for (size_t i = 0; i < ranked.size() && i < BestSlotsShown; ++i) {
        if (i > 0)
            output.Raw(QStringLiteral("\n"));
        output.Line(YourTimeHeadline(ranked[i], people, options.MeetLength));
        // One person's line at a time, so that a line break in a name is escaped with the
        // rest on a terminal.
        for (const TPerson* person : people)
            output.Line(SlotText(ranked[i], {person}, format));
    }
}

// The board as one run reads it: no outside marks, no skipping, no record (the bench row
// "orbilo2 --list, 100 zoned people with hours").
constexpr TViewNeeds OneRun{.Reach = false, .Skip = false, .Changes = false};

void TellCannotBeShown(const TPerson& person, const TShownPerson& shown, TOutput& output) {
    output.Problem(
        QStringLiteral("the time of %1 cannot be shown: %2").arg(Caption(person), shown.Failure));
}

// --list: everybody's line as the window shows it. A person whose time cannot be shown is
// told on standard error and the others are still listed.
void RunList(TClockBoard& board, TOutput& output) {
    TBoardView view(board, OneRun);
    TBoardTurn& turn = view.Turn();
    for (int n = 1; n <= PeopleCount; ++n) {
        const TShownPerson& shown = turn.Person(n);
        if (shown.Shown)
            output.Line(PersonLine(People[n], shown.Time));
        else
            TellCannotBeShown(People[n], shown, output);
    }
}

// --json: everybody as one array. A person whose time cannot be shown as text has a null
// text, and is told on standard error.
void RunJson(TClockBoard& board, TOutput& output) {
    TBoardView view(board, OneRun);
    TBoardTurn& turn = view.Turn();
    const TClockReading& now = turn.Clock();
    QJsonArray people;
    for (int n = 1; n <= PeopleCount; ++n) {
        const TPerson& person = People[n];
        const qint64 difference = PersonDifferenceSeconds64(person, now);
        QJsonValue text;
        if (const TShownPerson& shown = turn.Person(n); shown.Shown)
            text = shown.Time.toString();
        else
            TellCannotBeShown(person, shown, output);
        people.append(QJsonObject{
            {QStringLiteral("name"), person.Name},
            {QStringLiteral("location"), person.Location},
            {QStringLiteral("zone"), PersonZone(person) ? person.Zone : QString()},
            {QStringLiteral("difference"), difference / 60},
            {QStringLiteral("time"), IsoTime(now.UtcMSecs, LocalOffsetSeconds(now) + difference)},
            {QStringLiteral("text"), text},
        });
    }
    output.Raw(QString::fromUtf8(QJsonDocument(people).toJson(QJsonDocument::Indented)));
}

// --export: everybody from the store, read and never written, to the file in the format its
// extension names. Nothing is written from a store that could not be read.
void RunExport(const TOptions& options, const TClockBoard& board, TOutput& output) {
    const QString problem = SaveTeamFile(options.TeamFile, TablePeople(), board.Reading());
    if (!problem.isEmpty())
        output.Mistake(problem);
}

// Why the store cannot be read, read only; empty when it can.
QString StoreProblem(const QString& storePath) {
    TRegistry reg(storePath, TStoreAccess::ReadOnly);
    reg.OpenKey(ProgramKey, false);
    return reg.Problem();
}

// The people loaded from the open store for a change: any value that cannot be read stops
// it, as saving would replace that value with a default.
bool LoadPeopleToChange(TRegistry& reg, TOutput& output) {
    if (!reg.Problem().isEmpty()) {
        output.Problem(reg.Problem());
        return false;
    }
    TLoadPlan plan;
    plan.Settings = false;
    plan.StopAtDamage = true;
    const std::optional<QString> damage = LoadStoreInOrder(reg, plan).ListDamage();
    if (damage)
        output.Problem(QStringLiteral("the list in the store is damaged (%1); start Orbilo2 "
                                      "to repair it, then import again")
                           .arg(*damage));
    return !damage;
}

// Hands the import to the running copy and returns its answer, asking again while that copy
// is still loading its list; nothing when it did not answer in time.
std::optional<TImportOutcome> HandImport(TSingleInstance& instance, const QByteArray& request) {
    const QDeadlineTimer deadline(ImportWaitMs);
    for (;;) {
        const std::optional<QByteArray> answer =
            AskRunningCopy(instance, request, int(std::max<qint64>(deadline.remainingTime(), 0)));
        std::optional<TImportOutcome> outcome = answer ? ReadImportAnswer(*answer) : std::nullopt;
        if (!outcome || outcome->Status != ImportNotYetStatus || deadline.hasExpired())
            return outcome;
        QThread::msleep(ImportRetryMs);
    }
}

// --import: the file merged into the list, by the running copy when there is one, else
// here under the lock that copy would hold. Nothing changes when the file cannot be used.
int RunImport(const TOptions& options) {
    TOutput output;
    const TTeamFile file = LoadTeamFile(options.TeamFile);
    if (!file.Problem.isEmpty()) {
        output.Mistake(file.Problem);
        return output.Flush();
    }
    const TTeamList list = ReadTeam(file.Format, file.Bytes);
    if (!list.Refused.isEmpty()) {
        output.Mistake(TeamFileRefusedText(options.TeamFile, list.Refused));
        return output.Flush();
    }
    if (list.Rows.empty()) {
        QString message = QStringLiteral("no row of '%1' can be used").arg(options.TeamFile);
        for (const TTeamProblem& problem : list.Problems)
            message += u'\n' + problem.Text();
        output.Mistake(message);
        return output.Flush();
    }

    const QString storePath = TRegistry::DefaultStorePath();
    TSingleInstance instance(storePath);
    // Where the channel stands in for the lock, a start meanwhile is told "not shown".
    const TCopyAnswers answers(instance);
    const TLockState lock = instance.LockStore();
    // Written behind a running copy's back, the import would be lost at that copy's save.
    if (lock == TLockState::Unavailable) {
        output.Problem(QStringLiteral("cannot make sure no running Orbilo2 changes this store "
                                      "(%1); nothing was imported")
                           .arg(instance.ListenProblem()));
        return output.Flush();
    }
    if (lock == TLockState::HeldByOther) {
        const std::optional<TImportOutcome> outcome =
            HandImport(instance, ImportRequest(file.Format, file.Bytes));
        // A request sent but not answered may still be taken by a copy that was only slow.
        if (!outcome)
            output.Problem(QStringLiteral("the running Orbilo2 did not answer in time; the "
                                          "import may still be applied"));
        else if (outcome->Status == 0)
            output.Lines(outcome->Text);
        else
            output.Problem(outcome->Text.trimmed());
        return output.Flush();
    }
    // A store that cannot be read stays exactly as it is: opening it for writing would
    // move it aside.
    if (const QString problem = StoreProblem(storePath); !problem.isEmpty()) {
        output.Problem(problem);
        return output.Flush();
    }
    try {
        TRegistry reg(storePath);
        reg.OpenKey(ProgramKey, true);
        if (LoadPeopleToChange(reg, output)) {
            const QString report = MergeIntoTable(list, TClockBoard().Reading());
            PeopleOwner().Changed();
            SavePeople(reg);
            reg.CloseKey();
            output.Lines(report);
        }
    } catch (const Exception& error) {
        output.Problem(error.Message());
    }
    return output.Flush();
}

// The modes that print from the store. Status 0, FailureStatus when something could not be
// read or shown (what could be is printed), UsageStatus for a mistake.
int RunModes(const TOptions& options) {
    TOutput output;
    TClockBoard board;
    if (options.AtUtcMSecs)
        board.ShowFixed(*options.AtUtcMSecs);
    FormatSettings = FormatSettingsFromLocale(QLocale::system());
    LoadStore(output);
    // Nobody can be named, nor a list written, from a store that could not be read: its
    // message says it all.
    if ((options.Mode == TCommandMode::Meet || options.Mode == TCommandMode::Export) &&
        output.Status() != 0)
        return output.Flush();
    board.UseFormat(options.Format);
    try {
        switch (options.Mode) {
        case TCommandMode::Meet:
            RunMeet(options, board, output);
            break;
        case TCommandMode::List:
            RunList(board, output);
            break;
        case TCommandMode::Json:
            RunJson(board, output);
            break;
        case TCommandMode::Export:
            RunExport(options, board, output);
            break;
        case TCommandMode::Import:
        case TCommandMode::Window:
            break;
        }
    } catch (const Exception& error) {
        output.Problem(error.Message());
    }
    return output.Flush();
}

// Writes an answer given without the store; a failed write fails it.
int WriteAnswer(const TAnswer& answer) {
    TOutput output;
    output.Raw(answer.Out);
    output.Error(answer.Err);
    const int written = output.Flush();
    return written != 0 ? written : answer.Status;
}

} // namespace

std::optional<int> RunCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto read = ReadOptions(arguments);
    const TOptions* options = std::get_if<TOptions>(&read);
    if (options && options->Mode == TCommandMode::Window)
        return std::nullopt;
    UseStartingConsole();
    if (!options)
        return WriteAnswer(std::get<TAnswer>(read));
    QCoreApplication app(argc, argv); // for the standard folders; no display is needed
    if (options->Mode == TCommandMode::Import)
        return RunImport(*options);
    return RunModes(*options);
}
