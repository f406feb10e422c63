/*
 * Answers the options that finish without a window: help, the version, the list as lines or JSON,
 * and the best meeting times. Option names, their combinations and the meeting's day and length
 * are checked before an application object exists or the store is read. The store then fills the
 * global settings and people, which the printing steps read. The result is an exit code when the
 * run ends here, or std::nullopt when the caller should go on to the window. Answers go to stdout
 * and problems to stderr, so redirected output holds only the answer.
 */
#include "CommandLine.h"

#include "Clock.h"
#include "Exceptions.h"
#include "FormatDateTime.h"
#include "Meeting.h"
#include "ProgramInfo.h"
#include "Registry.h"
#include "ShownTexts.h"
#include "StoreIO.h"
#include "Unit6.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <variant>

namespace {

constexpr int UsageError = 2;

// Options Qt's GUI takes for itself; the program starts its windows with them.
void AddQtOptions(QCommandLineParser& parser) {
    const auto hidden = [&parser](const QString& name, bool hasValue) {
        QCommandLineOption option(name);
        // The value name is what makes the parser take the next argument as a value. Without it
        // "-style fusion" would leave "fusion" behind as a positional argument, which is refused.
        if (hasValue)
            option.setValueName(QStringLiteral("value"));
        // Kept out of the help, but still declared: parse() fails on an option it does not know,
        // and the window would not start.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowtitle", "qwindowicon", "display",
                             "geometry", "style", "stylesheet", "session", "name", "title"})
        hidden(QString::fromLatin1(name), true);
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        hidden(QString::fromLatin1(name), false);
}

int Fail(const QString& message) {
    QTextStream(stderr) << ProgramName << QStringLiteral(": ") << message << u'\n';
    return UsageError;
}

// The people and settings from the store, read and never written.
std::optional<QString> LoadStore() {
    TRegistry reg(TRegistry::DefaultStorePath(), TStoreAccess::ReadOnly);
    // A key that does not open counts as a problem only when the registry reports one; otherwise
    // the globals keep what they hold.
    if (!reg.OpenKey(ProgramKey, false))
        return reg.Problem().isEmpty() ? std::nullopt : std::optional(reg.Problem());
    LoadSettings(reg);
    // The count comes first because it bounds the loop over the people, who are numbered from 1.
    LoadPeopleCount(reg);
    for (int n = 1; n <= PeopleCount; ++n)
        LoadPerson(reg, n);
    return reg.Problem().isEmpty() ? std::nullopt : std::optional(reg.Problem());
}

// The person's time at the reading as an ISO 8601 date-time with its UTC offset.
QString IsoTime(const TClockReading& clock, const TPerson& person) {
    // The person's difference is measured from our clock, so our own offset is added: at UTC+2
    // (7200 s), somebody 90 minutes ahead gets 12600 s, written +03:30.
    const int offset = LocalOffsetSeconds(clock) + PersonDifferenceSeconds(person, clock);
    return QDateTime::fromMSecsSinceEpoch(clock.UtcMSecs, QTimeZone::utc())
        .toOffsetFromUtc(offset)
        .toString(Qt::ISODate);
}

// The help text of --meet says "three" in words, so the two must change together.
constexpr int BestSlotsShown = 3;

// The chosen people by name, or the first name nobody has.
std::variant<std::vector<const TPerson*>, QString> GroupByNames(const QString& names) {
    std::vector<const TPerson*> group;
    for (const QString& typed : names.split(u',', Qt::SkipEmptyParts)) {
        const QString name = typed.trimmed();
        if (name.isEmpty())
            continue;
        const TPerson* found = nullptr;
        // The match is exact, case included; when two people share a name, the lower number is
        // taken.
        for (int n = 1; n <= PeopleCount && !found; ++n)
            if (People[n].Name == name)
                found = &People[n];
        if (!found)
            return name;
        // A name typed twice counts once, or that person would weigh double in the ranking.
        if (std::find(group.begin(), group.end(), found) == group.end())
            group.push_back(found);
    }
    // Empty when the text held only commas and blanks, which the caller must refuse. The pointers
    // lead into People, so the group must not outlive a reload of the list.
    return group;
}

// The best starts for the group, each as its headline and the start in everybody's time.
void PrintBestSlots(QTextStream& out, const std::vector<const TPerson*>& group, QDate date,
                    int length, const TDateTimeFormat& format) {
    // Ranked by people within their hours, then by people awake, then by the earlier start. A day
    // our clocks skip has no starts, and nothing is printed for it.
    const std::vector<TMeetingSlot> ranked = RankedSlots(group, HalfHoursOfDay(date), length);
    for (size_t i = 0; i < ranked.size() && i < BestSlotsShown; ++i) {
        if (i > 0)
            out << u'\n';
        // A slot names people by their index in group, so this must be the same group that was
        // ranked.
        out << SlotHeadline(ranked[i], group, length) << u'\n' << SlotText(ranked[i], group, format)
            << u'\n';
    }
}

} // namespace

std::optional<int> RunCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    // Decoded by hand because QCoreApplication::arguments() needs an application object. The
    // program's name stays first, where parse() expects it.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Reads "-platform" as one option, not as the short options p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("A world clock for the people you work with. Without options it "
                       "starts its window."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and end."));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Print everybody's line as the window shows "
                                                 "it, one per line, and end."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print everybody as a JSON array and end."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("The date-time format for --list and --json "
                                                   "(by default the one chosen in the window)."),
                                    QStringLiteral("FMT"));
    const QCommandLineOption at(QStringLiteral("at"),
                                QStringLiteral("Show the times at this ISO 8601 instant "
                                               "(2026-06-15T09:00:00Z) instead of now."),
                                QStringLiteral("INSTANT"));
    const QCommandLineOption meet(QStringLiteral("meet"),
                                  QStringLiteral("Print the three best meeting times for these "
                                                 "people (\"Anna,Bob\"), best first, and end."),
                                  QStringLiteral("NAMES"));
    const QCommandLineOption date(QStringLiteral("date"),
                                  QStringLiteral("The day of --meet, as 2026-06-15 (by default "
                                                 "today)."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption length(QStringLiteral("length"),
                                    QStringLiteral("The meeting's length for --meet in minutes, "
                                                   "15 to 240 in steps of 15 (by default 60)."),
                                    QStringLiteral("MINUTES"));
    for (const QCommandLineOption& option :
         {help, version, list, json, meet, date, length, format, at})
        parser.addOption(option);
    AddQtOptions(parser);

    // parse() only reports an error, whereas process() would end the program itself.
    if (!parser.parse(arguments))
        return Fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument '%1'")
                        .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        // Without an application object Qt cannot name the program itself.
        QTextStream(stdout) << parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                         QStringLiteral("orbilo2"));
        return 0;
    }
    if (parser.isSet(version)) {
        QTextStream(stdout) << ProgramName << u' ' << ProgramVersion << u'\n';
        return 0;
    }
    if ((parser.isSet(date) || parser.isSet(length)) && !parser.isSet(meet))
        return Fail(QStringLiteral("--date and --length go with --meet"));
    if (!parser.isSet(list) && !parser.isSet(json) && !parser.isSet(meet)) {
        if (parser.isSet(format) || parser.isSet(at))
            return Fail(QStringLiteral("--format and --at go with --list, --json or --meet"));
        // Qt's own options alone also lead here, so the window starts with them.
        return std::nullopt;
    }
    int meetingLength = 60;
    if (parser.isSet(length)) {
        bool number = false;
        meetingLength = parser.value(length).toInt(&number);
        // 75 passes, being 5 quarters of an hour; 50 is in range but leaves 5 and is refused. Text
        // that is no whole number leaves number false.
        if (!number || meetingLength < ShortestMeeting || meetingLength > LongestMeeting ||
            meetingLength % QuarterHour != 0)
            return Fail(QStringLiteral("'%1' is not a meeting length: give minutes from 15 to "
                                       "240 in steps of 15")
                            .arg(parser.value(length)));
    }
    // Left invalid without --date; today is filled in later, once --at has had its say.
    QDate meetingDate;
    if (parser.isSet(date)) {
        meetingDate = QDate::fromString(parser.value(date), Qt::ISODate);
        if (!meetingDate.isValid())
            return Fail(
                QStringLiteral("'%1' is not a date like 2026-06-15").arg(parser.value(date)));
    }

    QCoreApplication app(argc, argv); // for the standard folders; no display is needed
    if (parser.isSet(at)) {
        // Without a "Z" or an offset the text is read as local time.
        const QDateTime instant = QDateTime::fromString(parser.value(at), Qt::ISODateWithMs);
        if (!instant.isValid())
            return Fail(QStringLiteral("'%1' is not an ISO 8601 date-time").arg(parser.value(at)));
        // Pinned before the first ReadClock() below, so that the list and the default meeting day
        // both follow it.
        PinInstant(instant.toMSecsSinceEpoch());
    }
    FormatSettings = FormatSettingsFromLocale(QLocale::system());
    // Only a warning: the run goes on with whatever was loaded, and can still return 0.
    if (const std::optional<QString> problem = LoadStore())
        QTextStream(stderr) << ProgramName << QStringLiteral(": ") << *problem << u'\n';
    if (DFormat.isEmpty())
        DFormat = Stored::DFormat.Default; // as the window does
    const QString chosen = parser.isSet(format) ? parser.value(format) : DFormat;
    // Reached by an explicit empty --format, which is refused and not replaced by the stored
    // format.
    if (chosen.isEmpty())
        return Fail(QStringLiteral("the date-time format is empty"));

    if (parser.isSet(meet)) {
        const auto group = GroupByNames(parser.value(meet));
        if (const QString* unknown = std::get_if<QString>(&group))
            return Fail(QStringLiteral("nobody in the list is called '%1'").arg(*unknown));
        const auto& people = std::get<std::vector<const TPerson*>>(group);
        if (people.empty())
            return Fail(QStringLiteral("--meet needs the names of people in the list"));
        // Today is our local date at the reading: with --at 2026-06-15T23:30:00Z and a clock at
        // UTC+2, it is 16 June.
        if (!meetingDate.isValid()) {
            const TDateParts today = DecodeDateTime(ReadClock().Local);
            meetingDate = QDate(today.Year, today.Month, today.Day);
        }
        try {
            // Flushed when the block ends, so the slots come out before anything the second stream
            // prints below.
            QTextStream out(stdout);
            PrintBestSlots(out, people, meetingDate, meetingLength,
                           TDateTimeFormat(chosen, FormatSettings));
        } catch (const Exception& error) {
            return Fail(error.Message());
        }
        if (!parser.isSet(list) && !parser.isSet(json))
            return 0;
    }

    try {
        // One reading for everybody, so that all the times belong to the same instant.
        const TClockReading now = ReadClock();
        const TDateTimeFormat dateFormat(chosen, FormatSettings);
        TFormattedText time;
        QTextStream out(stdout);
        QJsonArray people;
        for (int n = 1; n <= PeopleCount; ++n) {
            const TPerson& person = People[n];
            const QStringView text = PersonTimeText(person, now, dateFormat, time);
            if (parser.isSet(list))
                out << PersonLine(person, text) << u'\n';
            if (parser.isSet(json)) {
                people.append(QJsonObject{
                    {QStringLiteral("name"), person.Name},
                    {QStringLiteral("location"), person.Location},
                    {QStringLiteral("difference"), PersonDifferenceSeconds(person, now) / 60},
                    {QStringLiteral("time"), IsoTime(now, person)},
                    {QStringLiteral("text"), text.toString()},
                });
            }
        }
        // Written after the loop, so an exception on the way leaves no half array. With nobody in
        // the list it is an empty array.
        if (parser.isSet(json))
            out << QJsonDocument(people).toJson(QJsonDocument::Indented);
    } catch (const Exception& error) {
        return Fail(error.Message());
    }
    return 0;
}
