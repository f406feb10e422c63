#pragma once

// Plain C++ on purpose: this is the Windows side of the store and is built and tested with a
// cross compiler that has no Qt. <windows.h> stays out of the header so that code using the
// program's own HKEY enum can include it.

#include <cstdint>
#include <string>
#include <string_view>

enum class THiveRoot { LocalMachine, CurrentUser };

// What a registry call came to. The caller turns these into its own failure texts.
enum class THiveStatus {
    Ok,
    Missing,   // no such value (or key, when opening without creating)
    WrongType, // the value is there but holds another type
    Failed,    // no open key, access denied, a name the registry cannot hold, ...
};

// One open key of the Windows registry. Key paths may start with a backslash; they always
// start from the root. Keys are opened in the 64-bit view, so 32- and 64-bit builds of the
// program share one key.
class TWinHive {
public:
    TWinHive() = default;
    ~TWinHive();
    TWinHive(TWinHive&& other) noexcept;
    TWinHive& operator=(TWinHive&& other) noexcept;
    TWinHive(const TWinHive&) = delete;
    TWinHive& operator=(const TWinHive&) = delete;

    // Opens (or with canCreate creates) the key, for reading and, with writable, for writing.
    // Closes the key open before, whatever the result. Missing when the key does not exist and
    // canCreate is false; Failed when it cannot be opened with the access asked for.
    THiveStatus Open(THiveRoot root, std::wstring_view path, bool canCreate, bool writable);
    void Close();
    bool IsOpen() const { return key_ != nullptr; }
    // Set when the last Open made the key rather than finding it.
    bool Created() const { return created_; }

    // True also for a key this user may not open.
    static bool KeyExists(THiveRoot root, std::wstring_view path);
    // Removes the key with its values and subkeys. False when something could not be removed.
    static bool DeleteKey(THiveRoot root, std::wstring_view path);

    // REG_SZ, or REG_EXPAND_SZ with its %VARIABLES% expanded. The text ends at its first NUL
    // or at the end of the stored data, whichever comes first.
    THiveStatus ReadString(std::wstring_view name, std::wstring& value) const;
    // REG_DWORD of exactly four bytes, read as signed.
    THiveStatus ReadInteger(std::wstring_view name, std::int32_t& value) const;
    bool ValueExists(std::wstring_view name) const;

    // REG_SZ with its terminating NUL. Failed for text with a NUL in it, which could not be
    // read back whole.
    THiveStatus WriteString(std::wstring_view name, std::wstring_view value);
    // REG_DWORD holding the value's two's-complement bits.
    THiveStatus WriteInteger(std::wstring_view name, std::int32_t value);
    // Ok when the value existed and is gone, Missing when there was none.
    THiveStatus DeleteValue(std::wstring_view name);

    // Copies every value and subkey of this key into target (an open, writable key).
    THiveStatus CopyInto(const TWinHive& target) const;

private:
    void* key_ = nullptr; // HKEY
    bool created_ = false;
};
