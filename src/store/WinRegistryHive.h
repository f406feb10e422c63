#pragma once

#include "Hive.h"
#include "store/win32/WinStoreLocation.h"

// The Windows registry behind the registry wrapper. Keys under the machine-wide root are the
// program's own and follow its location rule (the user's copy first); keys of the current
// user, such as the first version's list, are opened as they are. Read-only access opens
// keys without the right to write and never creates one. Every key follows StoreKeyPlace, so
// a test's own store key holds them all.
class TWinRegistryHive : public THive {
public:
    explicit TWinRegistryHive(TStoreAccess access);

    THiveStatus Open(HKEY root, const QString& path, bool canCreate) override;
    bool KeyExists(HKEY root, const QString& path) override;
    // Every change has reached the registry already.
    void Close() override;

    THiveStatus ReadString(const QString& name, QString& value) override;
    THiveStatus ReadInteger(const QString& name, int& value) override;
    bool ValueExists(const QString& name) override;
    THiveStatus WriteString(const QString& name, const QString& value) override;
    THiveStatus WriteInteger(const QString& name, int value) override;
    THiveStatus DeleteValue(const QString& name) override;

private:
    // Runs call on whichever key is open; both answer Failed when none is.
    template <typename Call> auto OnOpenKey(Call call);

    bool readOnly_;
    bool programKey_ = false; // the open key is store_ rather than userKey_
    TWinStoreKey store_{std::wstring()};
    TWinHive userKey_;
};
