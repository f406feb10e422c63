/*
 * Decides where a store key lives and moves it from the machine-wide root to the current user's
 * when a change requires it. TWinStoreKey holds one TWinHive, with root_, writable_ and readOnly_
 * recording how it was opened. Reads go straight to that hive, while changes pass through
 * makeWritable, which may replace it with a user's copy. Opens, existence checks and deletes take
 * their place from StoreKeyPlace, so an override redirects them alike.
 */
#include "store/win32/WinStoreLocation.h"

#include <windows.h>

#include <utility>

namespace {

THiveStatus OpenAt(TWinHive& hive, THiveRoot root, const std::wstring& path, bool canCreate,
                   bool writable) {
    const TWinKeyPlace place = StoreKeyPlace(root, path);
    return hive.Open(place.root, place.path, canCreate, writable);
}

bool ExistsAt(THiveRoot root, const std::wstring& path) {
    const TWinKeyPlace place = StoreKeyPlace(root, path);
    return TWinHive::KeyExists(place.root, place.path);
}

} // namespace

std::wstring StoreKeyOverride() {
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD size = GetEnvironmentVariableW(L"ORBILO2_STORE_KEY", value.data(),
                                                   static_cast<DWORD>(value.size()));
        if (size == 0)
            return std::wstring();
        // On success the returned size leaves out the NUL; when the buffer is too small it
        // includes it. A value of 300 characters first returns 301, and the retry with 301 returns
        // 300, which passes this test.
        if (size < value.size()) {
            value.resize(size);
            break;
        }
        value.resize(size);
    }
    const std::size_t first = value.find_first_not_of(L'\\');
    if (first == std::wstring::npos)
        return std::wstring();
    // For "\Test\Key\" first is 1 and the last other character is at 8, so 8 - 1 + 1 = 8
    // characters remain: "Test\Key".
    return value.substr(first, value.find_last_not_of(L'\\') - first + 1);
}

TWinKeyPlace StoreKeyPlace(THiveRoot root, std::wstring_view path) {
    const std::wstring testKey = StoreKeyOverride();
    if (testKey.empty())
        return {root, std::wstring(path)};
    // The join below adds its own separator. With the override "Test", machine-wide
    // "\SOFTWARE\App" becomes "Test\HKEY_LOCAL_MACHINE\SOFTWARE\App" under the current user, and
    // the root's name keeps equal paths of both roots apart.
    while (path.starts_with(L'\\'))
        path.remove_prefix(1);
    const wchar_t* rootName =
        root == THiveRoot::LocalMachine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
    return {THiveRoot::CurrentUser, testKey + L'\\' + rootName + L'\\' + std::wstring(path)};
}

TWinStoreKey::TWinStoreKey(std::wstring path) : path_(std::move(path)) {}

THiveStatus TWinStoreKey::Open(bool canCreate) {
    Close();
    // A copy that exists but cannot be opened still settles the choice, so older machine-wide
    // values are not read in its place.
    if (ExistsAt(THiveRoot::CurrentUser, path_)) {
        root_ = THiveRoot::CurrentUser;
        writable_ = OpenAt(hive_, root_, path_, false, true) == THiveStatus::Ok;
        return writable_ ? THiveStatus::Ok : OpenAt(hive_, root_, path_, false, false);
    }

    root_ = THiveRoot::LocalMachine;
    const THiveStatus status = OpenAt(hive_, root_, path_, canCreate, true);
    // Ok and Missing are final answers; only Failed leads on to the read-only attempt.
    if (status != THiveStatus::Failed) {
        writable_ = status == THiveStatus::Ok;
        return status;
    }
    // Not allowed to write machine-wide: read what is there, and move on the first change.
    const THiveStatus readOnly = OpenAt(hive_, root_, path_, false, false);
    // With canCreate, an absent key this user may not create machine-wide gets past here, since
    // the read attempt answers Missing.
    if (readOnly == THiveStatus::Ok || !canCreate)
        return readOnly;

    // Nothing to read machine-wide and no right to create it there.
    root_ = THiveRoot::CurrentUser;
    const THiveStatus created = OpenAt(hive_, root_, path_, true, true);
    writable_ = created == THiveStatus::Ok;
    return created;
}

THiveStatus TWinStoreKey::OpenForReading() {
    Close();
    // Has to follow Close, which clears the flag.
    readOnly_ = true;
    root_ =
        ExistsAt(THiveRoot::CurrentUser, path_) ? THiveRoot::CurrentUser : THiveRoot::LocalMachine;
    return OpenAt(hive_, root_, path_, false, false);
}

void TWinStoreKey::Close() {
    // path_ and root_ are kept, so the same object can be opened again.
    hive_.Close();
    writable_ = false;
    readOnly_ = false;
}

THiveStatus TWinStoreKey::ReadString(std::wstring_view name, std::wstring& value) const {
    return hive_.ReadString(name, value);
}

THiveStatus TWinStoreKey::ReadInteger(std::wstring_view name, std::int32_t& value) const {
    return hive_.ReadInteger(name, value);
}

bool TWinStoreKey::ValueExists(std::wstring_view name) const {
    return hive_.ValueExists(name);
}

THiveStatus TWinStoreKey::WriteString(std::wstring_view name, std::wstring_view value) {
    const THiveStatus status = makeWritable();
    // hive_ may be a different key after makeWritable, so the write has to come second.
    return status == THiveStatus::Ok ? hive_.WriteString(name, value) : status;
}

THiveStatus TWinStoreKey::WriteInteger(std::wstring_view name, std::int32_t value) {
    const THiveStatus status = makeWritable();
    return status == THiveStatus::Ok ? hive_.WriteInteger(name, value) : status;
}

THiveStatus TWinStoreKey::DeleteValue(std::wstring_view name) {
    // Deleting nothing changes nothing, so it is no reason to make the user's copy.
    if (!writable_ && hive_.IsOpen() && !hive_.ValueExists(name))
        return THiveStatus::Missing;
    // After a move the value is deleted from the user's copy, while the machine-wide one remains.
    const THiveStatus status = makeWritable();
    return status == THiveStatus::Ok ? hive_.DeleteValue(name) : status;
}

THiveStatus TWinStoreKey::makeWritable() {
    if (writable_)
        return THiveStatus::Ok;
    // A key already under the current user has no further place to move to, so lacking write
    // access there is final.
    if (readOnly_ || !hive_.IsOpen() || root_ == THiveRoot::CurrentUser)
        return THiveStatus::Failed;

    // A separate hive keeps hive_ open as the source of the copy, and still usable for reading if
    // the move fails.
    TWinHive user;
    if (OpenAt(user, THiveRoot::CurrentUser, path_, true, true) != THiveStatus::Ok)
        return THiveStatus::Failed;
    // Another instance may have made the copy meanwhile: then it is the one to go on with.
    if (user.Created() && hive_.CopyInto(user) != THiveStatus::Ok) {
        // A half copy would hide the machine-wide values from every later start.
        user.Close();
        // Reached only when this call created the key, so a copy made by another instance is not
        // deleted.
        const TWinKeyPlace place = StoreKeyPlace(THiveRoot::CurrentUser, path_);
        TWinHive::DeleteKey(place.root, place.path);
        return THiveStatus::Failed;
    }
    // The move closes the machine-wide handle. root_ and writable_ change only now, so the
    // failures above leave the object's state intact.
    hive_ = std::move(user);
    root_ = THiveRoot::CurrentUser;
    writable_ = true;
    return THiveStatus::Ok;
}
