// The Windows side of the store against a real registry (run under Wine by tests/wine/run).
// Plain C++: there is no Qt for the cross compiler. Prints each failed check and ends with
// one line "N passed, M failed"; the exit status is non-zero when anything failed.

#include "store/win32/WinHive.h"
#include "store/win32/WinStoreLocation.h"

#include <windows.h>

#include <sddl.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Paths are written with a leading backslash here; the raw registry calls in this program get them
// through relative(), which takes it off.
const std::wstring ProgramKey = L"\\SOFTWARE\\Pelliton\\Orbilo\\2";
const std::wstring FirstVersionKey = L"\\SOFTWARE\\VB and VBA Program Settings\\Pelliton\\Obx";

// Both counters are changed in report() alone, and main() turns them into the closing line and the
// exit status.
int passed = 0;
int failed = 0;
// Each test sets this before its checks. A step that forgets to do so has its failures printed
// under the name of the step before.
std::string testName;

// The first call measures and the second converts. The length is passed explicitly, so NULs inside
// the text are kept and no terminator is added to the result. For an empty text the size is 0 and
// an empty string comes back.
std::string utf8(std::wstring_view text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// Long texts are cut short in messages, so a failed check stays readable.
std::string shown(std::wstring_view text) {
    // The count in the message is that of the whole text, so two long texts that begin alike can
    // still be told apart by length.
    constexpr std::size_t Shown = 60;
    if (text.size() <= Shown)
        return '"' + utf8(text) + '"';
    return '"' + utf8(text.substr(0, Shown)) + "\"... (" + std::to_string(text.size()) +
           " characters)";
}

const char* statusName(THiveStatus status) {
    switch (status) {
    case THiveStatus::Ok:
        return "Ok";
    case THiveStatus::Missing:
        return "Missing";
    case THiveStatus::WrongType:
        return "WrongType";
    case THiveStatus::Failed:
        return "Failed";
    }
    // Reached only by a value outside the enumeration; the switch has no default, which lets a
    // compiler warn when an enumerator is added and not named here.
    return "?";
}

const char* rootName(THiveRoot root) {
    return root == THiveRoot::LocalMachine ? "HKLM" : "HKCU";
}

// A failed check is counted and printed but does not end the test, so later checks that build on
// it may fail as well. The first failure printed is the one to look at.
void report(bool ok, const std::string& what, int line) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL %s (line %d): %s\n", testName.c_str(), line, what.c_str());
}

#define CHECK(expr) report((expr), #expr, __LINE__)
// The tested expression is evaluated once, into got_. It is often a call that changes the
// registry: a DeleteValue() run a second time for the message would say Missing where the first
// said Ok. The do-while makes the macro a single statement.
#define CHECK_STATUS(actual, expected)                                                             \
    do {                                                                                           \
        const THiveStatus got_ = (actual);                                                         \
        report(got_ == (expected),                                                                 \
               std::string(#actual) + " is " + statusName(got_) + ", expected " +                  \
                   statusName(expected),                                                           \
               __LINE__);                                                                          \
    } while (false)
// Both sides are copied into strings before they are compared, so a literal and a std::wstring can
// be mixed and each side is evaluated once.
#define CHECK_TEXT(actual, expected)                                                               \
    do {                                                                                           \
        const std::wstring got_ = (actual);                                                        \
        const std::wstring want_ = (expected);                                                     \
        report(got_ == want_,                                                                      \
               std::string(#actual) + " is " + shown(got_) + ", expected " + shown(want_),         \
               __LINE__);                                                                          \
    } while (false)

HKEY rootKey(THiveRoot root) {
    return root == THiveRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The path must hold something other than backslashes: with nothing found, substr() would be given
// npos and throw.
std::wstring relative(const std::wstring& path) {
    return path.substr(path.find_first_not_of(L'\\'));
}

// Writes a value exactly as given, bypassing the hive, for data the hive would never write.
void putRaw(THiveRoot root, const std::wstring& path, const wchar_t* name, DWORD type,
            const void* data, DWORD size) {
    HKEY key = nullptr;
    // This opens the key or creates it along with any absent parents. KEY_WOW64_64KEY selects the
    // 64-bit view, so the value lands in the same place whether the test is built for 32 or 64
    // bits.
    LSTATUS rc = RegCreateKeyExW(rootKey(root), relative(path).c_str(), 0, nullptr, 0,
                                 KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr);
    if (rc == ERROR_SUCCESS) {
        // The size is a count of bytes and is passed on unchecked, which is what allows a DWORD of
        // two bytes or a text without its terminator.
        rc = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    report(rc == ERROR_SUCCESS, "raw write of " + utf8(name), __LINE__);
}

// A parent key under which the registry refuses to create a lasting key: the way to make a
// key that cannot be created, since Wine does not check the parent's right to create.
void makeVolatile(THiveRoot root, const std::wstring& path) {
    HKEY key = nullptr;
    // Below a volatile key the registry accepts volatile subkeys only, so creating an ordinary one
    // fails. The option counts only when the key is created; for a key that already exists it is
    // ignored, so the path has to be a new one.
    const LSTATUS rc =
        RegCreateKeyExW(rootKey(root), relative(path).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_READ | KEY_WOW64_64KEY, nullptr, &key, nullptr);
    if (rc == ERROR_SUCCESS)
        RegCloseKey(key);
    report(rc == ERROR_SUCCESS, "volatile key " + utf8(path), __LINE__);
}

// Everyone may still read the key but no longer change it or add keys below it.
void makeReadOnly(THiveRoot root, const std::wstring& path) {
    HKEY key = nullptr;
    // WRITE_DAC is all that replacing the access list needs. The caller must have written the
    // key's values beforehand, as they can no longer be set afterwards.
    LSTATUS rc =
        RegOpenKeyExW(rootKey(root), relative(path).c_str(), 0, WRITE_DAC | KEY_WOW64_64KEY, &key);
    // Starts as null because LocalFree() is reached even when the conversion fails, and accepts
    // null.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (rc == ERROR_SUCCESS) {
        const DWORD denied = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
        // P keeps inherited entries out, and WD stands for everyone. The two denied rights are 2
        // and 4, so the first entry reads (D;;6;;;WD). It has to precede the entry that allows
        // full access, since entries are examined in order and the first match for a right
        // decides.
        const std::wstring sddl = L"D:P(D;;" + std::to_wstring(denied) + L";;;WD)(A;;KA;;;WD)";
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                  &descriptor, nullptr))
            rc = static_cast<LSTATUS>(GetLastError());
        else
            rc = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        LocalFree(descriptor);
        RegCloseKey(key);
    }
    report(rc == ERROR_SUCCESS, "read-only key " + utf8(path), __LINE__);
}

// The status is dropped, but a read that fails leaves "<unread>" in place and so shows up as a
// mismatch instead of passing for an empty text.
std::wstring readString(const TWinHive& hive, const wchar_t* name) {
    std::wstring value = L"<unread>";
    hive.ReadString(name, value);
    return value;
}

std::wstring readString(const TWinStoreKey& key, const wchar_t* name) {
    std::wstring value = L"<unread>";
    key.ReadString(name, value);
    return value;
}

// This has to run first: it expects the program's key to be absent under both roots. It leaves the
// key and its Marker value behind, and testWritesAndDeletes() relies on them. In Open() the first
// flag allows creating the key and the second asks for the right to write.
void testOpen() {
    for (const THiveRoot root : {THiveRoot::LocalMachine, THiveRoot::CurrentUser}) {
        testName = std::string("open ") + rootName(root);
        TWinHive hive;
        CHECK_STATUS(hive.Open(root, ProgramKey, false, false), THiveStatus::Missing);
        CHECK(!hive.IsOpen());
        CHECK_STATUS(hive.Open(root, ProgramKey, true, true), THiveStatus::Ok);
        CHECK(hive.Created());
        CHECK(TWinHive::KeyExists(root, ProgramKey));
        // With or without the leading backslash, and in any case, it is the same key.
        const wchar_t* marker = root == THiveRoot::LocalMachine ? L"machine" : L"user";
        CHECK_STATUS(hive.WriteString(L"Marker", marker), THiveStatus::Ok);
        TWinHive again;
        // The path differs in three ways at once: lower case, no leading backslash and one at the
        // end.
        CHECK_STATUS(again.Open(root, L"software\\pelliton\\orbilo\\2\\", false, false),
                     THiveStatus::Ok);
        // Created() tells a key made by this very Open() from one that was already there.
        CHECK(!again.Created());
        CHECK(again.ValueExists(L"marker"));
    }
    testName = "open: each root keeps its own key";
    TWinHive machine, user;
    machine.Open(THiveRoot::LocalMachine, ProgramKey, false, false);
    user.Open(THiveRoot::CurrentUser, ProgramKey, false, false);
    // Both hives are open at the same time, so this also shows that neither disturbs the other.
    CHECK_TEXT(readString(machine, L"Marker"), L"machine");
    CHECK_TEXT(readString(user, L"Marker"), L"user");
}

// Writer and reader are separate objects with separate handles, the reader without the right to
// write. What is read back must therefore have come through the registry and not from anything the
// writer keeps.
void testRoundTrip() {
    struct TextCase {
        const char* label;
        std::wstring text;
    };
    // The last text has 100003 characters, so a reader with a fixed buffer, or one that does not
    // try again with a larger one, would fail. The empty text must come back as Ok and empty, not
    // as Missing.
    const std::vector<TextCase> texts = {
        {"plain", L"Anna Berg"},
        {"non-ASCII", L"Z\u00fcrich \u6771\u4eac"},
        {"quotes and backslashes", L"Anna \"Annie\" Berg, C:\\Tmp\\"},
        {"empty", L""},
        {"longer than any first guess", std::wstring(100000, L'\u00e9') + L"end"},
    };
    const std::vector<std::int32_t> numbers = {0, 1, -1, INT_MIN, INT_MAX};

    for (const THiveRoot root : {THiveRoot::LocalMachine, THiveRoot::CurrentUser}) {
        TWinHive writer;
        writer.Open(root, ProgramKey, true, true);
        TWinHive reader;
        reader.Open(root, ProgramKey, false, false);
        for (const TextCase& c : texts) {
            testName = std::string("string round trip ") + rootName(root) + ": " + c.label;
            CHECK_STATUS(writer.WriteString(L"Text", c.text), THiveStatus::Ok);
            // Without this start value, a read that did nothing would pass for the empty text;
            // 12345 does the same job below, as it is not among the numbers.
            std::wstring back = L"<unread>";
            CHECK_STATUS(reader.ReadString(L"Text", back), THiveStatus::Ok);
            CHECK_TEXT(back, c.text);
        }
        for (const std::int32_t number : numbers) {
            testName =
                std::string("integer round trip ") + rootName(root) + ": " + std::to_string(number);
            CHECK_STATUS(writer.WriteInteger(L"Number", number), THiveStatus::Ok);
            std::int32_t back = 12345;
            CHECK_STATUS(reader.ReadInteger(L"Number", back), THiveStatus::Ok);
            CHECK(back == number);
            // Stored as the DWORD another program reads: -1 is 0xFFFFFFFF.
            DWORD raw = 0, type = REG_NONE, size = sizeof raw;
            // This goes past the hive to look at the stored bytes. RRF_RT_ANY accepts any type, so
            // a wrong one is returned and caught by the check instead of making the call fail.
            RegGetValueW(rootKey(root), relative(ProgramKey).c_str(), L"Number",
                         RRF_RT_ANY | RRF_SUBKEY_WOW6464KEY, &type, &raw, &size);
            CHECK(type == REG_DWORD && size == 4 && raw == static_cast<DWORD>(number));
        }
    }

    testName = "string stored with its terminating NUL";
    TWinHive hive;
    hive.Open(THiveRoot::CurrentUser, ProgramKey, true, true);
    hive.WriteString(L"Text", L"abc");
    DWORD type = REG_NONE, size = 0;
    HKEY raw = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, relative(ProgramKey).c_str(), 0,
                  KEY_QUERY_VALUE | KEY_WOW64_64KEY, &raw);
    // With no buffer given, the call returns just the type and the size in bytes.
    RegQueryValueExW(raw, L"Text", nullptr, &type, nullptr, &size);
    RegCloseKey(raw);
    // Three letters and the NUL are 4 characters of 2 bytes, so 8 bytes; a size of 6 would mean
    // that the terminator was left out.
    CHECK(type == REG_SZ && size == 4 * sizeof(wchar_t));
}

void testTypes() {
    const std::wstring path = L"\\SOFTWARE\\Pelliton\\Orbilo\\Types";
    const THiveRoot root = THiveRoot::CurrentUser;
    const DWORD dword = 7;
    const std::uint64_t qword = 7;
    const BYTE binary[] = {1, 2, 3};
    // The literal adds a NUL of its own after the one written, which gives the two that end a list
    // of strings.
    const wchar_t multi[] = L"a\0b\0";
    const wchar_t text[] = L"12";
    struct TypeCase {
        const wchar_t* name;
        DWORD type;
        const void* data;
        DWORD size;
        THiveStatus asString;
        THiveStatus asInteger;
    };
    // Nothing is converted: the text "12" is no integer, and a QWORD of 7 is refused although 7
    // would fit. ShortDword has the right type but only two bytes, and that counts as WrongType
    // too.
    const TypeCase cases[] = {
        {L"Text", REG_SZ, text, sizeof text, THiveStatus::Ok, THiveStatus::WrongType},
        {L"Dword", REG_DWORD, &dword, sizeof dword, THiveStatus::WrongType, THiveStatus::Ok},
        {L"ShortDword", REG_DWORD, &dword, 2, THiveStatus::WrongType, THiveStatus::WrongType},
        {L"Qword", REG_QWORD, &qword, sizeof qword, THiveStatus::WrongType, THiveStatus::WrongType},
        {L"Binary", REG_BINARY, binary, sizeof binary, THiveStatus::WrongType,
         THiveStatus::WrongType},
        {L"Multi", REG_MULTI_SZ, multi, sizeof multi, THiveStatus::WrongType,
         THiveStatus::WrongType},
    };
    for (const TypeCase& c : cases)
        putRaw(root, path, c.name, c.type, c.data, c.size);

    TWinHive hive;
    hive.Open(root, path, false, false);
    for (const TypeCase& c : cases) {
        testName = "value types: " + utf8(c.name);
        std::wstring asText;
        std::int32_t asNumber = 0;
        CHECK_STATUS(hive.ReadString(c.name, asText), c.asString);
        CHECK_STATUS(hive.ReadInteger(c.name, asNumber), c.asInteger);
        // Existence is a matter of the name alone, so it holds even for values that neither read
        // accepts.
        CHECK(hive.ValueExists(c.name));
    }

    testName = "value types: missing";
    std::wstring kept = L"kept";
    std::int32_t keptNumber = 5;
    CHECK_STATUS(hive.ReadString(L"Nothing", kept), THiveStatus::Missing);
    CHECK_STATUS(hive.ReadInteger(L"Nothing", keptNumber), THiveStatus::Missing);
    // A missing value leaves the caller's variable as it was, so a default put there beforehand
    // survives the read.
    CHECK(kept == L"kept" && keptNumber == 5);
    CHECK(!hive.ValueExists(L"Nothing"));
}

void testStoredText() {
    const std::wstring path = L"\\SOFTWARE\\Pelliton\\Orbilo\\Texts";
    const THiveRoot root = THiveRoot::CurrentUser;
    // The malformed ones store fewer bytes than their buffer holds, and the next character is
    // no NUL, so the registry cannot add a terminator of its own.
    constexpr DWORD WithTerminator = MAXDWORD;
    // The size is in bytes and may be smaller than the text. WithTerminator is a marker, replaced
    // before writing by the length of the text with its NUL.
    struct TextCase {
        const wchar_t* name;
        DWORD type;
        const wchar_t* data;
        DWORD size;
        std::wstring expected;
    };
    // Expansion uses the environment of the running process, so the variables have to be set
    // before the values are read.
    SetEnvironmentVariableW(L"ORBILO_TEST_DIR", L"C:\\Z\u00fcrich");
    // The stored text has 20 characters and expands to 5002, so a buffer sized by what is stored
    // would be far too small.
    const std::wstring longVariable = std::wstring(5000, L'x');
    SetEnvironmentVariableW(L"ORBILO_TEST_LONG", longVariable.c_str());
    // A text ends at its first NUL or at the last whole character stored. Five bytes of "abcZ" are
    // two characters and a half, giving "ab"; a single byte is no character at all, giving an
    // empty text. The 12 bytes of EmbeddedNul hold six characters, but what follows the first NUL
    // is dropped. A variable that is not set stays in the text as written.
    const TextCase cases[] = {
        {L"NoTerminator", REG_SZ, L"abZZ", 4, L"ab"},
        {L"OddLength", REG_SZ, L"abcZ", 5, L"ab"},
        {L"SingleByte", REG_SZ, L"aZ", 1, L""},
        {L"Empty", REG_SZ, L"Z", 0, L""},
        {L"EmbeddedNul", REG_SZ, L"ab\0cd", 12, L"ab"},
        {L"Expandable", REG_EXPAND_SZ, L"%ORBILO_TEST_DIR%\\people", WithTerminator,
         L"C:\\Z\u00fcrich\\people"},
        {L"ExpandsLonger", REG_EXPAND_SZ, L"<%ORBILO_TEST_LONG%>", WithTerminator,
         L"<" + longVariable + L">"},
        {L"UnknownVariable", REG_EXPAND_SZ, L"%ORBILO_NO_SUCH%", WithTerminator,
         L"%ORBILO_NO_SUCH%"},
    };
    for (const TextCase& c : cases) {
        // wcslen() stops at the first NUL, so a row with a NUL inside the text has to state its
        // size.
        const DWORD size = c.size == WithTerminator
                               ? static_cast<DWORD>((std::wcslen(c.data) + 1) * sizeof(wchar_t))
                               : c.size;
        putRaw(root, path, c.name, c.type, c.data, size);
    }

    TWinHive hive;
    hive.Open(root, path, false, false);
    for (const TextCase& c : cases) {
        testName = "stored text: " + utf8(c.name);
        std::wstring value = L"<unread>";
        // Even the malformed texts must be read as Ok; the damage is repaired in the reading and
        // not reported as a failure.
        CHECK_STATUS(hive.ReadString(c.name, value), THiveStatus::Ok);
        CHECK_TEXT(value, c.expected);
    }
}

void testWritesAndDeletes() {
    testName = "delete value";
    TWinHive hive;
    hive.Open(THiveRoot::LocalMachine, ProgramKey, true, true);
    hive.WriteString(L"FirstRun", L"5/03/2024 14:07:09");
    // Value names ignore case in deleting as well. The second delete finds nothing and says
    // Missing, which lets a caller tell it from a refusal.
    CHECK_STATUS(hive.DeleteValue(L"firstrun"), THiveStatus::Ok);
    CHECK(!hive.ValueExists(L"FirstRun"));
    CHECK_STATUS(hive.DeleteValue(L"FirstRun"), THiveStatus::Missing);

    testName = "names and texts the registry cannot hold";
    // The count of 9 keeps the NUL inside the view. The registry takes a name only up to its first
    // NUL, so passing this one on would write a value called "Name"; the check further down makes
    // sure that none appeared.
    const std::wstring_view nulName(L"Name\0Evil", 9);
    CHECK_STATUS(hive.WriteString(nulName, L"x"), THiveStatus::Failed);
    CHECK_STATUS(hive.WriteInteger(nulName, 1), THiveStatus::Failed);
    CHECK(!hive.ValueExists(L"Name"));
    // The same goes for the text: it is refused whole, not stored up to the NUL.
    CHECK_STATUS(hive.WriteString(L"Name1", std::wstring_view(L"An\0na", 5)), THiveStatus::Failed);
    CHECK(!hive.ValueExists(L"Name1"));

    testName = "read-only key";
    TWinHive reader;
    // The key itself can be written; it is this handle, opened without the right to write, that
    // must refuse. Marker comes from testOpen().
    reader.Open(THiveRoot::LocalMachine, ProgramKey, false, false);
    CHECK_STATUS(reader.WriteString(L"Name1", L"x"), THiveStatus::Failed);
    CHECK_STATUS(reader.DeleteValue(L"Marker"), THiveStatus::Failed);
    CHECK(reader.ValueExists(L"Marker"));

    testName = "no open key";
    TWinHive closed;
    std::wstring text;
    std::int32_t number = 0;
    // Without an open key the answer is Failed and not Missing, so a caller cannot mistake it for
    // a value that is absent and fall back to a default.
    CHECK_STATUS(closed.ReadString(L"Marker", text), THiveStatus::Failed);
    CHECK_STATUS(closed.ReadInteger(L"Marker", number), THiveStatus::Failed);
    CHECK_STATUS(closed.WriteString(L"Marker", L"x"), THiveStatus::Failed);
    CHECK_STATUS(closed.WriteInteger(L"Marker", 1), THiveStatus::Failed);
    CHECK_STATUS(closed.DeleteValue(L"Marker"), THiveStatus::Failed);
    CHECK(!closed.ValueExists(L"Marker"));
}

void testFirstVersionKey() {
    testName = "first version's key";
    {
        // The block ends the life of this hive, so the values are read back through a new one that
        // did not write them.
        TWinHive old;
        CHECK_STATUS(old.Open(THiveRoot::CurrentUser, FirstVersionKey, true, true),
                     THiveStatus::Ok);
        CHECK_STATUS(old.WriteString(L"Number", L"2"), THiveStatus::Ok);
        CHECK_STATUS(old.WriteString(L"Name1", L"Anna"), THiveStatus::Ok);
        // Numbers are texts in this key, so a negative fraction is stored just as it is written.
        CHECK_STATUS(old.WriteString(L"Difference2", L"-3.5"), THiveStatus::Ok);
    }
    TWinHive old;
    CHECK_STATUS(old.Open(THiveRoot::CurrentUser, FirstVersionKey, false, false), THiveStatus::Ok);
    CHECK_TEXT(readString(old, L"Number"), L"2");
    CHECK_TEXT(readString(old, L"Name1"), L"Anna");
    CHECK_TEXT(readString(old, L"Difference2"), L"-3.5");
    CHECK(!TWinHive::KeyExists(THiveRoot::LocalMachine, FirstVersionKey));
}

void testLocation() {
    const std::wstring base = L"\\SOFTWARE\\Pelliton\\Orbilo\\";
    // This hive reaches a root directly, around TWinStoreKey, both to prepare a case and to look
    // at the outcome. Each case has a path of its own, so no case depends on what another has left
    // behind.
    TWinHive setup;

    testName = "location: a new key goes machine-wide";
    {
        const std::wstring path = base + L"Fresh";
        TWinStoreKey key(path);
        // Open(false) only looks and creates nothing; it is Open(true) that makes the key, under
        // the machine root by preference.
        CHECK_STATUS(key.Open(false), THiveStatus::Missing);
        CHECK_STATUS(key.Open(true), THiveStatus::Ok);
        CHECK(key.Root() == THiveRoot::LocalMachine);
        CHECK_STATUS(key.WriteString(L"Name1", L"Anna"), THiveStatus::Ok);
        CHECK(!TWinHive::KeyExists(THiveRoot::CurrentUser, path));
        TWinStoreKey next(path);
        CHECK_STATUS(next.Open(false), THiveStatus::Ok);
        CHECK_TEXT(readString(next, L"Name1"), L"Anna");
    }

    testName = "location: the user's copy wins";
    {
        const std::wstring path = base + L"UserCopy";
        setup.Open(THiveRoot::LocalMachine, path, true, true);
        setup.WriteString(L"Name1", L"machine");
        // Opening a hive that is already open moves it to the new key, so the next write goes to
        // the user's copy.
        setup.Open(THiveRoot::CurrentUser, path, true, true);
        setup.WriteString(L"Name1", L"user");
        setup.Close();
        TWinStoreKey key(path);
        CHECK_STATUS(key.Open(true), THiveStatus::Ok);
        CHECK(key.Root() == THiveRoot::CurrentUser);
        CHECK_TEXT(readString(key, L"Name1"), L"user");
        CHECK_STATUS(key.WriteString(L"Name1", L"saved"), THiveStatus::Ok);
        setup.Open(THiveRoot::LocalMachine, path, false, false);
        // The save went to the copy that was opened, and the machine-wide value is as before.
        CHECK_TEXT(readString(setup, L"Name1"), L"machine");
    }

    testName = "location: a read-only machine-wide key moves to the user";
    {
        const std::wstring path = base + L"ReadOnly";
        setup.Open(THiveRoot::LocalMachine, path, true, true);
        setup.WriteString(L"Number", L"2");
        setup.WriteString(L"Name1", L"Anna");
        setup.WriteInteger(L"SavePos", 1);
        setup.Close();
        makeReadOnly(THiveRoot::LocalMachine, path);
        // Proves that the lock works. If the key could still be written, the checks after this
        // would pass or fail for the wrong reason.
        CHECK_STATUS(setup.Open(THiveRoot::LocalMachine, path, false, true), THiveStatus::Failed);

        TWinStoreKey key(path);
        // A key that can be read but not written still opens, and it stays machine-wide until
        // something has to be changed.
        CHECK_STATUS(key.Open(true), THiveStatus::Ok);
        CHECK(key.Root() == THiveRoot::LocalMachine);
        CHECK_TEXT(readString(key, L"Name1"), L"Anna");
        // Deleting a value that does not exist changes nothing, so it must not be what triggers
        // the move to the user.
        CHECK_STATUS(key.DeleteValue(L"Nothing"), THiveStatus::Missing);
        CHECK(!TWinHive::KeyExists(THiveRoot::CurrentUser, path));

        // The first real change makes the copy: the existing values are carried over, the new one
        // is added, and from then on Root() is the user. Later checks find Number and Name1 there
        // although neither was written again.
        CHECK_STATUS(key.WriteString(L"Name2", L"Bo"), THiveStatus::Ok);
        CHECK(key.Root() == THiveRoot::CurrentUser);
        CHECK_STATUS(key.DeleteValue(L"SavePos"), THiveStatus::Ok);

        TWinStoreKey next(path);
        CHECK_STATUS(next.Open(true), THiveStatus::Ok);
        CHECK(next.Root() == THiveRoot::CurrentUser);
        CHECK_TEXT(readString(next, L"Number"), L"2");
        CHECK_TEXT(readString(next, L"Name1"), L"Anna");
        CHECK_TEXT(readString(next, L"Name2"), L"Bo");
        CHECK(!next.ValueExists(L"SavePos"));

        setup.Open(THiveRoot::LocalMachine, path, false, false);
        CHECK(!setup.ValueExists(L"Name2"));
        // SavePos was deleted from the copy alone. The machine-wide key still has it and never got
        // Name2.
        CHECK(setup.ValueExists(L"SavePos"));
    }

    testName = "location: no right to create machine-wide";
    {
        const std::wstring parent = L"\\SOFTWARE\\PellitonVolatile";
        const std::wstring path = parent + L"\\Orbilo\\2";
        makeVolatile(THiveRoot::LocalMachine, parent);
        // Confirms that the volatile parent does prevent the creation; the fallback to the user
        // below would otherwise show nothing.
        CHECK_STATUS(setup.Open(THiveRoot::LocalMachine, path, true, true), THiveStatus::Failed);
        TWinStoreKey key(path);
        CHECK_STATUS(key.Open(false), THiveStatus::Missing);
        CHECK_STATUS(key.Open(true), THiveStatus::Ok);
        CHECK(key.Root() == THiveRoot::CurrentUser);
        CHECK_STATUS(key.WriteInteger(L"Delay", 1), THiveStatus::Ok);
        TWinStoreKey next(path);
        CHECK_STATUS(next.Open(false), THiveStatus::Ok);
        CHECK(next.Root() == THiveRoot::CurrentUser);
    }

    testName = "location: reading only";
    {
        const std::wstring path = base + L"ReadingOnly";
        TWinStoreKey key(path);
        // Asking to read a key that does not exist must not create it.
        CHECK_STATUS(key.OpenForReading(), THiveStatus::Missing);
        CHECK(!TWinHive::KeyExists(THiveRoot::LocalMachine, path));

        setup.Open(THiveRoot::LocalMachine, path, true, true);
        setup.WriteString(L"Name1", L"machine");
        setup.Close();
        CHECK_STATUS(key.OpenForReading(), THiveStatus::Ok);
        CHECK(key.Root() == THiveRoot::LocalMachine);
        CHECK_TEXT(readString(key, L"Name1"), L"machine");
        // The key could be written, yet an object opened for reading refuses. It must not take the
        // refusal as a reason to make a copy for the user either, which the last check of this
        // group looks at.
        CHECK_STATUS(key.WriteString(L"Name1", L"changed"), THiveStatus::Failed);
        CHECK_STATUS(key.WriteInteger(L"Delay", 1), THiveStatus::Failed);
        CHECK_STATUS(key.DeleteValue(L"Name1"), THiveStatus::Failed);
        CHECK(!TWinHive::KeyExists(THiveRoot::CurrentUser, path));

        setup.Open(THiveRoot::CurrentUser, path, true, true);
        setup.WriteString(L"Name1", L"user");
        setup.Close();
        // The same object is opened again and looks for the key afresh, so it now finds the user's
        // copy, which had not existed the first time.
        CHECK_STATUS(key.OpenForReading(), THiveStatus::Ok);
        CHECK(key.Root() == THiveRoot::CurrentUser);
        CHECK_TEXT(readString(key, L"Name1"), L"user");
        CHECK_STATUS(key.WriteString(L"Name1", L"changed"), THiveStatus::Failed);
        CHECK_TEXT(readString(key, L"Name1"), L"user");
        setup.Open(THiveRoot::LocalMachine, path, false, false);
        CHECK_TEXT(readString(setup, L"Name1"), L"machine");
    }

    testName = "location: a save that can go nowhere";
    {
        const std::wstring parent = L"\\SOFTWARE\\PellitonNoSave";
        const std::wstring path = parent + L"\\2";
        setup.Open(THiveRoot::LocalMachine, path, true, true);
        setup.WriteString(L"Name1", L"Anna");
        setup.Close();
        makeReadOnly(THiveRoot::LocalMachine, path);
        // With the machine-wide key locked and the user's parent volatile, neither the write nor
        // the copy it would fall back to can succeed.
        makeVolatile(THiveRoot::CurrentUser, parent);

        TWinStoreKey key(path);
        CHECK_STATUS(key.Open(true), THiveStatus::Ok);
        CHECK_STATUS(key.WriteString(L"Name1", L"Bo"), THiveStatus::Failed);
        CHECK_STATUS(key.WriteInteger(L"Delay", 1), THiveStatus::Failed);
        CHECK_STATUS(key.DeleteValue(L"Name1"), THiveStatus::Failed);
        // A failed move must leave the object where it was: still on the machine-wide key, still
        // reading the old value, and with no half-made copy under the user.
        CHECK(key.Root() == THiveRoot::LocalMachine);
        CHECK_TEXT(readString(key, L"Name1"), L"Anna");
        CHECK(!TWinHive::KeyExists(THiveRoot::CurrentUser, path));
    }
}

// A test's own store: with ORBILO2_STORE_KEY set every key of the store, of either root,
// lives below that key of the current user, and nothing reaches the real keys.
void testTestStoreKey() {
    const std::wstring path = L"\\SOFTWARE\\Pelliton\\Orbilo\\Redirected";
    const std::wstring testKey = L"Software\\Pelliton\\OrbiloTest\\driver";
    // Below the test key comes the name of the root and then the whole path, so the copies of both
    // roots can exist side by side although each is physically under the current user.
    const std::wstring machine = testKey + L"\\HKEY_LOCAL_MACHINE" + path;
    const std::wstring user = testKey + L"\\HKEY_CURRENT_USER" + path;
    // The variable is given a backslash at both ends, which must make no difference. TWinStoreKey
    // follows it, while TWinHive does not, so setup and KeyExists() still see the real places.
    SetEnvironmentVariableW(L"ORBILO2_STORE_KEY", (L"\\" + testKey + L"\\").c_str());
    TWinHive setup;

    testName = "test store key: a new key goes below it";
    {
        TWinStoreKey key(path);
        CHECK_STATUS(key.Open(false), THiveStatus::Missing);
        CHECK_STATUS(key.Open(true), THiveStatus::Ok);
        // The root reported is the one the store believes it uses, although the key itself lies
        // under the current user.
        CHECK(key.Root() == THiveRoot::LocalMachine);
        CHECK_STATUS(key.WriteString(L"Name1", L"Anna"), THiveStatus::Ok);
        CHECK(!TWinHive::KeyExists(THiveRoot::LocalMachine, path));
        CHECK(!TWinHive::KeyExists(THiveRoot::CurrentUser, path));
        CHECK_STATUS(setup.Open(THiveRoot::CurrentUser, machine, false, false), THiveStatus::Ok);
        CHECK_TEXT(readString(setup, L"Name1"), L"Anna");
    }

    testName = "test store key: the user's copy below it wins";
    {
        setup.Open(THiveRoot::CurrentUser, user, true, true);
        setup.WriteString(L"Name1", L"user");
        setup.Close();
        TWinStoreKey key(path);
        CHECK_STATUS(key.OpenForReading(), THiveStatus::Ok);
        CHECK(key.Root() == THiveRoot::CurrentUser);
        CHECK_TEXT(readString(key, L"Name1"), L"user");
    }

    testName = "test store key: unset, the real keys again";
    {
        // A null value removes the variable. A key object made after that looks in the real
        // places, where this path was never created.
        SetEnvironmentVariableW(L"ORBILO2_STORE_KEY", nullptr);
        TWinStoreKey key(path);
        CHECK_STATUS(key.Open(false), THiveStatus::Missing);
        // By now the key has a branch for each root, so the delete has to cope with subkeys.
        CHECK(TWinHive::DeleteKey(THiveRoot::CurrentUser, testKey));
    }
}

} // namespace

// The order matters: testOpen() needs a registry without the program's key, so a run has to begin
// with a fresh one, and testWritesAndDeletes() uses what it leaves. The redirected store comes
// last, after the tests that use the real keys.
int main() {
    testOpen();
    testRoundTrip();
    testTypes();
    testStoredText();
    testWritesAndDeletes();
    testFirstVersionKey();
    testLocation();
    testTestStoreKey();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
