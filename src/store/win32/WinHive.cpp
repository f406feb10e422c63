/*
 * Opens, reads, changes and deletes registry keys through the wide-character Win32 calls and turns
 * their results into THiveStatus. An instance owns at most one handle, released by Close, by the
 * destructor or by a move assignment. Reads fetch type and raw bytes through QueryValue before
 * decoding them, while writes end in SetValue. Names and paths with a NUL inside are refused
 * before they reach the registry, and reads or changes on a closed hive fail without a system
 * call.
 */
#include "store/win32/WinHive.h"

#include <windows.h>

#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The 64-bit view flag has to match in every open, existence check and delete. Otherwise a 32-bit
// build could look for a key in one view and create it in the other.
constexpr REGSAM ReadAccess = KEY_READ | KEY_WOW64_64KEY;
constexpr REGSAM WriteAccess = KEY_READ | KEY_WRITE | KEY_WOW64_64KEY;

HKEY RootKey(THiveRoot root) {
    return root == THiveRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

HKEY Handle(void* key) {
    return static_cast<HKEY>(key);
}

// The registry reads names up to their first NUL, so a name with one inside would reach
// another value: such names are refused instead.
bool HoldsNul(std::wstring_view text) {
    return text.find(L'\0') != std::wstring_view::npos;
}

// The program passes absolute paths ("\SOFTWARE\..."); the registry wants them relative.
std::wstring SubKey(std::wstring_view path) {
    // Backslashes go from both ends, so "\SOFTWARE\App\" becomes "SOFTWARE\App".
    while (path.starts_with(L'\\'))
        path.remove_prefix(1);
    while (path.ends_with(L'\\'))
        path.remove_suffix(1);
    return std::wstring(path);
}

// Only ERROR_FILE_NOT_FOUND counts as Missing. Access denied becomes Failed, which
// TWinStoreKey::Open takes as its cue to try reading or another root.
THiveStatus StatusOf(LSTATUS rc) {
    if (rc == ERROR_SUCCESS)
        return THiveStatus::Ok;
    return rc == ERROR_FILE_NOT_FOUND ? THiveStatus::Missing : THiveStatus::Failed;
}

// The value's type and bytes, however long, asking again while it grows between two calls.
THiveStatus QueryValue(HKEY key, std::wstring_view name, DWORD& type, std::vector<BYTE>& data) {
    if (!key || HoldsNul(name))
        return THiveStatus::Failed;
    const std::wstring valueName(name);
    // A first guess that spares short values a second call.
    data.resize(256);
    for (;;) {
        // The call overwrites size, so it is set again on each pass. A value of 600 bytes fails
        // the first pass with size = 600, the buffer grows to that, and the second pass fits.
        DWORD size = static_cast<DWORD>(data.size());
        const LSTATUS rc =
            RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &size);
        if (rc == ERROR_MORE_DATA) {
            data.resize(size);
            continue;
        }
        if (rc != ERROR_SUCCESS)
            return StatusOf(rc);
        // Trimmed to the bytes really stored, because ReadInteger checks for an exact length.
        data.resize(size);
        return THiveStatus::Ok;
    }
}

// Stored text as far as its first NUL; an odd last byte or a missing terminator is no
// reason to read past the data.
std::wstring TextOf(const std::vector<BYTE>& data) {
    // The division drops an odd last byte: 7 bytes give 3 characters. The string supplies its own
    // terminator, so wcslen below stops even when the data has none.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

// Replaces text only on success. The first buffer suffices when expansion adds no length;
// otherwise the loop retries with the size the system asks for, which may change again if the
// environment does.
bool Expand(std::wstring& text) {
    std::wstring expanded(text.size() + 1, L'\0');
    for (;;) {
        const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), expanded.data(),
                                                       static_cast<DWORD>(expanded.size()));
        if (needed == 0)
            return false;
        if (needed <= expanded.size()) {
            // needed counts the terminating NUL: a result of 10 characters reports 11 and is cut
            // to 10.
            expanded.resize(needed - 1);
            text = std::move(expanded);
            return true;
        }
        expanded.resize(needed);
    }
}

THiveStatus SetValue(HKEY key, std::wstring_view name, DWORD type, const void* data,
                     std::size_t size) {
    // The size is narrowed to a DWORD below, so a larger one would be stored truncated.
    if (!key || HoldsNul(name) || size > MAXDWORD)
        return THiveStatus::Failed;
    const LSTATUS rc = RegSetValueExW(key, std::wstring(name).c_str(), 0, type,
                                      static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    return rc == ERROR_SUCCESS ? THiveStatus::Ok : THiveStatus::Failed;
}

} // namespace

TWinHive::~TWinHive() {
    Close();
}

// Emptying the source leaves a single owner, so the handle is closed once.
TWinHive::TWinHive(TWinHive&& other) noexcept
    : key_(std::exchange(other.key_, nullptr)), created_(std::exchange(other.created_, false)) {}

TWinHive& TWinHive::operator=(TWinHive&& other) noexcept {
    // Without this check a self-move would close the handle it is meant to keep.
    if (this != &other) {
        Close();
        key_ = std::exchange(other.key_, nullptr);
        created_ = std::exchange(other.created_, false);
    }
    return *this;
}

THiveStatus TWinHive::Open(THiveRoot root, std::wstring_view path, bool canCreate, bool writable) {
    Close();
    if (HoldsNul(path))
        return THiveStatus::Failed;
    const std::wstring sub = SubKey(path);
    const REGSAM access = writable ? WriteAccess : ReadAccess;
    HKEY key = nullptr;
    LSTATUS rc;
    if (canCreate) {
        DWORD disposition = 0;
        rc = RegCreateKeyExW(RootKey(root), sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             access, nullptr, &key, &disposition);
        // Finding an existing key leaves created_ false. TWinStoreKey::makeWritable relies on the
        // difference to decide whether to fill the key or use it as it is.
        created_ = rc == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY;
    } else {
        rc = RegOpenKeyExW(RootKey(root), sub.c_str(), 0, access, &key);
    }
    if (rc != ERROR_SUCCESS)
        return StatusOf(rc);
    // Stored only after success, so IsOpen stays false after a failed open.
    key_ = key;
    return THiveStatus::Ok;
}

void TWinHive::Close() {
    if (key_)
        RegCloseKey(Handle(key_));
    key_ = nullptr;
    created_ = false;
}

bool TWinHive::KeyExists(THiveRoot root, std::wstring_view path) {
    if (HoldsNul(path))
        return false;
    HKEY key = nullptr;
    // No rights are requested beyond the view flag, as the handle serves only as a probe.
    const LSTATUS rc = RegOpenKeyExW(RootKey(root), SubKey(path).c_str(), 0, KEY_WOW64_64KEY, &key);
    if (rc == ERROR_SUCCESS)
        RegCloseKey(key);
    // Being denied still proves that a key is there, so a caller does not mistake it for an absent
    // one.
    return rc == ERROR_SUCCESS || rc == ERROR_ACCESS_DENIED;
}

bool TWinHive::DeleteKey(THiveRoot root, std::wstring_view path) {
    TWinHive hive;
    // Opened without canCreate, so an absent key yields false rather than being made just to be
    // deleted.
    if (hive.Open(root, path, false, true) != THiveStatus::Ok)
        return false;
    // Empties the key first: RegDeleteKeyExW removes only a key without subkeys.
    const LSTATUS rc = RegDeleteTreeW(Handle(hive.key_), nullptr);
    // Windows keeps a deleted key until its last handle is closed, so this one goes before the
    // delete.
    hive.Close();
    return rc == ERROR_SUCCESS && RegDeleteKeyExW(RootKey(root), SubKey(path).c_str(),
                                                  KEY_WOW64_64KEY, 0) == ERROR_SUCCESS;
}

THiveStatus TWinHive::ReadString(std::wstring_view name, std::wstring& value) const {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (const THiveStatus status = QueryValue(Handle(key_), name, type, data);
        status != THiveStatus::Ok)
        return status;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return THiveStatus::WrongType;
    std::wstring text = TextOf(data);
    if (type == REG_EXPAND_SZ && !Expand(text))
        return THiveStatus::Failed;
    value = std::move(text);
    return THiveStatus::Ok;
}

THiveStatus TWinHive::ReadInteger(std::wstring_view name, std::int32_t& value) const {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (const THiveStatus status = QueryValue(Handle(key_), name, type, data);
        status != THiveStatus::Ok)
        return status;
    // The type must match as well as the length: four bytes of REG_BINARY are WrongType.
    if (type != REG_DWORD || data.size() != sizeof(DWORD))
        return THiveStatus::WrongType;
    DWORD bits = 0;
    std::memcpy(&bits, data.data(), sizeof bits);
    // Keeps the bit pattern, so 0xFFFFFFFF reads as -1.
    value = std::bit_cast<std::int32_t>(bits);
    return THiveStatus::Ok;
}

bool TWinHive::ValueExists(std::wstring_view name) const {
    if (!key_ || HoldsNul(name))
        return false;
    // With no type, data or size asked for, this tests presence alone. A value of a type that
    // ReadString rejects still exists here.
    return RegQueryValueExW(Handle(key_), std::wstring(name).c_str(), nullptr, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS;
}

THiveStatus TWinHive::WriteString(std::wstring_view name, std::wstring_view value) {
    if (HoldsNul(value))
        return THiveStatus::Failed;
    const std::wstring text(value);
    // The size is in bytes and includes the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes.
    // The copy in text guarantees that terminator, which a string_view does not.
    return SetValue(Handle(key_), name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

THiveStatus TWinHive::WriteInteger(std::wstring_view name, std::int32_t value) {
    const DWORD bits = std::bit_cast<DWORD>(value);
    return SetValue(Handle(key_), name, REG_DWORD, &bits, sizeof bits);
}

THiveStatus TWinHive::DeleteValue(std::wstring_view name) {
    if (!key_ || HoldsNul(name))
        return THiveStatus::Failed;
    return StatusOf(RegDeleteValueW(Handle(key_), std::wstring(name).c_str()));
}

THiveStatus TWinHive::CopyInto(const TWinHive& target) const {
    if (!key_ || !target.key_)
        return THiveStatus::Failed;
    // Reading rights on the source are enough, so a hive opened read-only can be copied. A failure
    // may leave target partly filled, and clearing it is left to the caller.
    return RegCopyTreeW(Handle(key_), nullptr, Handle(target.key_)) == ERROR_SUCCESS
               ? THiveStatus::Ok
               : THiveStatus::Failed;
}
