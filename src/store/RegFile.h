#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One value of a key as the store file holds it.
struct TRegValue {
    enum class Type {
        String,
        Integer, // dword
        Other,   // any other type, kept as written so that a rewrite loses nothing
    };

    Type type = Type::String;
    // String: the text. Other (only ever read from a file): everything after "=", its lines
    // joined by "\n".
    QString text;
    qint32 number = 0; // Integer

    static TRegValue String(const QString& text) { return {Type::String, text, 0}; }
    static TRegValue Integer(qint32 number) { return {Type::Integer, {}, number}; }

    friend bool operator==(const TRegValue&, const TRegValue&) = default;
};

// A key and its values, in the order they were written. Value names compare
// case-insensitively and keep the case they were first written with; "" is the default value.
class TRegKey {
public:
    struct Entry {
        QString name;
        TRegValue value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit TRegKey(const QString& name) : name_(name) {}

    const QString& Name() const { return name_; }
    const QList<Entry>& Entries() const { return entries_; }
    // nullptr when there is no such value.
    const TRegValue* Value(const QString& name) const;
    // Replaces the value in its place or appends it. False (and nothing stored) when the name
    // cannot be written to the file.
    bool SetValue(const QString& name, const TRegValue& value);
    // True when the value existed.
    bool RemoveValue(const QString& name);

    friend bool operator==(const TRegKey&, const TRegKey&) = default;

private:
    QString name_;
    QList<Entry> entries_;
    QHash<QString, qsizetype> index_; // case-folded name -> position in entries_
};

// A registry editor export (.reg file) in memory: keys such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\Pelliton" with their values. Key names compare
// case-insensitively and keep their case; keys the program does not know are kept.
class TRegFile {
public:
    // Reads UTF-8 (with or without BOM) or UTF-16LE with BOM, and a REGEDIT4 file without BOM
    // that is not UTF-8 as Windows-1252. An empty or blank file is an empty store. Returns
    // nothing, and the reason with its line number in *error, when the file is not a registry
    // export.
    static std::optional<TRegFile> FromBytes(QByteArrayView data, QString* error = nullptr);
    // UTF-8 without BOM, LF line ends.
    QByteArray ToBytes() const;

    // False for a key or value name the file cannot hold: one with a line break, or text
    // that is not valid UTF-16.
    static bool CanHoldName(const QString& name);

    QStringList KeyNames() const;
    // True when the key is in the file or a key below it is (its parent keys exist too).
    bool HasKey(const QString& name) const;
    // nullptr when the key is not in the file.
    const TRegKey* Key(const QString& name) const;
    TRegKey* Key(const QString& name);
    // The key, added at the end when it is not there yet; nullptr when the name cannot be
    // written to the file.
    TRegKey* AddKey(const QString& name);

    friend bool operator==(const TRegFile&, const TRegFile&) = default;

private:
    std::vector<TRegKey> keys_;
    QHash<QString, qsizetype> index_; // case-folded name -> position in keys_
};
