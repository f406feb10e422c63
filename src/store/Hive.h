#pragma once

#include "win32/WinHive.h" // THiveStatus: plain C++, no <windows.h>

#include <QString>
#include <memory>

enum class HKEY { LocalMachine, CurrentUser };

// ReadOnly leaves the store file exactly as it is, even one it cannot read.
enum class TStoreAccess { ReadWrite, ReadOnly };

// Where the registry wrapper keeps its keys: a .reg file, or the Windows registry. One key is
// open at a time; every call on values works on it and answers Failed when none is open.
class THive {
public:
    virtual ~THive() = default;

    // Missing when the key does not exist and canCreate is false.
    virtual THiveStatus Open(HKEY root, const QString& path, bool canCreate) = 0;
    virtual bool KeyExists(HKEY root, const QString& path) = 0;
    // Ends the open key and makes its changes last. Throws ERegistryException when they
    // cannot be kept.
    virtual void Close() = 0;

    virtual THiveStatus ReadString(const QString& name, QString& value) = 0;
    virtual THiveStatus ReadInteger(const QString& name, int& value) = 0;
    virtual bool ValueExists(const QString& name) = 0;
    virtual THiveStatus WriteString(const QString& name, const QString& value) = 0;
    virtual THiveStatus WriteInteger(const QString& name, int value) = 0;
    // Ok when the value existed and is gone.
    virtual THiveStatus DeleteValue(const QString& name) = 0;

    // A text for the user about a store that could not be used when opening it; empty
    // otherwise.
    virtual QString Problem() const { return QString(); }
};
