#include "store/win32/WinStoreLocation.h"

#include <utility>

TWinStoreKey::TWinStoreKey(std::wstring path) : path_(std::move(path)) {}

THiveStatus TWinStoreKey::Open(bool canCreate) {
    Close();
    if (TWinHive::KeyExists(THiveRoot::CurrentUser, path_)) {
        root_ = THiveRoot::CurrentUser;
        writable_ = hive_.Open(root_, path_, false, true) == THiveStatus::Ok;
        return writable_ ? THiveStatus::Ok : hive_.Open(root_, path_, false, false);
    }

    root_ = THiveRoot::LocalMachine;
    const THiveStatus status = hive_.Open(root_, path_, canCreate, true);
    if (status != THiveStatus::Failed) {
        writable_ = status == THiveStatus::Ok;
        return status;
    }
    // Not allowed to write machine-wide: read what is there, and move on the first change.
    const THiveStatus readOnly = hive_.Open(root_, path_, false, false);
    if (readOnly == THiveStatus::Ok || !canCreate)
        return readOnly;

    // Nothing to read machine-wide and no right to create it there.
    root_ = THiveRoot::CurrentUser;
    const THiveStatus created = hive_.Open(root_, path_, true, true);
    writable_ = created == THiveStatus::Ok;
    return created;
}

THiveStatus TWinStoreKey::OpenForReading() {
    Close();
    readOnly_ = true;
    root_ = TWinHive::KeyExists(THiveRoot::CurrentUser, path_) ? THiveRoot::CurrentUser
                                                               : THiveRoot::LocalMachine;
    return hive_.Open(root_, path_, false, false);
}

void TWinStoreKey::Close() {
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
    const THiveStatus status = makeWritable();
    return status == THiveStatus::Ok ? hive_.DeleteValue(name) : status;
}

THiveStatus TWinStoreKey::makeWritable() {
    if (writable_)
        return THiveStatus::Ok;
    if (readOnly_ || !hive_.IsOpen() || root_ == THiveRoot::CurrentUser)
        return THiveStatus::Failed;

    TWinHive user;
    if (user.Open(THiveRoot::CurrentUser, path_, true, true) != THiveStatus::Ok)
        return THiveStatus::Failed;
    // Another instance may have made the copy meanwhile: then it is the one to go on with.
    if (user.Created() && hive_.CopyInto(user) != THiveStatus::Ok) {
        // A half copy would hide the machine-wide values from every later start.
        user.Close();
        TWinHive::DeleteKey(THiveRoot::CurrentUser, path_);
        return THiveStatus::Failed;
    }
    hive_ = std::move(user);
    root_ = THiveRoot::CurrentUser;
    writable_ = true;
    return THiveStatus::Ok;
}
