/*
 * Routes registry calls to one of two key holders, store_ or userKey_, converting between Qt
 * strings and wide strings on the way. Open picks the holder from the root and records the choice
 * in programKey_, which OnOpenKey consults for every later read, write or delete, so Open has to
 * come first. Statuses pass through unchanged, and output arguments are assigned only on Ok.
 */
#include "WinRegistryHive.h"

#include <cstdint>
#include <string>

TWinRegistryHive::TWinRegistryHive(TStoreAccess access)
    : readOnly_(access == TStoreAccess::ReadOnly) {}

// The two holders share method names but no base class, so callers pass generic lambdas. The
// deduced return type requires this definition to stand above its uses.
template <typename Call> auto TWinRegistryHive::OnOpenKey(Call call) {
    return programKey_ ? call(store_) : call(userKey_);
}

THiveStatus TWinRegistryHive::Open(HKEY root, const QString& path, bool canCreate) {
    Close();
    const std::wstring widePath = path.toStdWString();
    programKey_ = root == HKEY::LocalMachine;
    if (programKey_) {
        store_ = TWinStoreKey(widePath);
        return readOnly_ ? store_.OpenForReading() : store_.Open(canCreate);
    }
    const TWinKeyPlace place = StoreKeyPlace(THiveRoot::CurrentUser, widePath);
    // Read-only access masks canCreate, so an absent key comes back as Missing instead of being
    // made.
    return userKey_.Open(place.root, place.path, canCreate && !readOnly_, !readOnly_);
}

bool TWinRegistryHive::KeyExists(HKEY root, const QString& path) {
    const std::wstring widePath = path.toStdWString();
    const auto exists = [&widePath](THiveRoot where) {
        const TWinKeyPlace place = StoreKeyPlace(where, widePath);
        return TWinHive::KeyExists(place.root, place.path);
    };
    // For a machine-wide path the user's copy counts as well, since store_ would open that one
    // first.
    return exists(THiveRoot::CurrentUser) ||
           (root == HKEY::LocalMachine && exists(THiveRoot::LocalMachine));
}

void TWinRegistryHive::Close() {
    // programKey_ keeps its value, so later calls reach a closed holder and fail there.
    store_.Close();
    userKey_.Close();
}

THiveStatus TWinRegistryHive::ReadString(const QString& name, QString& value) {
    std::wstring text;
    const THiveStatus status =
        OnOpenKey([&](const auto& key) { return key.ReadString(name.toStdWString(), text); });
    // On any other status the caller's value stays as it was.
    if (status == THiveStatus::Ok)
        value = QString::fromStdWString(text);
    return status;
}

THiveStatus TWinRegistryHive::ReadInteger(const QString& name, int& value) {
    std::int32_t number = 0;
    const THiveStatus status =
        OnOpenKey([&](const auto& key) { return key.ReadInteger(name.toStdWString(), number); });
    if (status == THiveStatus::Ok)
        value = number;
    return status;
}

bool TWinRegistryHive::ValueExists(const QString& name) {
    return OnOpenKey([&](const auto& key) { return key.ValueExists(name.toStdWString()); });
}

THiveStatus TWinRegistryHive::WriteString(const QString& name, const QString& value) {
    return OnOpenKey(
        [&](auto& key) { return key.WriteString(name.toStdWString(), value.toStdWString()); });
}

THiveStatus TWinRegistryHive::WriteInteger(const QString& name, int value) {
    return OnOpenKey([&](auto& key) { return key.WriteInteger(name.toStdWString(), value); });
}

THiveStatus TWinRegistryHive::DeleteValue(const QString& name) {
    return OnOpenKey([&](auto& key) { return key.DeleteValue(name.toStdWString()); });
}
