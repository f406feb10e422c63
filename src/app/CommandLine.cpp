#include "CommandLine.h"

#include "Clock.h"
#include "Exceptions.h"
#include "FormatDateTime.h"
#include "MeetingTexts.h"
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
        if (hasValue)
            option.setValueName(QStringLiteral("value"));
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

// The people and settings from the store, read and never written. Without the program's
// key the settings are their defaults and nobody is listed.
std::optional<QString> LoadStore() {
    TRegistry reg(TRegistry::DefaultStorePath(), TStoreAccess::ReadOnly);
    const bool opened = reg.OpenKey(ProgramKey, false);
    LoadSettings(reg);
    if (!opened)
        return reg.Problem().isEmpty() ? std::nullopt : std::optional(reg.Problem());
    LoadPeopleCount(reg);
    for (int n = 1; n <= PeopleCount; ++n)
        LoadPerson(reg, n);
    return reg.Problem().isEmpty() ? std::nullopt : std::optional(reg.Problem());
}

// The person's time at the reading as an ISO 8601 date-time with its UTC offset.
QString IsoTime(const TClockReading& clock, const TPerson& person) {
    const int offset = LocalOffsetSeconds(clock) + PersonDifferenceSeconds(person, clock);
    return QDateTime::fromMSecsSinceEpoch(clock.UtcMSecs, QTimeZone::utc())
        .toOffsetFromUtc(offset)
        .toString(Qt::ISODate);
}

constexpr int BestSlotsShown = 3;

// The chosen people by name, or the first name nobody has.
std::variant<std::vector<const TPerson*>, QString> GroupByNames(const QString& names) {
    std::vector<const TPerson*> group;
    for (const QString& typed : names.split(u',', Qt::SkipEmptyParts)) {
        const QString name = typed.trimmed();
        if (name.isEmpty())
            continue;
        const TPerson* found = nullptr;
        for (int n = 1; n <= PeopleCount && !found; ++n)
            if (People[n].Name == name)
                found = &People[n];
        if (!found)
            return name;
        if (std::find(group.begin(), group.end(), found) == group.end())
            group.push_back(found);
    }
    return group;
}


// What the command line asks for, once read and checked.
struct TOptions {
    bool List = false;
    bool Json = false;
    std::optional<QString> Meet; // the names, as given
    QDate MeetDate;              // invalid: today
    int MeetLength = 60;
    std::optional<QString> Format;
    std::optional<QString> At;
};

// Reads the options. Returns them when a mode that prints from the store was asked for,
// an exit status when the command line has been answered (help, version, a mistake), and
// nothing when the windows are to start.
std::variant<std::monostate, TOptions, int> ReadOptions(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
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
        return std::monostate();
    }

    TOptions options;
    options.List = parser.isSet(list);
    options.Json = parser.isSet(json);
    if (parser.isSet(meet))
        options.Meet = parser.value(meet);
    if (parser.isSet(length)) {
        bool number = false;
        options.MeetLength = parser.value(length).toInt(&number);
        if (!number || options.MeetLength < ShortestMeeting ||
            options.MeetLength > LongestMeeting || options.MeetLength % QuarterHour != 0)
            return Fail(QStringLiteral("'%1' is not a meeting length: give minutes from 15 to "
                                       "240 in steps of 15")
                            .arg(parser.value(length)));
    }
    if (parser.isSet(date)) {
        options.MeetDate = QDate::fromString(parser.value(date), Qt::ISODate);
        if (!options.MeetDate.isValid())
            return Fail(
                QStringLiteral("'%1' is not a date like 2026-06-15").arg(parser.value(date)));
    }
    if (parser.isSet(format))
        options.Format = parser.value(format);
    if (parser.isSet(at))
        options.At = parser.value(at);
    return options;
}

// --meet: the best starts for the named people, each as its headline and the start in
// everybody's time.
int RunMeet(const QString& names, QDate date, int length, const TDateTimeFormat& format) {
    const auto group = GroupByNames(names);
    if (const QString* unknown = std::get_if<QString>(&group))
        return Fail(QStringLiteral("nobody in the list is called '%1'").arg(*unknown));
    const auto& people = std::get<std::vector<const TPerson*>>(group);
    if (people.empty())
        return Fail(QStringLiteral("--meet needs the names of people in the list"));
    if (!date.isValid()) {
        const TDateParts today = DecodeDateTime(ReadClock().Local);
        date = QDate(today.Year, today.Month, today.Day);
    }
    const std::vector<qint64> starts = HalfHoursOfDay(date);
    if (starts.empty())
        return Fail(MissingDayText(date));
    const std::vector<TMeetingSlot> ranked = RankedSlots(people, starts, length);
    QTextStream out(stdout);
    for (size_t i = 0; i < ranked.size() && i < BestSlotsShown; ++i) {
        if (i > 0)
            out << u'\n';
        out << SlotHeadline(ranked[i], people, length) << u'\n'
            << SlotText(ranked[i], people, format) << u'\n';
    }
    return 0;
}

// --list: everybody's line as the window shows it.
int RunList(const TClockReading& now, const TDateTimeFormat& format) {
    TFormattedText time;
    QTextStream out(stdout);
    for (int n = 1; n <= PeopleCount; ++n)
        out << PersonLine(People[n], PersonTimeText(People[n], now, format, time)) << u'\n';
    return 0;
}

// --json: everybody as one array.
int RunJson(const TClockReading& now, const TDateTimeFormat& format) {
    TFormattedText time;
    QJsonArray people;
    for (int n = 1; n <= PeopleCount; ++n) {
        const TPerson& person = People[n];
        people.append(QJsonObject{
            {QStringLiteral("name"), person.Name},
            {QStringLiteral("location"), person.Location},
            {QStringLiteral("difference"), PersonDifferenceSeconds(person, now) / 60},
            {QStringLiteral("time"), IsoTime(now, person)},
            {QStringLiteral("text"), PersonTimeText(person, now, format, time).toString()},
        });
    }
    QTextStream(stdout) << QJsonDocument(people).toJson(QJsonDocument::Indented);
    return 0;
}

// The modes that print from the store, in the order they print.
int RunModes(const TOptions& options) {
    if (options.At) {
        const QDateTime instant = QDateTime::fromString(*options.At, Qt::ISODateWithMs);
        if (!instant.isValid())
            return Fail(QStringLiteral("'%1' is not an ISO 8601 date-time").arg(*options.At));
        PinInstant(instant.toMSecsSinceEpoch());
    }
    FormatSettings = FormatSettingsFromLocale(QLocale::system());
    if (const std::optional<QString> problem = LoadStore())
        QTextStream(stderr) << ProgramName << QStringLiteral(": ") << *problem << u'\n';
    const QString chosen = options.Format.value_or(DFormat);
    if (chosen.isEmpty())
        return Fail(QStringLiteral("the date-time format is empty"));

    try {
        const TDateTimeFormat format(chosen, FormatSettings);
        if (options.Meet) {
            if (const int status = RunMeet(*options.Meet, options.MeetDate, options.MeetLength,
                                           format))
                return status;
        }
        const TClockReading now = ReadClock();
        if (options.List)
            RunList(now, format);
        if (options.Json)
            RunJson(now, format);
    } catch (const Exception& error) {
        return Fail(error.Message());
    }
    return 0;
}

} // namespace

std::optional<int> RunCommandLine(int argc, char* argv[]) {
    const auto read = ReadOptions(argc, argv);
    if (const int* status = std::get_if<int>(&read))
        return *status;
    const TOptions* options = std::get_if<TOptions>(&read);
    if (!options)
        return std::nullopt;
    QCoreApplication app(argc, argv); // for the standard folders; no display is needed
    return RunModes(*options);
}
