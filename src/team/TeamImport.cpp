/*
 * Loads and saves team files and words what an import did. Loading and saving both take the format
 * from the name before touching the disk, and give failures back as text for the user.
 * LoadTeamFile only fetches the bytes; the caller has them parsed. MergeIntoTable then plans the
 * merge, applies it and builds its report from that same plan.
 */
#include "TeamImport.h"

#include "RegularFile.h"

#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString NotARegularFileText = u"it is not a regular file"_s;

} // namespace

QString UnknownTeamFormatText(const QString& path) {
    return u"'%1' is not a .csv, .vcf or .json file"_s.arg(path);
}

QString TeamFileRefusedText(const QString& path, const QString& reason) {
    // Both values go in with one arg call, so a path that itself contains "%2" is not taken for a
    // place to fill.
    return u"'%1' cannot be used: %2"_s.arg(path, reason);
}

TTeamFile LoadTeamFile(const QString& path) {
    TTeamFile file;
    const std::optional<TTeamFormat> format = TeamFormatOf(path);
    if (!format) {
        file.Problem = UnknownTeamFormatText(path);
        return file;
    }
    // Set before the file is read, so a file that fails to load has a Format too; Problem is what
    // tells success from failure.
    file.Format = *format;
    // Only a regular file is read: a FIFO would block the import for good, a device might
    // never end.
    TRegularFile read = ReadRegularFile(path, MaxTeamFileBytes);
    switch (read.Status) {
    case TRegularFile::TStatus::Read:
        file.Bytes = std::move(read.Bytes);
        break;
    // Both share one wording; the reason tells them apart.
    case TRegularFile::TStatus::Missing:
    case TRegularFile::TStatus::NotOpened:
        file.Problem = u"'%1' could not be opened: %2"_s.arg(path, read.Reason);
        break;
    case TRegularFile::TStatus::NotAFile:
        file.Problem = u"'%1' could not be opened: %2"_s.arg(path, NotARegularFileText);
        break;
    // The limit is given to ReadRegularFile, which reports an oversized file as a status of its
    // own, and no bytes are taken from it.
    case TRegularFile::TStatus::TooLarge:
        file.Problem = TeamFileRefusedText(path, u"the file is larger than 1 MB"_s);
        break;
    case TRegularFile::TStatus::NotRead:
        file.Problem = u"'%1' could not be read: %2"_s.arg(path, read.Reason);
        break;
    }
    return file;
}

QString SaveTeamFile(const QString& path, const std::vector<TPerson>& people,
                     const TClockReading& clock) {
    const std::optional<TTeamFormat> format = TeamFormatOf(path);
    if (!format)
        return UnknownTeamFormatText(path);
    const QFileInfo info(path);
    // A link is written through, to the file it names, and stays a link. A link to nothing is
    // refused: the file would be made wherever the link happens to point.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    // Only a link to nothing gets here with an empty target: canonicalFilePath() is empty when the
    // file does not exist, and an empty path has already failed for want of an extension.
    if (target.isEmpty())
        return u"'%1' could not be written: it is a link to no file"_s.arg(path);
    // Only a regular file is replaced: a device, a FIFO or a folder stays as it is.
    if (info.exists() && !info.isFile())
        return u"'%1' could not be written: %2"_s.arg(path, NotARegularFileText);
    const QByteArray bytes = WriteTeam(*format, people, clock);
    QSaveFile file(target);
    // QSaveFile writes to a temporary file, and commit() puts it in place of the target. The order
    // of the tests matters: after a failed open or a short write commit() is not reached, and the
    // temporary file is dropped.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"'%1' could not be written: %2"_s.arg(path, file.errorString());
    return {};
}

QString TeamRowText(const TTeamRow& row) {
    QString text = row.Name;
    if (!row.Location.isEmpty())
        text += u" in "_s + row.Location;
    // An empty zone is what marks a row as having a fixed offset: -300 minutes gives "UTC-05:00".
    text += u", "_s +
            (row.Zone.isEmpty() ? u"UTC"_s + UtcOffsetMinutesText(row.OffsetMinutes) : row.Zone);
    if (row.Hours)
        text += u", %1-%2 %3"_s.arg(ClockTimeText(row.Hours->From), ClockTimeText(row.Hours->To),
                                    WorkDaysText(row.Hours->Days));
    return text;
}

QString MergeReport(const TMergePlan& plan) {
    QString report = u"%1 added, %2 updated, %3 unchanged, %4 skipped\n"_s.arg(plan.Added.size())
                         .arg(plan.Updated.size())
                         .arg(plan.Unchanged.size())
                         .arg(plan.Skipped.size());
    for (const TTeamProblem& problem : plan.Skipped)
        report += problem.Text() + u'\n';
    return report;
}

QString UnusedColumnsText(const QStringList& columns) {
    QStringList shown;
    for (const QString& column : columns)
        shown << ShownTeamText(column);
    return shown.isEmpty() ? QString() : u"columns not used: "_s + shown.join(u", "_s);
}

// list.Refused is not looked at here, so a caller has to test it beforehand.
QString MergeIntoTable(const TTeamList& list, const TClockReading& clock) {
    // The plan and its application share one clock reading, so offsets are turned into differences
    // at the same instant in both.
    const TMergePlan plan = PlanMerge(list, clock);
    ApplyMerge(plan, clock);
    QString report = MergeReport(plan);
    if (const QString unused = UnusedColumnsText(list.UnusedColumns); !unused.isEmpty())
        report += unused + u'\n';
    return report;
}
