/*
 * Gives the program one registry-like interface over a THive chosen at build time, and turns the
 * hive's status codes into results or exceptions. Reads and writes act on the key last opened, so
 * OpenKey comes first and CloseKey last. Failed reads and writes throw ERegistryException, while
 * OpenKey and DeleteValue report failure as false.
 */
#include "Registry.h"

#include "Exceptions.h"

#ifdef Q_OS_WIN
#include "WinRegistryHive.h"
#include "win32/WinStoreLocation.h"

#include <QDir>
#else
#include "RegFileHive.h"
#endif

#include <QStandardPaths>

namespace {

// [[noreturn]] lets the read methods end in this call without returning a value, and lets their
// WrongType case go without a break.
[[noreturn]] void FailGet(const QString& name) {
    throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
}

[[noreturn]] void FailType(const QString& name) {
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

void CheckSet(THiveStatus status, const QString& name) {
    if (status != THiveStatus::Ok)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

// The program's store: the Windows registry on Windows, otherwise the .reg file at storePath.
std::unique_ptr<THive> MakeHive([[maybe_unused]] const QString& storePath, TStoreAccess access) {
#ifdef Q_OS_WIN
    return std::make_unique<TWinRegistryHive>(access);
#else
    return std::make_unique<TRegFileHive>(storePath, access);
#endif
}

} // namespace

TRegistry::TRegistry(const QString& storePath, TStoreAccess access)
    : hive_(MakeHive(storePath, access)) {}

// The hive must not be null: the methods use it unchecked.
TRegistry::TRegistry(std::unique_ptr<THive> hive) : hive_(std::move(hive)) {}

// Does not close the key, so with the file store, changes not yet saved by CloseKey are lost.
TRegistry::~TRegistry() = default;

// For an override like "Software\Tests\run7" only the last part counts, giving
// OrbiloTest/run7/Orbilo2.reg in the temp folder.
QString TRegistry::DefaultStorePath() {
#ifdef Q_OS_WIN
    // The store is the registry here; this path names the one-copy lock. A store moved below
    // a key of its own gets a lock of its own, so a test's copies meet each other only.
    if (const std::wstring key = StoreKeyOverride(); !key.empty())
        return QDir::tempPath() + QStringLiteral("/OrbiloTest/") +
               QString::fromStdWString(key).section(u'\\', -1) + QStringLiteral("/Orbilo2.reg");
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pelliton/Orbilo2.reg");
}

QString TRegistry::Problem() const {
    return hive_->Problem();
}

// RootKey is read at each call, so changing it affects the next OpenKey or KeyExists, not the key
// already open.
bool TRegistry::OpenKey(const QString& path, bool canCreate) {
    return hive_->Open(RootKey, path, canCreate) == THiveStatus::Ok;
}

bool TRegistry::KeyExists(const QString& path) {
    return hive_->KeyExists(RootKey, path);
}

void TRegistry::CloseKey() {
    hive_->Close();
}

QString TRegistry::ReadString(const QString& name) {
    QString value;
    switch (hive_->ReadString(name, value)) {
    case THiveStatus::Ok:
        return value;
    case THiveStatus::Missing:
        return QString();
    case THiveStatus::WrongType:
        FailType(name);
    case THiveStatus::Failed:
        break;
    }
    FailGet(name);
}

int TRegistry::ReadInteger(const QString& name) {
    int value = 0;
    switch (hive_->ReadInteger(name, value)) {
    case THiveStatus::Ok:
        return value;
    case THiveStatus::WrongType:
        FailType(name);
    // Unlike a string, a missing integer has no neutral value to return, so it throws like a
    // failed read.
    case THiveStatus::Missing:
    case THiveStatus::Failed:
        break;
    }
    FailGet(name);
}

bool TRegistry::ReadBool(const QString& name) {
    return ReadInteger(name) != 0;
}

void TRegistry::WriteString(const QString& name, const QString& value) {
    CheckSet(hive_->WriteString(name, value), name);
}

void TRegistry::WriteInteger(const QString& name, int value) {
    CheckSet(hive_->WriteInteger(name, value), name);
}

// Stored as an integer 1 or 0, the type ReadBool expects.
void TRegistry::WriteBool(const QString& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::ValueExists(const QString& name) {
    return hive_->ValueExists(name);
}

// False covers both a missing value and no open key.
bool TRegistry::DeleteValue(const QString& name) {
    return hive_->DeleteValue(name) == THiveStatus::Ok;
}
