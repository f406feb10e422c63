#pragma once

#include "store/win32/WinHive.h"

// Where a key of the store really is. Normally where its name says. When the environment
// variable ORBILO2_STORE_KEY names a key of the current user (a path below
// HKEY_CURRENT_USER), every key of the store lives below that one, under its root's name as a
// .reg file writes it ("HKEY_LOCAL_MACHINE\SOFTWARE\..."): a test then gets a store of its
// own that it can throw away, and the program it starts finds the same one.
struct TWinKeyPlace {
    THiveRoot root;
    std::wstring path;
};
TWinKeyPlace StoreKeyPlace(THiveRoot root, std::wstring_view path);
// The key ORBILO2_STORE_KEY names, without backslashes at either end; empty when unset.
std::wstring StoreKeyOverride();

// The program's own key, kept machine-wide when this user may write there and otherwise in
// the current user's part of the registry under the same path. Once the user's copy exists
// it is the one read and written, so a list saved there is never shadowed by an older
// machine-wide one.
class TWinStoreKey {
public:
    // The path below either root, such as L"\\SOFTWARE\\Pelliton\\Orbilo\\2".
    explicit TWinStoreKey(std::wstring path);

    // Opens the user's copy when it exists, otherwise the machine-wide key: for writing when
    // allowed, else for reading only, so that an existing list is still found. With canCreate
    // a key that exists nowhere is created, machine-wide when allowed. Missing when the key
    // exists nowhere and canCreate is false.
    THiveStatus Open(bool canCreate);
    // The same choice of key, for reading only: nothing is created, copied or changed, and
    // every change is Failed.
    THiveStatus OpenForReading();
    void Close();
    bool IsOpen() const { return hive_.IsOpen(); }
    // Where the open key is: it changes when the first write moves to the user's copy.
    THiveRoot Root() const { return root_; }

    THiveStatus ReadString(std::wstring_view name, std::wstring& value) const;
    THiveStatus ReadInteger(std::wstring_view name, std::int32_t& value) const;
    bool ValueExists(std::wstring_view name) const;

    // On a machine-wide key this user may only read, the first change copies the key to the
    // user's part with all its values and goes on there. When that fails the change is
    // Failed and both places stay as they were.
    THiveStatus WriteString(std::wstring_view name, std::wstring_view value);
    THiveStatus WriteInteger(std::wstring_view name, std::int32_t value);
    THiveStatus DeleteValue(std::wstring_view name);

private:
    THiveStatus makeWritable();

    std::wstring path_;
    TWinHive hive_;
    THiveRoot root_ = THiveRoot::LocalMachine;
    bool writable_ = false;
    bool readOnly_ = false;
};
