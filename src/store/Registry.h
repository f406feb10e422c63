#pragma once

#include "Hive.h"

#include <QString>
#include <memory>

// The registry wrapper the program works through. On Windows it is the registry itself.
// Elsewhere each instance reads the store file when it opens a key; writes and deletions go
// to memory and reach the file, all at once, when the key is closed.
class TRegistry {
public:
    // On Windows storePath is not used: the keys are in the registry.
    explicit TRegistry(const QString& storePath = DefaultStorePath(),
                       TStoreAccess access = TStoreAccess::ReadWrite);
    explicit TRegistry(std::unique_ptr<THive> hive);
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

    // $XDG_CONFIG_HOME/Pelliton/Orbilo2.reg, ~/.config/Pelliton/Orbilo2.reg by default. On
    // Windows the same place in AppData names the one-copy lock.
    static QString DefaultStorePath();

private:
    std::unique_ptr<THive> hive_;
};
