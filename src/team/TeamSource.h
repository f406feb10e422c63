#pragma once

#include "TeamFiles.h"
#include "TeamRow.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// Where a team list is read from: a local file, or an http or https address. Nothing else is
// accepted, and nothing in the list itself is ever used as a place to read from.
struct TTeamSource {
    QString Path;    // a local file
    QUrl Url;        // an http or https address
    QString Refused; // why the text names no usable source

    bool IsFile() const { return !Path.isEmpty(); }
    bool IsAddress() const { return !Url.isEmpty(); }
};
TTeamSource TeamSourceOf(const QString& text);

// The format of a list: the name's extension first, then the server's content type, then the
// first characters (TeamContentOf; anything else is CSV). ReadTeam still reads content that is
// plainly another format as what it is.
TTeamFormat TeamFormatFor(const QString& name, const QByteArray& contentType, QByteArrayView bytes);

// One reading of the list: a parsed list, the same list as last time, or a failure.
struct TTeamReading {
    TTeamList List;         // the rows read, when it was read
    bool Unchanged = false; // the server answered 304 Not Modified, or the file is as it was
    QString Failure;        // why nothing could be used; empty when something could

    bool Ok() const { return Failure.isEmpty(); }
};

// Whether the scheme is one a list may be read with: "http" or "https".
bool IsWebScheme(const QString& scheme);

// What reads a followed list from its source, whenever it may have changed; it changes no
// people, and gives each reading to OnRead. The one the program uses lives in a module of its
// own, loaded only when a list is followed: reading an address needs Qt Network, which would
// cost every start (bench: start-up to first refreshed list).
class TTeamReader {
public:
    virtual ~TTeamReader() = default;
    // Follows the source from now on and reads it at once; an empty one stops following.
    virtual void Follow(const QString& source, int everyMinutes) = 0;
    // Reads the source again now, unless a reading is under way.
    virtual void ReadNow() = 0;
    virtual bool Following() const = 0;

    std::function<void(const TTeamReading&)> OnRead;
};
using TTeamReaderMaker = std::function<std::unique_ptr<TTeamReader>()>;

Q_DECLARE_METATYPE(TTeamReading)
