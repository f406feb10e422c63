/*
 * Turns the argument list into either the options of a run or a finished answer: text for standard
 * output or standard error with its exit status. ReadOptions declares the options, parses, and
 * then checks in a fixed order: parse errors, stray arguments, help, version, the choice of one
 * mode, and last the values that mode takes. The first check that fails decides the message.
 * Nothing here opens a file or the store or prints; the caller does that with the result.
 */
#include "CommandOptions.h"

#include "Meeting.h"
#include "ProgramInfo.h"
#include "TeamImport.h"
#include "WorkHours.h"

#include <QCommandLineParser>
#include <QDateTime>

namespace {

const QString CommandName = QStringLiteral("orbilo2");

// Options Qt's GUI takes for itself; the program starts its windows with them.
void AddQtOptions(QCommandLineParser& parser) {
    // An option with a value name takes the next argument as its value. Without one, the "fusion"
    // of "-style fusion" would be left over as a positional argument, which ReadOptions refuses.
    const auto hidden = [&parser](const QString& name, bool hasValue) {
        QCommandLineOption option(name);
        if (hasValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    // Declared only so that the parser doesn't reject them as unknown; their values are not read
    // here.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowtitle", "qwindowicon", "display",
                             "geometry", "style", "stylesheet", "session", "name", "title"})
        hidden(QString::fromLatin1(name), true);
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        hidden(QString::fromLatin1(name), false);
}

// Nothing goes to standard output, so a script reading it gets no error text mixed into its data.
TAnswer Mistake(const QString& message) {
    return TAnswer{UsageStatus, QString(), MistakeText(message)};
}

// Qt's own texts ("Unknown option 'x'.") in the style of the program's.
QString ParserMistake(const QCommandLineParser& parser) {
    // Names just the first unknown option, even when several were given.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("unknown option '%1'").arg(parser.unknownOptionNames().constFirst());
    QString text = parser.errorText();
    if (text.endsWith(u'.'))
        text.chop(1);
    // The text follows "orbilo2: " in the message, hence the small first letter and no full stop,
    // which MistakeText adds neither. Indexing needs the check for an empty text.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

// Below the options: the names a team list's columns go by, which --import and the window
// take in any case, with or without spaces, dashes and underscores.
const QString TeamColumnsHelp = QStringLiteral(
    "\nTeam list columns (CSV headers, JSON keys): name (full name, display name),\n"
    "location (city, place, office), zone (time zone, tz, iana), offset (utc offset,\n"
    "gmt offset), work_from (start, from), work_to (end, to, until), work_days (days).\n"
    "The README's team list sections say more.\n");

// Shared by the mistakes found here and those found later while running a mode, so both read
// alike: "orbilo2: the date-time format is empty", then the hint on a second line, ending in a
// line break.
QString MistakeText(const QString& message) {
    return CommandName + QStringLiteral(": ") + message + QStringLiteral("\nTry '") + CommandName +
           QStringLiteral(" --help'.\n");
}

// Works without an application object, since the caller creates one only after it knows that no
// window is wanted.
std::variant<TOptions, TAnswer> ReadOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are usually written with one dash. By default "-platform" would be read as
    // a row of one-letter options starting with -p; this reads it as one long name, and so "-list"
    // works like "--list" too.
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
                                    QStringLiteral("The date-time format for --list, --json and "
                                                   "--meet (by default the one chosen in the "
                                                   "window)."),
                                    QStringLiteral("FMT"));
    const QCommandLineOption at(QStringLiteral("at"),
                                QStringLiteral("Show the times at this ISO 8601 instant "
                                               "(2026-06-15T09:00:00Z) instead of now."),
                                QStringLiteral("INSTANT"));
    const QCommandLineOption meet(
        QStringLiteral("meet"),
        QStringLiteral(
            "Print the three best meeting times for these people, best first, and "
            "end. Names as a list (\"anna,bob\": any case and accents, the start of a name is "
            "enough when it fits one person), or one --meet per name; \"Anna in "
            "Oslo\" tells two people called Anna apart."),
        QStringLiteral("NAMES"));
    const QCommandLineOption date(QStringLiteral("date"),
                                  QStringLiteral("The day of --meet, as 2026-06-15 (by default "
                                                 "today)."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption length(QStringLiteral("length"),
                                    QStringLiteral("The meeting's length for --meet in minutes, "
                                                   "15 to 240 in steps of 15 (by default 60)."),
                                    QStringLiteral("MINUTES"));
    const QCommandLineOption import(
        QStringLiteral("import"),
        QStringLiteral("Add and update people from a team list (.csv, .vcf or .json) and end: "
                       "a person of the same name (and location, where two share the name) is "
                       "updated, anybody else is added at the end, nobody is removed. Prints "
                       "what was added, updated, unchanged and skipped. "
                       "A running copy of the program does the import itself."),
        QStringLiteral("FILE"));
    const QCommandLineOption exportTo(
        QStringLiteral("export"),
        QStringLiteral("Write everybody to a team list and end, in the format its extension "
                       "names: .csv, .vcf or .json."),
        QStringLiteral("FILE"));
    // The help text lists the options in the order they are added here.
    for (const QCommandLineOption& option :
         {help, version, list, json, meet, import, exportTo, date, length, format, at})
        parser.addOption(option);
    AddQtOptions(parser);

    // parse() only reports a failure, where process() would print the message and end the program
    // itself. It runs before the help check, so a misspelt option next to --help is still a
    // mistake.
    if (!parser.parse(arguments))
        return Mistake(ParserMistake(parser));
    if (!parser.positionalArguments().isEmpty())
        return Mistake(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().constFirst()));
    // Help, then version, come before the mode checks: "--help --list --json" prints the help
    // instead of complaining about two modes.
    if (parser.isSet(help)) {
        // Without an application object Qt cannot name the program itself.
        return TAnswer{0,
                       parser.helpText().replace(QStringLiteral("<executable_name>"), CommandName) +
                           TeamColumnsHelp,
                       QString()};
    }
    if (parser.isSet(version))
        return TAnswer{0, ProgramName + u' ' + ProgramVersion + u'\n', QString()};

    // Collects each mode once, however often it was given, so a repeated --meet counts as one
    // mode. The names follow the order of this loop and not that of the command line.
    QStringList modes;
    for (const QCommandLineOption* mode : {&list, &json, &meet, &import, &exportTo})
        if (parser.isSet(*mode))
            modes << QStringLiteral("--") + mode->names().constFirst();
    if (modes.size() > 1)
        return Mistake(QStringLiteral("%1 cannot be combined: give one of --list, --json, "
                                      "--meet, --import and --export")
                           .arg(modes.join(QStringLiteral(" and "))));
    // Tested ahead of the case without a mode, so that a lone --date gets this message instead of
    // starting the window.
    if ((parser.isSet(date) || parser.isSet(length)) && !parser.isSet(meet))
        return Mistake(QStringLiteral("--date and --length go with --meet"));
    if (modes.isEmpty()) {
        // The caller drops the options when it starts the window, so these two would otherwise be
        // ignored silently.
        if (parser.isSet(format) || parser.isSet(at))
            return Mistake(QStringLiteral("--format and --at go with --list, --json or --meet"));
        // The untouched defaults mean that the window is to start; Qt's own options, if given, end
        // up here as well.
        return TOptions();
    }

    if (parser.isSet(import) || parser.isSet(exportTo)) {
        // At most one mode is set by now, so what isn't --import is --export; the checks below
        // then serve both.
        const QCommandLineOption& given = parser.isSet(import) ? import : exportTo;
        if (parser.isSet(format) || parser.isSet(at))
            return Mistake(QStringLiteral("--format and --at go with --list, --json or --meet"));
        // One file: a second would be ignored without a word.
        if (parser.values(given).size() > 1)
            return Mistake(QStringLiteral("give one file to --%1").arg(given.names().constFirst()));
        TOptions options;
        options.Mode = parser.isSet(import) ? TCommandMode::Import : TCommandMode::Export;
        options.TeamFile = parser.value(given);
        // "--import=" counts as set but has an empty value, which the parser accepts.
        if (options.TeamFile.isEmpty())
            return Mistake(
                QStringLiteral("--%1 needs a file name").arg(given.names().constFirst()));
        // Only the file name is looked at, so an extension that names no known format is refused
        // before the file or the store is touched.
        if (!TeamFormatOf(options.TeamFile))
            return Mistake(UnknownTeamFormatText(options.TeamFile));
        return options;
    }

    TOptions options;
    // Import and export have returned above and exactly one mode is set, so --meet is what
    // remains.
    options.Mode = parser.isSet(list)   ? TCommandMode::List
                   : parser.isSet(json) ? TCommandMode::Json
                                        : TCommandMode::Meet;
    // One entry per --meet, in the order given and empty in the other modes. Commas are not split
    // here: a name may contain one, which can be told only once the people are loaded.
    options.MeetNames = parser.values(meet);
    if (parser.isSet(length)) {
        bool number = false;
        options.MeetLength = parser.value(length).toInt(&number);
        // toInt clears the flag for text that is no number or doesn't fit an int. 45 passes; 50 is
        // within the range but leaves 5 when divided by 15, so it is refused, as are 0 and 255.
        if (!number || options.MeetLength < ShortestMeeting ||
            options.MeetLength > LongestMeeting || options.MeetLength % QuarterHour != 0)
            return Mistake(QStringLiteral("'%1' is not a meeting length: give minutes from 15 "
                                          "to 240 in steps of 15")
                               .arg(parser.value(length)));
    }
    if (parser.isSet(date)) {
        // Without --date the field keeps its invalid default, which RunMeet takes as today. A day
        // that doesn't exist, such as 2026-02-30, is invalid too and must be refused here, or it
        // would quietly become today.
        options.MeetDate = QDate::fromString(parser.value(date), Qt::ISODate);
        if (!options.MeetDate.isValid())
            return Mistake(
                QStringLiteral("'%1' is not a date like 2026-06-15").arg(parser.value(date)));
    }
    // The format is optional: left unset, no format was asked for. An empty one is refused so that
    // it can't pass for a real choice.
    if (parser.isSet(format)) {
        options.Format = parser.value(format);
        if (options.Format->isEmpty())
            return Mistake(QStringLiteral("the date-time format is empty"));
    }
    if (parser.isSet(at)) {
        // The fraction of a second may be left out. A text with neither Z nor an offset is read as
        // local time.
        const QDateTime instant = QDateTime::fromString(parser.value(at), Qt::ISODateWithMs);
        if (!instant.isValid())
            return Mistake(
                QStringLiteral("'%1' is not an ISO 8601 date-time").arg(parser.value(at)));
        // Kept as an instant, so the offset it was written with no longer matters:
        // 2026-06-15T09:00:00+02:00 and 2026-06-15T07:00:00Z give the same value.
        options.AtUtcMSecs = instant.toMSecsSinceEpoch();
    }
    return options;
}
