#include "CommandLine.h"

#include "Clock.h"
#include "Exceptions.h"
#include "FormatDateTime.h"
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
#include <cstdio>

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

// The people and settings from the store, read and never written.
std::optional<QString> LoadStore() {
    TRegistry reg(TRegistry::DefaultStorePath(), TStoreAccess::ReadOnly);
    if (!reg.OpenKey(ProgramKey, false))
        return reg.Problem().isEmpty() ? std::nullopt : std::optional(reg.Problem());
    LoadSettings(reg);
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

} // namespace

std::optional<int> RunCommandLine(int argc, char* argv[]) {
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
    for (const QCommandLineOption& option : {help, version, list, json, format, at})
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
    if (!parser.isSet(list) && !parser.isSet(json)) {
        if (parser.isSet(format) || parser.isSet(at))
            return Fail(QStringLiteral("--format and --at go with --list or --json"));
        return std::nullopt;
    }

    QCoreApplication app(argc, argv); // for the standard folders; no display is needed
    if (parser.isSet(at)) {
        const QDateTime instant = QDateTime::fromString(parser.value(at), Qt::ISODateWithMs);
        if (!instant.isValid())
            return Fail(QStringLiteral("'%1' is not an ISO 8601 date-time").arg(parser.value(at)));
        PinInstant(instant.toMSecsSinceEpoch());
    }
    FormatSettings = FormatSettingsFromLocale(QLocale::system());
    if (const std::optional<QString> problem = LoadStore())
        QTextStream(stderr) << ProgramName << QStringLiteral(": ") << *problem << u'\n';
    if (DFormat.isEmpty())
        DFormat = Stored::DFormat.Default; // as the window does
    const QString chosen = parser.isSet(format) ? parser.value(format) : DFormat;
    if (chosen.isEmpty())
        return Fail(QStringLiteral("the date-time format is empty"));

    try {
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
        if (parser.isSet(json))
            out << QJsonDocument(people).toJson(QJsonDocument::Indented);
    } catch (const Exception& error) {
        return Fail(error.Message());
    }
    return 0;
}
