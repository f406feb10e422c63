/*
 * Keeps the settings of one .reg file in memory and serves them key by key. The first Open or
 * KeyExists makes Load read the file, once; Open then points key_ at an entry in file_, and reads,
 * writes and deletions work on that entry. Changes set dirty_, and Close turns file_ back into
 * bytes on disk. When the stored file cannot be used, work goes on with an empty store and
 * problem_ holds the text for the user.
 */
#include "RegFileHive.h"

#include "Exceptions.h"
#include "RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Far above any real store, and a bound on what a file that never ends costs.
constexpr qint64 MaxStoreBytes = 16 << 20;

// Why a store that is there could not be read.
QString UnreadableReason(const TRegularFile& file) {
    // Load deals with Missing and Read before asking, so the default is left with files that could
    // not be opened or read, whose Reason holds the system's text.
    switch (file.Status) {
    case TRegularFile::TStatus::NotAFile:
        return QStringLiteral("it is not a regular file");
    case TRegularFile::TStatus::TooLarge:
        return QStringLiteral("it is larger than %1 MB").arg(MaxStoreBytes >> 20);
    default:
        return file.Reason;
    }
}

// A free name beside the store for a file we could not read, so that nothing overwrites it.
QString AsideName(const QString& path) {
    const QString base = path + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // Two failures in the same second share a base, so the later one gets "-1", then "-2".
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

// Strips backslashes at both ends, so "\Software\X\" under LocalMachine becomes
// "HKEY_LOCAL_MACHINE\Software\X", and "" or "\" gives the root name alone.
QString FullKeyName(HKEY root, const QString& path) {
    QString relative = path;
    while (relative.startsWith(u'\\'))
        relative.remove(0, 1);
    while (relative.endsWith(u'\\'))
        relative.chop(1);
    const QString rootName = root == HKEY::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                        : QStringLiteral("HKEY_CURRENT_USER");
    return relative.isEmpty() ? rootName : rootName + u'\\' + relative;
}

} // namespace

TRegFileHive::TRegFileHive(const QString& path, TStoreAccess access)
    : path_(path), writable_(access == TStoreAccess::ReadWrite), access_(access) {}

void TRegFileHive::Load() {
    if (file_)
        return;
    // Set before reading, so that each early return below leaves an empty store Open can use, and
    // the check above keeps a failed load from being repeated.
    file_ = std::make_unique<TRegFile>();
    // Only a plain file of a sane size: a FIFO in its place would block the start for good,
    // and a link to a device might never end.
    const TRegularFile stored = ReadRegularFile(path_, MaxStoreBytes);
    if (stored.Status == TRegularFile::TStatus::Missing)
        return;
    if (stored.Status != TRegularFile::TStatus::Read) {
        writable_ = false;
        problem_ = QStringLiteral("The settings file \"%1\" could not be read (%2). Orbilo2 "
                                  "starts with its defaults and will not save over it.")
                       .arg(path_, UnreadableReason(stored));
        return;
    }
    const QByteArray& data = stored.Bytes;

    QString reason;
    if (std::optional<TRegFile> parsed = TRegFile::FromBytes(data, &reason)) {
        *file_ = std::move(*parsed);
        return;
    }
    // A read-only user leaves the bad file where it is; writable_ is already false from the
    // constructor.
    if (access_ == TStoreAccess::ReadOnly) {
        problem_ =
            QStringLiteral("The settings file \"%1\" could not be read (%2).").arg(path_, reason);
        return;
    }
    const QString aside = AsideName(path_);
    // After a successful rename the path is free and writable_ stays true, so the next save starts
    // a new file there.
    if (QFile::rename(path_, aside)) {
        problem_ = QStringLiteral("The settings file \"%1\" could not be read (%2). It was kept "
                                  "as \"%3\" and Orbilo2 starts with its defaults.")
                       .arg(path_, reason, aside);
    } else {
        writable_ = false;
        problem_ = QStringLiteral("The settings file \"%1\" could not be read (%2) and could not "
                                  "be kept aside as \"%3\". Orbilo2 starts with its defaults "
                                  "and will not save over it.")
                       .arg(path_, reason, aside);
    }
}

THiveStatus TRegFileHive::Open(HKEY root, const QString& path, bool canCreate) {
    Load();
    const QString name = FullKeyName(root, path);
    if (!canCreate && !file_->HasKey(name))
        return THiveStatus::Missing;
    // A key that exists only as the parent of another gets its own entry here; like a
    // created key, it reaches the file only with a later write.
    TRegKey* key = file_->AddKey(name);
    if (!key)
        return THiveStatus::Failed;
    // AddKey may grow the vector behind file_ and move its keys, so a pointer from an earlier Open
    // must not be used past this point.
    key_ = key;
    return THiveStatus::Ok;
}

bool TRegFileHive::KeyExists(HKEY root, const QString& path) {
    Load();
    return file_->HasKey(FullKeyName(root, path));
}

void TRegFileHive::Close() {
    if (!key_)
        return;
    // Cleared before saving, so the key counts as closed even if the save throws. dirty_ then
    // stays true, and the next Open and Close try again.
    key_ = nullptr;
    if (!dirty_)
        return;

    // The result is not checked: without the folder, the open below fails and reports it.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile out(path_);
    const QByteArray data = file_->ToBytes();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a short
    // write counts as a failure and leaves the old file alone.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        throw ERegistryException(QStringLiteral("Could not save the settings to \"%1\": %2")
                                     .arg(path_, out.errorString()));
    }
    dirty_ = false;
}

// Null means either no open key or no such value; the read methods test key_ first to tell Failed
// from Missing.
const TRegValue* TRegFileHive::Value(const QString& name) const {
    return key_ ? key_->Value(name) : nullptr;
}

THiveStatus TRegFileHive::ReadString(const QString& name, QString& value) {
    if (!key_)
        return THiveStatus::Failed;
    const TRegValue* stored = this->Value(name);
    if (!stored)
        return THiveStatus::Missing;
    if (stored->type != TRegValue::Type::String)
        return THiveStatus::WrongType;
    value = stored->text;
    return THiveStatus::Ok;
}

THiveStatus TRegFileHive::ReadInteger(const QString& name, int& value) {
    if (!key_)
        return THiveStatus::Failed;
    const TRegValue* stored = this->Value(name);
    if (!stored)
        return THiveStatus::Missing;
    if (stored->type != TRegValue::Type::Integer)
        return THiveStatus::WrongType;
    value = stored->number;
    return THiveStatus::Ok;
}

bool TRegFileHive::ValueExists(const QString& name) {
    return Value(name) != nullptr;
}

THiveStatus TRegFileHive::SetValue(const QString& name, const TRegValue& value) {
    // The order matters: key_->SetValue changes memory, so it runs only once writing is known to
    // be allowed and a key is open.
    if (!writable_ || !key_ || !key_->SetValue(name, value))
        return THiveStatus::Failed;
    dirty_ = true;
    return THiveStatus::Ok;
}

THiveStatus TRegFileHive::WriteString(const QString& name, const QString& value) {
    return SetValue(name, TRegValue::String(value));
}

THiveStatus TRegFileHive::WriteInteger(const QString& name, int value) {
    return SetValue(name, TRegValue::Integer(value));
}

THiveStatus TRegFileHive::DeleteValue(const QString& name) {
    if (!key_)
        return THiveStatus::Failed;
    if (!key_->RemoveValue(name))
        return THiveStatus::Missing;
    dirty_ = true;
    return THiveStatus::Ok;
}
