#include "RegFile.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <array>
#include <utility>

namespace {

const QString Header = QStringLiteral("Windows Registry Editor Version 5.00");
const QString OldHeader = QStringLiteral("REGEDIT4");
const QString DwordPrefix = QStringLiteral("dword:");
const QString HexStringPrefix = QStringLiteral("hex(1):");

// Names are nearly always ASCII, where folding is lowering A-Z: done here, it costs a
// fraction of the full folding. The folded name is made in `room`, so that a look-up copies
// nothing to the heap: loading a list makes thousands of them.
QString FoldedToFind(const QString& name, QVarLengthArray<QChar, 64>& room) {
    room.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return name.toCaseFolded();
        room[i] = QChar(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    return QString::fromRawData(room.constData(), room.size());
}

// A copy of a name FoldedToFind made, owning its text, to keep in an index.
QString Kept(const QString& folded) {
    return QString(folded.constData(), folded.size());
}

QString Folded(const QString& name) {
    QVarLengthArray<QChar, 64> room;
    return Kept(FoldedToFind(name, room));
}

bool IsHexDigits(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

// A reason for refusing the file, with the 1-based line number.
QString LineError(qsizetype index, const QString& what) {
    return QStringLiteral("line %1 %2").arg(index + 1).arg(what);
}

// Whether the first line that is not blank is the REGEDIT4 header.
bool IsOldExport(QByteArrayView data) {
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf('\n');
        const QByteArrayView line = data.first(end < 0 ? data.size() : end).trimmed();
        if (!line.isEmpty())
            return line == OldHeader.toLatin1();
        data = end < 0 ? QByteArrayView() : data.sliced(end + 1);
    }
    return false;
}

// Written by hand rather than asked of QStringDecoder, which knows this code page only when
// Qt is built with ICU. Only 0x80-0x9F differ from Latin-1; the five bytes there that Windows
// leaves undefined become U+0081 and the like, as on Windows.
QString fromWindows1252(QByteArrayView data) {
    static constexpr std::array<char16_t, 32> From0x80 = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? From0x80[byte - 0x80] : char16_t(byte));
    }
    return text;
}

// Text that is not valid in its encoding is refused rather than replaced, so that a rewrite
// cannot lose it. A REGEDIT4 export that is not UTF-8 is older than Unicode exports: it is in
// the ANSI code page, taken as Windows-1252.
std::optional<QString> Decode(QByteArrayView data, QString* error) {
    if (data.startsWith("\xFF\xFE")) {
        data = data.sliced(2);
        QStringDecoder decoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        const QString text = decoder(data);
        if (data.size() % 2 == 0 && QStringView(text).isValidUtf16())
            return text;
        const QStringList lines = text.split(u'\n');
        qsizetype bad = 0;
        while (bad + 1 < lines.size() && QStringView(lines[bad]).isValidUtf16())
            ++bad;
        if (error)
            *error = LineError(bad, QStringLiteral("is not valid UTF-16 text"));
        return std::nullopt;
    }

    const bool utf8Bom = data.startsWith("\xEF\xBB\xBF");
    if (utf8Bom)
        data = data.sliced(3);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(data);
    if (!decoder.hasError())
        return text;
    if (!utf8Bom && IsOldExport(data))
        return fromWindows1252(data);
    const QList<QByteArray> lines = data.toByteArray().split('\n');
    qsizetype bad = 0;
    for (; bad + 1 < lines.size(); ++bad) {
        QStringDecoder lineDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString line = lineDecoder(lines[bad]); // decodes only when converted
        if (lineDecoder.hasError())
            break;
    }
    if (error)
        *error = LineError(bad, QStringLiteral("is not valid UTF-8 text"));
    return std::nullopt;
}

QStringView WithoutTrailingCr(QStringView line) {
    while (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// Reads a quoted text from just after its opening quote. \\ and \" stand for \ and ";
// any other backslash is kept with the character after it. Returns the position just after
// the closing quote, or -1 when the quote is not closed.
qsizetype ReadQuoted(QStringView line, qsizetype from, QString& text) {
    text.clear();
    qsizetype run = from; // the start of the text not taken yet
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line[i] == u'"') {
            text += line.sliced(run, i - run);
            return i + 1;
        }
        if (line[i] == u'\\' && i + 1 < line.size() &&
            (line[i + 1] == u'\\' || line[i + 1] == u'"')) {
            text += line.sliced(run, i - run);
            run = ++i; // the escaped character starts the next run
        }
    }
    return -1;
}

void AppendQuoted(QString& out, const QString& text) {
    out += u'"';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
}

// hex(1): a string as UTF-16LE bytes, usually with its terminating NUL, possibly over
// several lines each ending in "\". Nothing when the bytes do not make a string.
std::optional<QString> DecodeHexString(QStringView data) {
    QString digits;
    const QList<QStringView> lines = data.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i].trimmed();
        if (i + 1 < lines.size())
            line.chop(1); // the "\" that continues it
        for (const QChar c : line) {
            if (!c.isSpace())
                digits += c;
        }
    }
    if (digits.isEmpty())
        return QString();

    const QList<QStringView> bytes = QStringView(digits).split(u',');
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    for (const QStringView byte : bytes) {
        if (byte.isEmpty() || byte.size() > 2 || !IsHexDigits(byte))
            return std::nullopt;
    }
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        text += QChar(bytes[i].toUShort(nullptr, 16) | bytes[i + 1].toUShort(nullptr, 16) << 8);
    if (text.endsWith(QChar(u'\0')))
        text.chop(1);
    return text;
}

void AppendHexString(QString& out, const QString& text) {
    const auto appendByte = [&out](unsigned byte) {
        out += QLatin1Char("0123456789abcdef"[byte >> 4]);
        out += QLatin1Char("0123456789abcdef"[byte & 0xF]);
        out += u',';
    };
    out += HexStringPrefix;
    for (const QChar c : text) {
        appendByte(c.unicode() & 0xFF);
        appendByte(c.unicode() >> 8);
    }
    out += QLatin1String("00,00");
}

// A control character would break the value's line, and text that is not valid UTF-16
// would not survive UTF-8: such strings are written in hex.
bool NeedsHex(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            return true;
    }
    return !QStringView(text).isValidUtf16();
}

// `written` is everything after "=", with any continuation lines.
TRegValue ParseValue(QStringView written) {
    const QStringView trimmed = written.trimmed();
    if (trimmed.startsWith(u'"')) {
        TRegValue value;
        if (ReadQuoted(trimmed, 1, value.text) == trimmed.size())
            return value;
    } else if (trimmed.startsWith(DwordPrefix, Qt::CaseInsensitive)) {
        const QStringView digits = trimmed.sliced(DwordPrefix.size());
        if (!digits.isEmpty() && digits.size() <= 8 && IsHexDigits(digits))
            return TRegValue::Integer(qint32(digits.toUInt(nullptr, 16)));
    } else if (trimmed.startsWith(HexStringPrefix, Qt::CaseInsensitive)) {
        if (const std::optional<QString> text =
                DecodeHexString(trimmed.sliced(HexStringPrefix.size())))
            return TRegValue::String(*text);
    }
    return {TRegValue::Type::Other, written.toString(), 0};
}

void AppendValue(QString& out, const TRegValue& value) {
    switch (value.type) {
    case TRegValue::Type::String:
        if (NeedsHex(value.text))
            AppendHexString(out, value.text);
        else
            AppendQuoted(out, value.text);
        break;
    case TRegValue::Type::Integer:
        out += DwordPrefix;
        out += QStringLiteral("%1").arg(quint32(value.number), 8, 16, QLatin1Char('0'));
        break;
    case TRegValue::Type::Other:
        out += value.text;
        break;
    }
}

} // namespace

const TRegValue* TRegKey::Value(const QString& name) const {
    QVarLengthArray<QChar, 64> room;
    const auto found = index_.constFind(FoldedToFind(name, room));
    return found == index_.cend() ? nullptr : &entries_[*found].value;
}

bool TRegKey::SetValue(const QString& name, const TRegValue& value) {
    if (!TRegFile::CanHoldName(name))
        return false;
    QVarLengthArray<QChar, 64> room;
    const QString folded = FoldedToFind(name, room);
    const auto found = index_.constFind(folded);
    if (found != index_.cend()) {
        entries_[*found].value = value;
    } else {
        index_.insert(Kept(folded), entries_.size());
        entries_.append({name, value});
    }
    return true;
}

bool TRegKey::RemoveValue(const QString& name) {
    QVarLengthArray<QChar, 64> room;
    const auto found = index_.constFind(FoldedToFind(name, room));
    if (found == index_.cend())
        return false;
    const qsizetype position = *found;
    index_.erase(found);
    entries_.removeAt(position);
    for (qsizetype& later : index_) {
        if (later > position)
            --later;
    }
    return true;
}

bool TRegFile::CanHoldName(const QString& name) {
    return !name.contains(u'\n') && QStringView(name).isValidUtf16();
}

QStringList TRegFile::KeyNames() const {
    QStringList names;
    names.reserve(qsizetype(keys_.size()));
    for (const TRegKey& key : keys_)
        names += key.Name();
    return names;
}

bool TRegFile::HasKey(const QString& name) const {
    const QString wanted = Folded(name);
    if (index_.contains(wanted))
        return true;
    const QString parent = wanted + u'\\';
    for (auto it = index_.keyBegin(); it != index_.keyEnd(); ++it) {
        if (it->startsWith(parent))
            return true;
    }
    return false;
}

const TRegKey* TRegFile::Key(const QString& name) const {
    QVarLengthArray<QChar, 64> room;
    const auto found = index_.constFind(FoldedToFind(name, room));
    return found == index_.cend() ? nullptr : &keys_[std::size_t(*found)];
}

TRegKey* TRegFile::Key(const QString& name) {
    return const_cast<TRegKey*>(std::as_const(*this).Key(name));
}

TRegKey* TRegFile::AddKey(const QString& name) {
    if (TRegKey* existing = Key(name))
        return existing;
    if (!CanHoldName(name))
        return nullptr;
    index_.insert(Folded(name), qsizetype(keys_.size()));
    return &keys_.emplace_back(name);
}

std::optional<TRegFile> TRegFile::FromBytes(QByteArrayView data, QString* error) {
    const std::optional<QString> text = Decode(data, error);
    if (!text)
        return std::nullopt;
    const auto fail = [error](qsizetype index, const QString& what) {
        if (error)
            *error = LineError(index, what);
        return std::nullopt;
    };

    // Views into the text: a store of a thousand values is read without a copy of each line.
    const QList<QStringView> lines = QStringView(*text).split(u'\n');
    TRegFile file;
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    if (i == lines.size())
        return file;
    const QStringView header = lines[i].trimmed();
    if (header != Header && header != OldHeader)
        return fail(i, QStringLiteral("is not a registry file header"));

    TRegKey* key = nullptr;
    for (++i; i < lines.size(); ++i) {
        const QStringView line = WithoutTrailingCr(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (line.size() < 2 || !line.endsWith(u']'))
                return fail(i, QStringLiteral("has a key name without its closing ']'"));
            key = file.AddKey(line.sliced(1, line.size() - 2).toString());
            continue;
        }
        if (!line.startsWith(u'"') && !line.startsWith(u'@'))
            return fail(i, QStringLiteral("is not a key, a value or a comment"));
        if (!key)
            return fail(i, QStringLiteral("holds a value before any key"));

        QString name; // "" for @, the default value
        qsizetype at = 1;
        if (line.startsWith(u'"')) {
            at = ReadQuoted(line, 1, name);
            if (at < 0)
                return fail(i, QStringLiteral("has a value name without its closing quote"));
        }
        while (at < line.size() && line[at].isSpace())
            ++at;
        if (at == line.size() || line[at] != u'=')
            return fail(i, QStringLiteral("has a value name without '='"));
        ++at;
        while (at < line.size() && line[at].isSpace())
            ++at;

        // A trailing "\" continues the value on the next line, taken as it is; a blank line
        // ends it.
        QStringView written = line.sliced(at);
        QString continued;
        while (written.trimmed().endsWith(u'\\') && i + 1 < lines.size() &&
               !lines[i + 1].trimmed().isEmpty()) {
            if (continued.isEmpty())
                continued = written.toString();
            ++i;
            continued += u'\n';
            continued += WithoutTrailingCr(lines[i]);
            written = continued;
        }
        key->SetValue(name, ParseValue(written));
    }
    return file;
}

QByteArray TRegFile::ToBytes() const {
    QString out;
    out.reserve(4096);
    out += Header;
    out += QLatin1String("\n\n");
    for (const TRegKey& key : keys_) {
        out += u'[';
        out += key.Name();
        out += QLatin1String("]\n");
        for (const TRegKey::Entry& entry : key.Entries()) {
            if (entry.name.isEmpty())
                out += u'@';
            else
                AppendQuoted(out, entry.name);
            out += u'=';
            AppendValue(out, entry.value);
            out += u'\n';
            // Such a value ended at a blank line or at the end of the file; without the blank
            // line it would take in the next one.
            if (entry.value.type == TRegValue::Type::Other &&
                QStringView(entry.value.text).trimmed().endsWith(u'\\'))
                out += u'\n';
        }
        out += u'\n';
    }
    return out.toUtf8();
}
