#include "Registry.h"

#include "Exceptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A free name beside the store for a file we could not read, so that nothing overwrites it.
QString asideName(const QString& path) {
    const QString base = path + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

[[noreturn]] void failGet(const QString& name) {
    throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
}

[[noreturn]] void failType(const QString& name) {
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

[[noreturn]] void failSet(const QString& name) {
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

} // namespace

TRegistry::TRegistry(const QString& storePath, TStoreAccess access)
    : path_(storePath), writable_(access == TStoreAccess::ReadWrite), access_(access) {}

TRegistry::~TRegistry() = default;

QString TRegistry::DefaultStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pelliton/Orbilo2.reg");
}

QString TRegistry::Problem() const {
    return problem_;
}

void TRegistry::load() {
    if (file_)
        return;
    file_ = std::make_unique<RegFile>();
    QFile in(path_);
    if (!in.exists())
        return;

    QByteArray data;
    if (in.open(QIODevice::ReadOnly))
        data = in.readAll();
    if (!in.isOpen() || in.error() != QFileDevice::NoError) {
        writable_ = false;
        problem_ = QStringLiteral("The settings file \"%1\" could not be read (%2). Orbilo2 "
                                  "starts with its defaults and will not save over it.")
                       .arg(path_, in.errorString());
        return;
    }
    in.close();

    QString reason;
    if (std::optional<RegFile> parsed = RegFile::fromBytes(data, &reason)) {
        *file_ = std::move(*parsed);
        return;
    }
    if (access_ == TStoreAccess::ReadOnly) {
        problem_ =
            QStringLiteral("The settings file \"%1\" could not be read (%2).").arg(path_, reason);
        return;
    }
    const QString aside = asideName(path_);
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

QString TRegistry::fullKeyName(const QString& path) const {
    QString relative = path;
    while (relative.startsWith(u'\\'))
        relative.remove(0, 1);
    while (relative.endsWith(u'\\'))
        relative.chop(1);
    const QString root = RootKey == HKEY::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                       : QStringLiteral("HKEY_CURRENT_USER");
    return relative.isEmpty() ? root : root + u'\\' + relative;
}

RegKey* TRegistry::openKey() {
    return key_;
}

bool TRegistry::OpenKey(const QString& path, bool canCreate) {
    load();
    const QString name = fullKeyName(path);
    if (!canCreate && !file_->hasKey(name))
        return false;
    // A key that exists only as the parent of another gets its own entry here; like a
    // created key, it reaches the file only with a later write.
    RegKey* key = file_->addKey(name);
    if (!key)
        return false;
    key_ = key;
    return true;
}

bool TRegistry::KeyExists(const QString& path) {
    load();
    return file_->hasKey(fullKeyName(path));
}

void TRegistry::CloseKey() {
    if (!key_)
        return;
    key_ = nullptr;
    if (!dirty_)
        return;

    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile out(path_);
    const QByteArray data = file_->toBytes();
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        throw ERegistryException(QStringLiteral("Could not save the settings to \"%1\": %2")
                                     .arg(path_, out.errorString()));
    }
    dirty_ = false;
}

QString TRegistry::ReadString(const QString& name) {
    const RegKey* key = openKey();
    if (!key)
        failGet(name);
    const RegValue* value = key->value(name);
    if (!value)
        return QString();
    if (value->type != RegValue::Type::String)
        failType(name);
    return value->text;
}

int TRegistry::ReadInteger(const QString& name) {
    const RegKey* key = openKey();
    const RegValue* value = key ? key->value(name) : nullptr;
    if (!value)
        failGet(name);
    if (value->type != RegValue::Type::Integer)
        failType(name);
    return value->number;
}

bool TRegistry::ReadBool(const QString& name) {
    return ReadInteger(name) != 0;
}

void TRegistry::setValue(const QString& name, const RegValue& value) {
    RegKey* key = openKey();
    if (!writable_ || !key || !key->setValue(name, value))
        failSet(name);
    dirty_ = true;
}

void TRegistry::WriteString(const QString& name, const QString& value) {
    setValue(name, RegValue::string(value));
}

void TRegistry::WriteInteger(const QString& name, int value) {
    setValue(name, RegValue::integer(value));
}

void TRegistry::WriteBool(const QString& name, bool value) {
    setValue(name, RegValue::integer(value ? 1 : 0));
}

bool TRegistry::ValueExists(const QString& name) {
    const RegKey* key = openKey();
    return key && key->value(name);
}

bool TRegistry::DeleteValue(const QString& name) {
    RegKey* key = openKey();
    if (!key || !key->removeValue(name))
        return false;
    dirty_ = true;
    return true;
}
