#pragma once

#include "WorkHours.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One person as a team's list gives them, before anything in the program changes.

// Limits every reader holds to, whatever the file says: a team list is text from elsewhere.
constexpr qsizetype MaxTeamFileBytes = 1024 * 1024;
constexpr int MaxTeamRows = 10000;
constexpr int MaxTeamCsvColumns = 64;
constexpr qsizetype MaxTeamLineChars = 16 * 1024; // a CSV record or an unfolded vCard line
constexpr int MaxTeamJsonDepth = 8;
constexpr int MaxTeamTextChars = 200; // a name or a location
constexpr int MaxTeamOffsetMinutes = 18 * 60;

// What a file's rows are called in what is said about them.
enum class TTeamItem { Row, Card };

// "row 3", "card 3".
QString TeamItemText(TTeamItem item, int row);

struct TTeamRow {
    int Row = 0; // where it came from: the CSV row (the header is row 1), the card, the entry
    TTeamItem Item = TTeamItem::Row;
    QString Name;
    QString Location;
    QString Zone;          // an IANA id known here; empty when the row gives an offset instead
    int OffsetMinutes = 0; // east of UTC, when there is no zone
    std::optional<TWorkHours> Hours;

    bool operator==(const TTeamRow&) const = default;
};

// A row left out, and why.
struct TTeamProblem {
    int Row = 0; // 0: the file as a whole
    QString Reason;
    QString Name = {}; // the person's name, when one could be read
    TTeamItem Item = TTeamItem::Row;

    // "row 7 (Anna Berg): unknown zone 'Mars/Base'", "card 3: no name", "row 2: no name".
    QString Text() const;
    bool operator==(const TTeamProblem&) const = default;
};

// What a reader made of a file: the usable rows in file order and the rows left out. When
// the file as a whole is refused, Refused says why and there are no rows.
struct TTeamList {
    std::vector<TTeamRow> Rows;
    std::vector<TTeamProblem> Problems;
    QString Refused;
    QStringList UnusedColumns = {}; // a CSV file's headers, or JSON keys, that name no column
};

// A row's fields as a file spells them; the readers fill what they find and TeamRowFrom
// checks them all in one way.
struct TTeamFields {
    QString Name;
    QString Location;
    QString Zone;
    QString Offset;
    std::optional<double> OffsetHours; // JSON may give the offset as a number of hours
    QString WorkFrom;
    QString WorkTo;
    QString WorkDays;
};

// The columns a list may give, and the names it may give them by.
enum class TTeamColumn { Name, Location, Zone, Offset, WorkFrom, WorkTo, WorkDays };
// The column a CSV header or a JSON key names, in any case and with or without spaces,
// dashes and underscores: "Time zone", "work_from", "workFrom", "Start".
std::optional<TTeamColumn> TeamColumnOf(const QString& header);
// "Time zone", "time_zone" and "TimeZone" are all "timezone".
QString FoldedTeamHeader(const QString& header);
// The column's names as FoldedTeamHeader gives them, its usual name first.
QStringList TeamColumnNames(TTeamColumn column);

// Whether this system knows the zone id; a team list's zones are checked here only.
bool IsUsableZone(const QString& id);

// The fields checked and made into a row, or the reason the row is left out.
struct TTeamRowCheck {
    std::optional<TTeamRow> Row;
    QString Reason;
};
TTeamRowCheck TeamRowFrom(int row, const TTeamFields& fields);
// Checks the fields and adds the row, or its problem, to the list.
void AddTeamRow(TTeamList& list, int row, const TTeamFields& fields,
                TTeamItem item = TTeamItem::Row);
// Adds a problem of the row, naming the person when `name` is one that can be shown.
// A problem with a row read whole, named as the row is.
TTeamProblem RowProblem(const TTeamRow& row, const QString& reason);
void AddTeamProblem(TTeamList& list, int row, const QString& name, const QString& reason,
                    TTeamItem item = TTeamItem::Row);
// A value from the file as a message shows it: cut short, no control characters.
QString ShownTeamText(const QString& text);
// The same in quotes, as a reason shows it: "unknown zone 'Mars/Base'".
QString QuotedTeamText(const QString& text);

// "+05:30", "-3", "UTC-03:00", "-0500", "UTC": minutes east of UTC.
std::optional<int> ParseUtcOffset(const QString& text);
// "+05:30", "-03:00", "+00:00".
QString UtcOffsetMinutesText(int minutes);
// "09:00", "9:00", "17:30:00": minutes after midnight; "24:00" is midnight.
std::optional<int> ParseClockTime(const QString& text);
// "09:00".
QString ClockTimeText(int minutes);
// "Mon-Fri", "Mon,Wed,Fri", "Fri-Mon", "none": the days as a bit set (Monday = 1).
std::optional<int> ParseWorkDays(const QString& text);
// "Mon-Fri", "Mon,Wed,Fri", "Mon-Sun", "none".
QString WorkDaysText(int days);

// The file's bytes as UTF-8 text without a byte order mark, or none when they are not UTF-8.
std::optional<QString> TeamText(QByteArrayView bytes);
// A reader's result, or the whole file refused when anything in it throws.
TTeamList ReadWithoutThrowing(TTeamList (*read)(QByteArrayView), QByteArrayView bytes);
// "the file is larger than 1 MB" when it is; empty otherwise.
QString TeamSizeRefusal(QByteArrayView bytes);
