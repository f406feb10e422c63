#pragma once

#include "Clock.h"
#include "TeamFiles.h"
#include "TeamMerge.h"
#include "Unit6.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Importing and exporting team files as the window and the command line do: the file read
// within the readers' limits and the merge told in lines.

// A team file read whole, or why it could not be: its name ends in no known extension, it
// cannot be opened or read, it is no regular file (a FIFO, a folder, a device), or it is
// larger than MaxTeamFileBytes. Problem is empty when Format and Bytes are set.
struct TTeamFile {
    TTeamFormat Format = TTeamFormat::Csv;
    QByteArray Bytes;
    QString Problem;
};
TTeamFile LoadTeamFile(const QString& path);

// "'people.json' cannot be used: the file holds no list of people".
QString TeamFileRefusedText(const QString& path, const QString& reason);
// "'people.txt' is not a .csv, .vcf or .json file".
QString UnknownTeamFormatText(const QString& path);

// Writes the people to the file in the format its extension names, whole or not at all (a
// failed write leaves the file as it was). Only a regular file, or nothing, is written over;
// a link is written through to its file and stays. Empty when written, else why not.
QString SaveTeamFile(const QString& path, const std::vector<TPerson>& people,
                     const TClockReading& clock);

// "Anna in Oslo, Europe/Oslo, 09:00-17:00 Mon-Fri", "Ben, UTC-05:00": a row as the import
// preview lists it.
QString TeamRowText(const TTeamRow& row);

// "3 added, 1 updated, 29 unchanged, 2 skipped" and a line for each row skipped, each line
// ending in a line break.
QString MergeReport(const TMergePlan& plan);

// "columns not used: Team, Email", or empty when every column was used.
QString UnusedColumnsText(const QStringList& columns);

// Merges the list into the shared table at once, as the command line does without a
// preview; the report of what was done, and a line for the columns not used.
QString MergeIntoTable(const TTeamList& list, const TClockReading& clock);
