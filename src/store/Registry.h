#pragma once

#include "RegFile.h"

#include <QString>
#include <memory>

enum class HKEY { LocalMachine, CurrentUser };

// ReadOnly leaves the store file exactly as it is, even one it cannot read.
enum class TStoreAccess { ReadWrite, ReadOnly };

// The registry wrapper the program works through. Each instance reads the store file when
// it opens a key; writes and deletions go to memory and reach the file, all at once, when
// the key is closed.
class TRegistry {
public:
    explicit TRegistry(const QString& storePath = DefaultStorePath(),
                       TStoreAccess access = TStoreAccess::ReadWrite);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY::LocalMachine;

    // Opens path (with or without its leading backslash) under RootKey. Without canCreate a
    // key that does not exist is not opened and false is returned.
    bool OpenKey(const QString& path, bool canCreate);
    bool KeyExists(const QString& path);
    // Writes the file when anything changed since the key was opened. Throws
    // ERegistryException when the file cannot be written; the old file then stays whole.
    void CloseKey();

    // A missing or empty string value reads as "". Other failures throw
    // ERegistryException: "Failed to get data for '%s'" for a missing value (or no open
    // key), "Invalid data type for '%s'" for a value of another type.
    QString ReadString(const QString& name);
    int ReadInteger(const QString& name);
    bool ReadBool(const QString& name); // non-zero is true

    // Throw "Failed to set data for '%s'" when no key is open or the store cannot be
    // written (it could not be read, so writing would lose it).
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    void WriteBool(const QString& name, bool value);

    bool ValueExists(const QString& name);
    // True when the value existed and is gone.
    bool DeleteValue(const QString& name);

    // Set when opening found a store file it could not use (kept aside, or unreadable):
    // a text for the user. Empty otherwise.
    QString Problem() const;

    // $XDG_CONFIG_HOME/Pelliton/Orbilo2.reg, ~/.config/Pelliton/Orbilo2.reg by default.
    static QString DefaultStorePath();

private:
    void load();
    QString fullKeyName(const QString& path) const;
    // The open key, or nullptr.
    RegKey* openKey();
    void setValue(const QString& name, const RegValue& value);

    QString path_;
    std::unique_ptr<RegFile> file_; // loaded when a key is first opened
    // Only opening a key adds keys to the file, so the open one stays where it is.
    RegKey* key_ = nullptr;
    bool dirty_ = false;
    bool writable_ = true; // false when the file exists but could not be read or kept aside
    TStoreAccess access_;
    QString problem_;
};
