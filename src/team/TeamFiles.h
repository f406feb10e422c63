#pragma once

#include "Clock.h"
#include "TeamRow.h"
#include "Unit6.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

// The team's list in three file formats. Each reader takes any bytes and never throws: what
// it cannot use is a problem of its row, or of the file as a whole (TTeamList::Refused).
// Each writer gives a file its reader reads to the same people.
//
// Files give offsets from UTC, the people's fixed differences are from our own clock: the
// writers turn one into the other at the clock's instant, as the merge does when reading.

enum class TTeamFormat { Csv, VCard, Json };

// The format a file name's extension names (.csv, .vcf, .json, in any case), if any.
std::optional<TTeamFormat> TeamFormatOf(const QString& fileName);

TTeamList ReadTeamCsv(QByteArrayView bytes);
TTeamList ReadTeamVCard(QByteArrayView bytes);
TTeamList ReadTeamJson(QByteArrayView bytes);
// The list read as what its bytes plainly are, whatever format its name or its server gave:
// JSON ("[" or "{" first), a vCard ("BEGIN:VCARD" first), CSV in a file named a vCard that
// holds none; a web page is refused.
TTeamList ReadTeam(TTeamFormat format, QByteArrayView bytes);

// What the bytes plainly are, from their first characters past a byte-order mark and blanks:
// a web page ("<!DOCTYPE" or "<html", in any case), JSON, a vCard; none when they could be
// anything, CSV included.
enum class TTeamContent { Unknown, WebPage, Json, VCard };
TTeamContent TeamContentOf(QByteArrayView bytes);
// "a web page, not a team list".
QString WebPageRefusal();

QByteArray WriteTeamCsv(const std::vector<TPerson>& people, const TClockReading& clock);
QByteArray WriteTeamVCard(const std::vector<TPerson>& people, const TClockReading& clock);
QByteArray WriteTeamJson(const std::vector<TPerson>& people, const TClockReading& clock);
QByteArray WriteTeam(TTeamFormat format, const std::vector<TPerson>& people,
                     const TClockReading& clock);

// A person as a file gives them: their zone when it applies here, otherwise their fixed
// difference as an offset from UTC at the clock's instant; their own hours if any.
TTeamRow TeamRowOf(const TPerson& person, const TClockReading& clock);
