// The Windows side of the test store: a key of the current user, filled from .reg text and
// read back into it through the store's own .reg reader and writer.

#include "StoreFixture.h"

#include "RegFile.h"
#include "store/win32/WinHive.h"

#include <QUuid>

#include <cstring>

#include <windows.h>

#include <vector>

namespace {

// Ends in a backslash because the constructor appends the random name directly. Each fixture's key
// is a child of this path, and the destructor deletes that child alone.
const QString TestKeys = QStringLiteral("Software\\Pelliton\\OrbiloTest\\");
constexpr char StoreKeyVariable[] = "ORBILO2_STORE_KEY";

std::wstring Wide(const QString& text) {
    return text.toStdWString();
}

// A key below HKEY_CURRENT_USER, open for everything, closed at the end of its scope.
class TKey {
public:
    // Neither call's result is kept: after a failure Handle() is null, and callers test that.
    // Creating also makes the missing parents in the path, while opening leaves a missing key
    // missing, so Export never adds a key by looking for it.
    TKey(const QString& path, bool canCreate) {
        const std::wstring name = Wide(path);
        // The 64-bit view is named outright, so a 32-bit and a 64-bit build both ask for the same
        // key.
        const REGSAM access = KEY_ALL_ACCESS | KEY_WOW64_64KEY;
        if (canCreate)
            RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            access, nullptr, &key_, nullptr);
        else
            RegOpenKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, access, &key_);
    }
    ~TKey() {
        if (key_)
            RegCloseKey(key_);
    }
    // A copy would hold the same handle, and the two destructors would close it twice.
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;

    HKEY Handle() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Only warns, so a test goes on after a failed write and shows the damage in its own comparisons.
void Check(LSTATUS rc, const char* what, const QString& name) {
    if (rc != ERROR_SUCCESS)
        qWarning("StoreFixture: %s %s failed (%ld)", what, qPrintable(name), long(rc));
}

// The bytes of "hex:01,02" or "hex(7):41,00,\<line break>  00,00" with its registry type, as
// the store file keeps a value of a type it does not read.
bool ParseOther(const QString& written, DWORD& type, QByteArray& data) {
    QString text = written;
    // Joins the continued lines first: with backslashes, line breaks and blanks gone, what is left
    // is the kind, a colon and bytes parted by commas.
    text.remove(u'\\').remove(u'\n').remove(u'\r').remove(u' ').remove(u'\t');
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return false;
    const QString kind = text.left(colon).toLower();
    bool ok = true;
    // The number in brackets is hexadecimal. For "hex(7)" the size is 6, so mid(4, 1) takes "7".
    if (kind == u"hex")
        type = REG_BINARY;
    else if (kind.startsWith(u"hex(") && kind.endsWith(u')'))
        type = kind.mid(4, kind.size() - 5).toUInt(&ok, 16);
    else
        return false;
    data.clear();
    const QString bytes = text.mid(colon + 1);
    // Nothing after the colon is a valid value of no bytes, unless the type's number failed to
    // parse. It has to be handled before the split, which would give one empty piece and fail.
    if (!ok || bytes.isEmpty())
        return ok;
    for (const QString& byte : bytes.split(u',')) {
        const uint value = byte.toUInt(&ok, 16);
        // A piece longer than two characters is refused, so a value above ff is not cut down to a
        // byte. An empty piece, as after a trailing comma, fails in toUInt.
        if (!ok || byte.size() > 2)
            return false;
        data.append(char(value));
    }
    return true;
}

void WriteValue(const TKey& key, const QString& name, const TRegValue& value) {
    const std::wstring valueName = Wide(name);
    // Stands when no write is tried, so text that ParseOther refuses is reported by Check below
    // instead of vanishing silently.
    LSTATUS rc = ERROR_INVALID_DATA;
    switch (value.type) {
    case TRegValue::Type::String: {
        const std::wstring text = Wide(value.text);
        // The size counts bytes and includes the closing null: "ab" is written as 3 characters, 6
        // bytes.
        rc = RegSetValueExW(key.Handle(), valueName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()),
                            DWORD((text.size() + 1) * sizeof(wchar_t)));
        break;
    }
    case TRegValue::Type::Integer: {
        // Keeps the 32 bits and drops the sign: -1 is stored as ffffffff, which ValueOf turns back
        // into -1.
        const DWORD bits = DWORD(quint32(value.number));
        rc = RegSetValueExW(key.Handle(), valueName.c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&bits), sizeof bits);
        break;
    }
    case TRegValue::Type::Other: {
        DWORD type = REG_NONE;
        QByteArray data;
        if (ParseOther(value.text, type, data))
            rc =
                RegSetValueExW(key.Handle(), valueName.c_str(), 0, type,
                               reinterpret_cast<const BYTE*>(data.constData()), DWORD(data.size()));
        break;
    }
    }
    Check(rc, "writing the value", name);
}

// A value the store file holds as text of its own: "hex:" for binary data, "hex(N):" for any
// other type, the way the registry editor exports them.
TRegValue OtherValue(DWORD type, const QByteArray& data) {
    // Type 7 with the bytes 41 00 gives "hex(7):41,00", all on one line. ParseOther reads this
    // form as well as the broken lines of a longer export.
    QString text =
        type == REG_BINARY ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(type, 0, 16);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i > 0)
            text += u',';
        // As a plain char, a byte above 7f would be negative and would not come out as two digits.
        text += QStringLiteral("%1").arg(uchar(data[i]), 2, 16, QLatin1Char('0'));
    }
    return {TRegValue::Type::Other, text, 0};
}

TRegValue ValueOf(DWORD type, const QByteArray& data) {
    // A REG_DWORD of any other size is not copied into bits but falls through to OtherValue, which
    // keeps its bytes and type.
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        DWORD bits = 0;
        std::memcpy(&bits, data.constData(), sizeof bits);
        return TRegValue::Integer(qint32(bits));
    }
    if (type == REG_SZ) {
        // The stored size need not include a closing null, so the length comes from the data and
        // the text is then cut at the first null, if there is one. An odd last byte is dropped by
        // the division.
        QString text = QString::fromWCharArray(reinterpret_cast<const wchar_t*>(data.constData()),
                                               data.size() / qsizetype(sizeof(wchar_t)));
        if (const qsizetype end = text.indexOf(QChar(u'\0')); end >= 0)
            text.truncate(end);
        return TRegValue::String(text);
    }
    return OtherValue(type, data);
}

// Adds the key at path (below HKEY_CURRENT_USER) to file as name, and every key below it: each
// key with values, or with no subkeys, as the store file would hold it; the keys that only
// lead to others are left out, as the file leaves them out.
void Export(const QString& path, const QString& name, TRegFile& file) {
    const TKey key(path, false);
    if (!key.Handle())
        return;
    DWORD subkeys = 0, values = 0, longestName = 0, longestData = 0;
    RegQueryInfoKeyW(key.Handle(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                     &longestName, &longestData, nullptr, nullptr);
    // The fixture's own key comes in with an empty name and is not added, only the keys below it.
    // A key "A" with no values and one subkey "B" is skipped too, and the file gets "A\B" alone.
    if (!name.isEmpty() && (values > 0 || subkeys == 0)) {
        TRegKey* regKey = file.AddKey(name);
        // The longest name is counted without its closing null, which RegEnumValueW also needs
        // room for.
        std::vector<wchar_t> valueName(longestName + 1);
        QByteArray data;
        for (DWORD i = 0; i < values && regKey; ++i) {
            // The call overwrites both sizes with the actual lengths, so each pass sets them to
            // the full room again. The data buffer is also stretched back after the last value
            // shrank it.
            DWORD nameSize = DWORD(valueName.size());
            DWORD type = REG_NONE;
            DWORD size = longestData;
            data.resize(qsizetype(longestData));
            if (RegEnumValueW(key.Handle(), i, valueName.data(), &nameSize, nullptr, &type,
                              reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
                continue;
            data.resize(qsizetype(size));
            regKey->SetValue(QString::fromWCharArray(valueName.data(), nameSize),
                             ValueOf(type, data));
        }
    }
    for (DWORD i = 0; i < subkeys; ++i) {
        // A registry key's name has at most 255 characters, plus the null.
        wchar_t subkey[256];
        DWORD size = 256;
        if (RegEnumKeyExW(key.Handle(), i, subkey, &size, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS) {
            const QString child = QString::fromWCharArray(subkey, size);
            // The path grows from the test key, while the name leaves that key out: a first-level
            // child has no backslash before it, and deeper ones are joined with one.
            Export(path + u'\\' + child, name.isEmpty() ? child : name + u'\\' + child, file);
        }
    }
}

} // namespace

// The outer value is read in the initialisers, before the body replaces it. Nested fixtures must
// therefore end in reverse order, or a variable is put back to a key already deleted.
StoreFixture::StoreFixture()
    : key_(TestKeys + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      outerKey_(qgetenv(StoreKeyVariable)), hadOuter_(qEnvironmentVariableIsSet(StoreKeyVariable)) {
    // The handle closes when the constructor ends, but the key is not volatile and stays until the
    // destructor deletes it.
    const TKey made(key_, true);
    Check(made.Handle() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED, "creating the key", key_);
    qputenv(StoreKeyVariable, key_.toUtf8());
}

StoreFixture::~StoreFixture() {
    TWinHive::DeleteKey(THiveRoot::CurrentUser, Wide(key_));
    if (hadOuter_)
        qputenv(StoreKeyVariable, outerKey_);
    else
        qunsetenv(StoreKeyVariable);
}

QProcessEnvironment StoreFixture::ProgramEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Set explicitly, although the environment copied above normally has it: a later fixture may
    // have pointed the process's variable at its own key.
    env.insert(QString::fromLatin1(StoreKeyVariable), key_);
    return env;
}

void StoreFixture::WriteFile(const QString& text) {
    {
        // A null subkey empties the key but keeps the key itself. The inner scope closes the
        // handle before the import opens keys below it.
        const TKey key(key_, true);
        RegDeleteTreeW(key.Handle(), nullptr);
    }
    QString error;
    // The old content is already gone here, so text that does not parse leaves an empty store and
    // not the previous one.
    const std::optional<TRegFile> file = TRegFile::FromBytes(text.toUtf8(), &error);
    if (!file) {
        qWarning("StoreFixture: the store is left empty: the text %s", qPrintable(error));
        return;
    }
    for (const QString& name : file->KeyNames()) {
        // Creating makes the parents in between, so the names may come in any order. A key that
        // cannot be made is skipped and the rest are still written.
        const TKey key(key_ + u'\\' + name, true);
        Check(key.Handle() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED, "creating the key", name);
        if (!key.Handle())
            continue;
        for (const TRegKey::Entry& entry : file->Key(name)->Entries())
            WriteValue(key, entry.name, entry.value);
    }
}

QString StoreFixture::ReadFile() const {
    TRegFile file;
    Export(key_, QString(), file);
    return file.KeyNames().isEmpty() ? QString() : QString::fromUtf8(file.ToBytes());
}
