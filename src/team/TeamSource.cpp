/*
 * Sorts a text into a web address, a full file path or a refusal, and picks the format a list's
 * bytes are to be read in. TeamSourceOf sets at most one of Url, Path and Refused, and none for
 * empty text. TeamFormatFor asks the name, then the content type, then the bytes, and falls back
 * to CSV.
 */
#include "TeamSource.h"

#include <QDir>

using namespace Qt::StringLiterals;

bool IsWebScheme(const QString& scheme) {
    return scheme == u"http"_s || scheme == u"https"_s;
}

TTeamSource TeamSourceOf(const QString& text) {
    TTeamSource source;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return source;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (IsWebScheme(scheme)) {
        if (!url.isValid() || url.host().isEmpty())
            source.Refused = u"the address is not valid"_s;
        else if (!url.password().isEmpty())
            source.Refused = u"the address holds a password, which would be stored in the clear"_s;
        else
            source.Url = url;
        return source;
    }
    // A drive letter is a path, not a scheme.
    const QString path = QDir::fromNativeSeparators(trimmed);
    if (scheme.size() > 1 || trimmed.contains(u"://"_s))
        source.Refused = u"only a file or an http or https address can be followed"_s;
    else if (!QDir::isAbsolutePath(path))
        source.Refused = u"the file must be given with its full path"_s;
    else
        source.Path = QDir::cleanPath(path);
    return source;
}

TTeamFormat TeamFormatFor(const QString& name, const QByteArray& contentType,
                          QByteArrayView bytes) {
    if (const std::optional<TTeamFormat> format = TeamFormatOf(name))
        return *format;
    // Parameters are cut off first: "text/csv; charset=utf-8" is compared as "text/csv".
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type == "application/json" || type.endsWith("+json"))
        return TTeamFormat::Json;
    if (type == "text/vcard" || type == "text/x-vcard" || type == "text/directory")
        return TTeamFormat::VCard;
    if (type == "text/csv")
        return TTeamFormat::Csv;
    switch (TeamContentOf(bytes)) {
    case TTeamContent::Json:
        return TTeamFormat::Json;
    case TTeamContent::VCard:
        return TTeamFormat::VCard;
    case TTeamContent::WebPage:
    case TTeamContent::Unknown:
        break;
    }
    return TTeamFormat::Csv;
}
