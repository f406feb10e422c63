#pragma once

#include "Hive.h"
#include "RegFile.h"

// The keys in a .reg file. The file is read when a key is first opened; changes stay in
// memory and reach the file, all at once, when the key is closed.
class TRegFileHive : public THive {
public:
    TRegFileHive(const QString& path, TStoreAccess access);

    THiveStatus Open(HKEY root, const QString& path, bool canCreate) override;
    bool KeyExists(HKEY root, const QString& path) override;
    // Writes the file when anything changed since the key was opened; the old file stays
    // whole when that fails.
    void Close() override;

    THiveStatus ReadString(const QString& name, QString& value) override;
    THiveStatus ReadInteger(const QString& name, int& value) override;
    bool ValueExists(const QString& name) override;
    THiveStatus WriteString(const QString& name, const QString& value) override;
    THiveStatus WriteInteger(const QString& name, int value) override;
    THiveStatus DeleteValue(const QString& name) override;

    QString Problem() const override { return problem_; }

private:
    void Load();
    const TRegValue* Value(const QString& name) const;
    THiveStatus SetValue(const QString& name, const TRegValue& value);

    QString path_;
    std::unique_ptr<TRegFile> file_; // loaded when a key is first opened
    // Only opening a key adds keys to the file, so the open one stays where it is.
    TRegKey* key_ = nullptr;
    bool dirty_ = false;
    bool writable_ = true; // false when the file exists but could not be read or kept aside
    TStoreAccess access_;
    QString problem_;
};
