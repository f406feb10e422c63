/*
 * Checks that registry export text is read into a TRegFile and written back without loss. Bytes go
 * in through TRegFile::FromBytes(), describe() flattens the result into strings, and a test
 * compares these with a literal list, or compares the exact error text when the bytes are damaged.
 * In the other direction, tests fill a TRegFile through AddKey() and SetValue() and compare the
 * bytes of ToBytes(), or parse those bytes again and expect an equal file. The tests share the
 * constants and helpers at the top but no changing state, so each one stands by itself.
 */
#include "RegFile.h"

#include <QStringEncoder>
#include <QTest>
#include <limits>

namespace {

const QByteArray Header = QByteArrayLiteral("Windows Registry Editor Version 5.00\n\n");
const QString Key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2");

// One line per key and per value: "[key]", "name=s:text", "name=i:42", "name=o:as written".
QStringList describe(const TRegFile& file) {
    // The lines follow the order of KeyNames() and Entries(), so comparing two descriptions also
    // compares the order of keys and values.
    QStringList lines;
    for (const QString& keyName : file.KeyNames()) {
        lines += u'[' + keyName + u']';
        // Key() is dereferenced without a check because the name has just come from the same
        // file's KeyNames().
        for (const TRegKey::Entry& entry : file.Key(keyName)->Entries()) {
            switch (entry.value.type) {
            case TRegValue::Type::String:
                lines += entry.name + QStringLiteral("=s:") + entry.value.text;
                break;
            case TRegValue::Type::Integer:
                lines += entry.name + QStringLiteral("=i:") + QString::number(entry.value.number);
                // Printed as a signed decimal, so a stored ffffffff shows up as -1.
                break;
            case TRegValue::Type::Other:
                // For this type the text is the raw right-hand side, with its quotes, backslashes
                // and line breaks still in it.
                lines += entry.name + QStringLiteral("=o:") + entry.value.text;
                break;
            }
        }
    }
    return lines;
}

// The encoder puts the bytes FF FE in front of the text, which is how the reader can tell UTF-16LE
// from UTF-8.
QByteArray utf16WithBom(const QString& text) {
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// For tests in which parsing is only a preparation. A failure is logged and gives an empty file,
// so the caller's comparison fails instead of an empty optional being dereferenced. QVERIFY cannot
// do this here, as its bare return does not fit a function that returns a value.
TRegFile parsed(const QByteArray& data) {
    QString error;
    const std::optional<TRegFile> file = TRegFile::FromBytes(data, &error);
    if (!file)
        qWarning("unexpected parse error: %s", qPrintable(error));
    return file.value_or(TRegFile());
}

} // namespace

// Lets a TRegFile travel in a QVariant, which addColumn<TRegFile>() and QFETCH in the round trip
// test depend on.
Q_DECLARE_METATYPE(TRegFile)

class TestRegFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test
    // itself: it supplies the rows for the slot of the same name without that ending, so the two
    // names must change together.
    void parse_data();
    void parse();
    void damage_data();
    void damage();
    void writesTheExportFormat();
    void otherValuesAreWrittenBackAsTheyWere();
    void ansiExportIsWrittenBackInUtf8();
    void roundTrip_data();
    void roundTrip();
    void namesCompareCaseInsensitivelyAndKeepTheirCase();
    void namesFoldBeyondAscii_data();
    void namesFoldBeyondAscii();
    void removingAValueKeepsTheOthersFindable();
    void parentKeysExist();
    void refusesNamesTheFileCannotHold();
};

// Each row pairs the bytes of a file with the lines describe() must return for it. The rows go
// from encodings and headers over empty input to the syntax of values, names and keys.
void TestRegFile::parse_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expected");

    // Shared by the first rows, which vary only the header, line ends or encoding and so must all
    // give bodyValues.
    const QByteArray body = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n"
                            "\"FirstRun\"=\"5/03/2024 14:07:09\"\n"
                            "\"SavePos\"=dword:00000001\n";
    const QStringList bodyValues = {u'[' + Key + u']',
                                    QStringLiteral("FirstRun=s:5/03/2024 14:07:09"),
                                    QStringLiteral("SavePos=i:1")};

    QTest::newRow("version 5 header") << Header + body << bodyValues;
    QTest::newRow("REGEDIT4 header") << "REGEDIT4\n\n" + body << bodyValues;
    // replace() works on a temporary copy, so Header and body keep their LF line ends for the rows
    // that follow.
    QTest::newRow("CRLF") << QByteArray(Header + body).replace("\n", "\r\n") << bodyValues;
    QTest::newRow("UTF-8 BOM") << "\xEF\xBB\xBF" + Header + body << bodyValues;
    // The line ends are changed before encoding, so that CR and LF each become a two-byte unit
    // like the other characters.
    QTest::newRow("UTF-16LE BOM, CRLF")
        << utf16WithBom(QString::fromUtf8(Header + body + "\"Location1\"=\"Zürich 東京\"\n")
                            .replace(QStringLiteral("\n"), QStringLiteral("\r\n")))
        << bodyValues + QStringList{QStringLiteral("Location1=s:Zürich 東京")};
    // With a version 5 header and no BOM the bytes are taken as UTF-8. The emoji lies beyond 16
    // bits: four bytes in the file, a surrogate pair in the QString.
    QTest::newRow("UTF-8 without BOM")
        << Header + "[K]\n\"Location1\"=\"Zürich 東京 😀\"\n"
        << QStringList{QStringLiteral("[K]"), QStringLiteral("Location1=s:Zürich 東京 😀")};

    // What the registry editor exported before Unicode: the ANSI code page, CRLF.
    const QByteArray ansiBody = "[K]\r\n\"Location1\"=\"Z\xFCrich\"\r\n";
    // The single byte FC is not valid UTF-8. After a REGEDIT4 header without a BOM the reader then
    // takes the text as ANSI, where FC is ü.
    QTest::newRow("REGEDIT4 in the ANSI code page")
        << "REGEDIT4\r\n\r\n" + ansiBody
        << QStringList{QStringLiteral("[K]"), QStringLiteral("Location1=s:Zürich")};
    // In Windows-1252, 80 is € and 9F is Ÿ, while Latin-1 has control characters there. The bytes
    // 81, 8D, 8F, 90 and 9D have no character in that code page and must come through as the code
    // points of the same number. The blank line before the header and the space after it must not
    // matter either.
    QTest::newRow("REGEDIT4 in ANSI: where it differs from Latin-1")
        << QByteArray(
               "\r\nREGEDIT4 \r\n[K]\r\n\"a\"=\"\x80 \x9F \x81\x8D\x8F\x90\x9D \xA0\xFF\"\r\n")
        << QStringList{QStringLiteral("[K]"),
                       QStringLiteral("a=s:€ Ÿ \u0081\u008D\u008F\u0090\u009D \u00A0ÿ")};
    // Valid UTF-8 wins over the code page even under REGEDIT4: C3 BC becomes ü, not the two
    // characters Ã¼.
    QTest::newRow("REGEDIT4 in UTF-8")
        << QByteArray("REGEDIT4\r\n\r\n[K]\r\n\"Location1\"=\"Z\xC3\xBCrich \xE2\x82\xAC\"\r\n")
        << QStringList{QStringLiteral("[K]"), QStringLiteral("Location1=s:Zürich €")};

    // Input with nothing but white space or a BOM is a valid file without keys. A header is
    // demanded only once there is other text, as the first damage row shows.
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("blank") << QByteArray(" \n\r\n\t") << QStringList();
    QTest::newRow("UTF-8 BOM only") << QByteArray("\xEF\xBB\xBF") << QStringList();
    QTest::newRow("UTF-16 BOM only") << QByteArray("\xFF\xFE") << QStringList();
    QTest::newRow("header only") << QByteArray("Windows Registry Editor Version 5.00")
                                 << QStringList();

    // Blank lines may come before the header, but a comment may not; damage_data() has the
    // opposite case.
    QTest::newRow("comments and blank lines")
        << "\n\n" + Header +
               "; exported by hand\n[K]\n\n; a comment\n\"a\"=\"1\"\n  \n\"b\"=\"2\"\n"
        << QStringList{QStringLiteral("[K]"), QStringLiteral("a=s:1"), QStringLiteral("b=s:2")};
    // In the file, Other reads "a\tb\" and its last backslash escapes the quote. The string is
    // therefore not closed, and the value is kept as raw text. Names are unescaped like strings:
    // "n\"q\\" becomes n"q\.
    QTest::newRow("escapes") << Header + "[K]\n"
                                         "\"Name1\"=\"Anna \\\"Annie\\\" Berg\"\n"
                                         "\"Path\"=\"C:\\\\Temp\\\\\"\n"
                                         "\"Other\"=\"a\\tb\\\"\n"
                                         "\"n\\\"q\\\\\"=\"\"\n"
                             << QStringList{QStringLiteral("[K]"),
                                            QStringLiteral("Name1=s:Anna \"Annie\" Berg"),
                                            QStringLiteral("Path=s:C:\\Temp\\"),
                                            QStringLiteral("Other=o:\"a\\tb\\\""),
                                            QStringLiteral("n\"q\\=s:")};
    // Only a quote or another backslash is escaped by a backslash here. Before t or x it stands
    // for itself, so \t stays two characters and does not become a tab.
    QTest::newRow("backslash before another character is kept")
        << Header + "[K]\n\"Tab\"=\"a\\tb\\x\"\n"
        << QStringList{QStringLiteral("[K]"), QStringLiteral("Tab=s:a\\tb\\x")};
    // The unquoted @ names the default value, whose name is the empty string; its line therefore
    // starts with "=".
    QTest::newRow("default value and spaces around =")
        << Header + "[K]\n@=\"default\"\n\"a\" = \"b\"\n  \"c\"=dword:2  \n"
        << QStringList{QStringLiteral("[K]"), QStringLiteral("=s:default"), QStringLiteral("a=s:b"),
                       QStringLiteral("c=i:2")};
    // One to eight hex digits in either case are read, and the 32 bits are taken as a signed
    // number: 80000000 becomes -2147483648, and 0000Ab becomes 10 * 16 + 11 = 171.
    QTest::newRow("dwords")
        << Header + "[K]\n\"a\"=dword:00000000\n\"b\"=dword:ffffffff\n\"c\"=dword:7FFFFFFF\n"
                    "\"d\"=dword:80000000\n\"e\"=dword:1\n\"f\"=dword:0000Ab\n"
        << QStringList{QStringLiteral("[K]"),
                       QStringLiteral("a=i:0"),
                       QStringLiteral("b=i:-1"),
                       QStringLiteral("c=i:2147483647"),
                       QStringLiteral("d=i:-2147483648"),
                       QStringLiteral("e=i:1"),
                       QStringLiteral("f=i:171")};
    // A right-hand side the reader cannot interpret is no error; it is kept word for word so that
    // it can be written back. This covers nine digits, no digits, a letter outside hex, a sign,
    // text after the closing quote, a missing quote and nothing at all.
    QTest::newRow("other values as written")
        << Header + "[K]\n\"bin\"=hex:01,02\n\"exp\"=hex(2):25,00,00,00\n"
                    "\"long\"=dword:123456789\n\"empty\"=dword:\n\"notHex\"=dword:12g4\n"
                    "\"signed\"=dword:-1\n\"after\"=\"b\" c\n\"open\"=\"unterminated\n"
                    "\"nothing\"=\n"
        << QStringList{QStringLiteral("[K]"),
                       QStringLiteral("bin=o:hex:01,02"),
                       QStringLiteral("exp=o:hex(2):25,00,00,00"),
                       QStringLiteral("long=o:dword:123456789"),
                       QStringLiteral("empty=o:dword:"),
                       QStringLiteral("notHex=o:dword:12g4"),
                       QStringLiteral("signed=o:dword:-1"),
                       QStringLiteral("after=o:\"b\" c"),
                       QStringLiteral("open=o:\"unterminated"),
                       QStringLiteral("nothing=o:")};
    // The backslashes and the indentation of a continued value stay in its text; only CRLF inside
    // it becomes LF.
    QTest::newRow("continued lines")
        << Header + "[K]\n\"bin\"=hex:01,02,\\\r\n  03,04,\\\n  05\n\"next\"=\"x\"\n"
        << QStringList{QStringLiteral("[K]"),
                       QStringLiteral("bin=o:hex:01,02,\\\n  03,04,\\\n  05"),
                       QStringLiteral("next=s:x")};
    // After a trailing backslash a blank line ends the value, so next is a value of its own and
    // not swallowed. The end of the data does the same for last. The backslash stays in the text
    // in both cases.
    QTest::newRow("a blank line ends a continued value")
        << Header + "[K]\n\"bin\"=hex:01,\\\n\n\"next\"=\"x\"\n\"last\"=hex:02,\\"
        << QStringList{QStringLiteral("[K]"), QStringLiteral("bin=o:hex:01,\\"),
                       QStringLiteral("next=s:x"), QStringLiteral("last=o:hex:02,\\")};
    // The bytes are UTF-16LE units, and one closing nul is dropped if present: 41,00,e9,00,00,00
    // gives "Aé", while 41,00 has none and gives "A". E holds two nul units, so one of them
    // remains as text.
    QTest::newRow("hex(1) strings")
        << Header + "[K]\n\"a\"=hex(1):41,00,e9,00,00,00\n"
                    "\"b\"=hex(1):61,00,0a,00,\\\n  62,00,00,00\n"
                    "\"c\"=hex(1):41,00\n\"d\"=hex(1):\n\"E\"=HEX(1):00,00,00,00\n"
        << QStringList{QStringLiteral("[K]"),      QStringLiteral("a=s:Aé"),
                       QStringLiteral("b=s:a\nb"), QStringLiteral("c=s:A"),
                       QStringLiteral("d=s:"),     QStringLiteral("E=s:") + QChar(u'\0')};
    // Three bytes do not make whole 16-bit units, zz is not hex, and an empty item is not a byte.
    // Such values keep their raw text.
    QTest::newRow("hex(1) that is no string")
        << Header + "[K]\n\"odd\"=hex(1):41,00,00\n\"bad\"=hex(1):41,zz\n\"gap\"=hex(1):41,,00,00\n"
        << QStringList{QStringLiteral("[K]"), QStringLiteral("odd=o:hex(1):41,00,00"),
                       QStringLiteral("bad=o:hex(1):41,zz"),
                       QStringLiteral("gap=o:hex(1):41,,00,00")};
    // NAME replaces the data of Name but not its spelling or place, and the second header
    // continues the first key instead of adding another.
    QTest::newRow("names compare case-insensitively, first case kept")
        << Header + "[HKEY_LOCAL_MACHINE\\A]\n\"Name\"=\"1\"\n\"NAME\"=\"2\"\n"
                    "[hkey_local_machine\\a]\n\"other\"=\"3\"\n"
        << QStringList{QStringLiteral("[HKEY_LOCAL_MACHINE\\A]"), QStringLiteral("Name=s:2"),
                       QStringLiteral("other=s:3")};
    // A key name runs to the last ] of its line, so it may contain one itself, and empty brackets
    // give a key with an empty name.
    QTest::newRow("unknown keys kept in order")
        << Header + "[HKEY_CLASSES_ROOT\\.reg]\n@=\"regfile\"\n[HKEY_CURRENT_USER\\X]\n"
                    "[Not a root\\ at ] all]\n\"v\"=\"w\"\n[]\n"
        << QStringList{QStringLiteral("[HKEY_CLASSES_ROOT\\.reg]"),
                       QStringLiteral("=s:regfile"),
                       QStringLiteral("[HKEY_CURRENT_USER\\X]"),
                       QStringLiteral("[Not a root\\ at ] all]"),
                       QStringLiteral("v=s:w"),
                       QStringLiteral("[]")};
}

void TestRegFile::parse() {
    QFETCH(QByteArray, data);
    QFETCH(QStringList, expected);

    QString error;
    const std::optional<TRegFile> file = TRegFile::FromBytes(data, &error);
    // Returns from the test on failure, so the optional is dereferenced below only when it holds a
    // file.
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(describe(*file), expected);
}

// Each row pairs bytes that must be refused with the full error text. Line numbers start at 1 and
// count blank lines and the header's own two lines.
void TestRegFile::damage_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");

    QTest::newRow("no header") << QByteArray("[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\"\n")
                               << QStringLiteral("line 1 is not a registry file header");
    QTest::newRow("another header")
        << QByteArray("\r\n\r\nWindows Registry Editor Version 4.00\r\n")
        << QStringLiteral("line 3 is not a registry file header");
    QTest::newRow("comment before the header")
        << "; settings\n" + Header << QStringLiteral("line 1 is not a registry file header");
    QTest::newRow("value before any key") << Header + "\"a\"=\"b\"\n"
                                          << QStringLiteral("line 3 holds a value before any key");
    QTest::newRow("not a key, value or comment")
        << Header + "[K]\r\n\"a\"=\"b\"\r\nhello\r\n"
        << QStringLiteral("line 5 is not a key, a value or a comment");
    QTest::newRow("unclosed [") << Header + "[K]\n[HKEY_LOCAL_MACHINE\\A\n"
                                << QStringLiteral("line 4 has a key name without its closing ']'");
    QTest::newRow("[ alone") << Header + "["
                             << QStringLiteral("line 3 has a key name without its closing ']'");
    // Only white space may follow the closing bracket, so the missing bracket is what gets
    // reported here too.
    QTest::newRow("text after ]") << Header + "[K] more\n"
                                  << QStringLiteral(
                                         "line 3 has a key name without its closing ']'");
    QTest::newRow("unterminated value name")
        << Header + "[K]\n\"abc\n"
        << QStringLiteral("line 4 has a value name without its closing quote");
    QTest::newRow("value name without =") << Header + "[K]\n\"a\" \"b\"\n"
                                          << QStringLiteral("line 4 has a value name without '='");
    QTest::newRow("@ without =") << Header + "[K]\n@\n"
                                 << QStringLiteral("line 4 has a value name without '='");
    // C3 opens a two-byte sequence, but 28 cannot continue it. The error names the line of the bad
    // byte, not the last line.
    QTest::newRow("invalid UTF-8") << Header + "[K]\n\"a\"=\"\xC3\x28\"\n\"b\"=\"c\"\n"
                                   << QStringLiteral("line 4 is not valid UTF-8 text");
    // The same byte FC is accepted under REGEDIT4; a version 5 header allows no fallback to the
    // code page.
    QTest::newRow("version 5 in the ANSI code page")
        << Header + "[K]\r\n\"Location1\"=\"Z\xFCrich\"\r\n"
        << QStringLiteral("line 4 is not valid UTF-8 text");
    // The BOM settles the encoding, so the fallback that REGEDIT4 otherwise allows does not apply.
    QTest::newRow("REGEDIT4 with a UTF-8 BOM is UTF-8")
        << QByteArray("\xEF\xBB\xBFREGEDIT4\n\n[K]\n\"Location1\"=\"Z\xFCrich\"\n")
        << QStringLiteral("line 4 is not valid UTF-8 text");
    // The data ends after two of the three bytes of €.
    QTest::newRow("UTF-8 cut short")
        << Header + "[K]\n\"a\"=\"\xE2\x82" << QStringLiteral("line 4 is not valid UTF-8 text");
    QTest::newRow("UTF-16 of odd length")
        << utf16WithBom(QString::fromLatin1(Header + "[K]\n")) + 'x'
        << QStringLiteral("line 4 is not valid UTF-16 text");
    // D800 is the first half of a pair, and the quote after it is not a second half.
    QTest::newRow("UTF-16 lone surrogate")
        << utf16WithBom(QString::fromLatin1(Header + "[K]\n\"a\"=\"") + QChar(0xD800) + u'"')
        << QStringLiteral("line 4 is not valid UTF-16 text");
}

void TestRegFile::damage() {
    QFETCH(QByteArray, data);
    QFETCH(QString, error);

    QString reason;
    QVERIFY(!TRegFile::FromBytes(data, &reason));
    QCOMPARE(reason, error);
}

// Fixes the written form byte by byte: -5 becomes fffffffb, the empty name becomes @, quotes and
// backslashes are escaped, and a blank line closes each key. A line break cannot stand in a quoted
// string, so "a\nb" is written as hex(1) with UTF-16LE units and a closing nul.
void TestRegFile::writesTheExportFormat() {
    TRegFile file;
    TRegKey* key = file.AddKey(Key);
    QVERIFY(key);
    key->SetValue(QStringLiteral("FirstRun"),
                  TRegValue::String(QStringLiteral("5/03/2024 14:07:09")));
    key->SetValue(QStringLiteral("SavePos"), TRegValue::Integer(1));
    key->SetValue(QStringLiteral("Delay"), TRegValue::Integer(-5));
    key->SetValue(QString(), TRegValue::String(QStringLiteral("default")));
    key->SetValue(QStringLiteral("Name1"),
                  TRegValue::String(QStringLiteral("Anna \"Annie\" Berg")));
    key->SetValue(QStringLiteral("Path"), TRegValue::String(QStringLiteral("C:\\Temp")));
    key->SetValue(QStringLiteral("Lines"), TRegValue::String(QStringLiteral("a\nb")));
    key->SetValue(QStringLiteral("Town"), TRegValue::String(QStringLiteral("Zürich")));
    // A key without values must still get its section.
    file.AddKey(QStringLiteral("HKEY_CURRENT_USER\\Empty"));

    QCOMPARE(file.ToBytes(), Header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n"
                                      "\"FirstRun\"=\"5/03/2024 14:07:09\"\n"
                                      "\"SavePos\"=dword:00000001\n"
                                      "\"Delay\"=dword:fffffffb\n"
                                      "@=\"default\"\n"
                                      "\"Name1\"=\"Anna \\\"Annie\\\" Berg\"\n"
                                      "\"Path\"=\"C:\\\\Temp\"\n"
                                      "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\n"
                                      "\"Town\"=\"Z\xC3\xBCrich\"\n"
                                      "\n"
                                      "[HKEY_CURRENT_USER\\Empty]\n"
                                      "\n");
    QCOMPARE(TRegFile().ToBytes(), Header);
}

// Values kept as raw text come out unchanged, malformed dword included, except that their CRLF
// line ends become LF like the rest of the file.
void TestRegFile::otherValuesAreWrittenBackAsTheyWere() {
    const QByteArray data = Header + "[K]\r\n\"bin\"=hex:01,02,\\\r\n  03\r\n"
                                     "\"exp\"=hex(2):25,00,00,00\r\n\"bad\"=dword:-1\r\n";
    QCOMPARE(parsed(data).ToBytes(), Header + "[K]\n\"bin\"=hex:01,02,\\\n  03\n"
                                              "\"exp\"=hex(2):25,00,00,00\n\"bad\"=dword:-1\n\n");
}

// Whatever was read, the writer produces a version 5 header and UTF-8: FC becomes C3 BC and 80
// becomes E2 82 AC. Reading the result again must give an equal file, or the change of encoding
// would lose text.
void TestRegFile::ansiExportIsWrittenBackInUtf8() {
    const TRegFile file = parsed("REGEDIT4\r\n\r\n[K]\r\n\"Location1\"=\"Z\xFCrich \x80\"\r\n");
    const QByteArray written = file.ToBytes();
    QCOMPARE(written, Header + "[K]\n\"Location1\"=\"Z\xC3\xBCrich \xE2\x82\xAC\"\n\n");
    QVERIFY(parsed(written) == file);
}

// The rows hold finished TRegFile objects, not bytes, so they can contain text for which the
// writer has to choose a suitable form.
void TestRegFile::roundTrip_data() {
    QTest::addColumn<TRegFile>("file");

    // Texts that are hard to write: line breaks, nuls, half a surrogate pair, and text that looks
    // like other syntax. The two with a nul pass their length, 10 and 14 units, because
    // fromUtf16() would otherwise stop at the nul. The one ending in a nul must keep it apart from
    // the terminator that hex(1) adds.
    const QStringList texts = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("quote \" and backslash \\ and \\\""),
        QStringLiteral("C:\\path\\"),
        QStringLiteral("\\"),
        QStringLiteral("line\nbreak\r\nand\rreturns\r"),
        QStringLiteral("tab\there"),
        QString::fromUtf16(u"nul\0inside", 10),
        QString::fromUtf16(u"ends with nul\0", 14),
        QStringLiteral("\x01\x1f"),
        QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" surrogate"),
        QStringLiteral("Zürich 東京 😀"),
        QStringLiteral("  spaces around  "),
        QStringLiteral("; not a comment"),
        QStringLiteral("[not a key]"),
        QStringLiteral("=\"@\"="),
        QStringLiteral("ends with backslash \\"),
    };
    // The empty name is written as a bare @, so a value really named "@" has to be quoted to stay
    // distinct from it.
    const QStringList names = {
        QString(),
        QStringLiteral("Name1"),
        QStringLiteral("with \"quotes\""),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("@"),
        QStringLiteral("; semicolon"),
        QStringLiteral("tab\tand\rreturn"),
        QStringLiteral("  spaced = "),
        QStringLiteral("[bracket]"),
    };

    TRegFile strings;
    TRegKey* key = strings.AddKey(Key);
    // The number in the name is the index in texts, so a failing comparison shows which text was
    // damaged.
    for (qsizetype i = 0; i < texts.size(); ++i)
        key->SetValue(QStringLiteral("s%1").arg(i), TRegValue::String(texts[i]));
    QTest::newRow("strings") << strings;

    TRegFile named;
    key = named.AddKey(Key);
    for (qsizetype i = 0; i < names.size(); ++i)
        key->SetValue(names[i], TRegValue::Integer(qint32(i)));
    QTest::newRow("value names") << named;

    TRegFile integers;
    key = integers.AddKey(Key);
    for (const qint32 n :
         {0, 1, -1, 255, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()})
        key->SetValue(QString::number(n), TRegValue::Integer(n));
    QTest::newRow("integers") << integers;

    TRegFile keys;
    // Each key stores its own name as a value, which would show values ending up under the wrong
    // key. A tab in a key name is allowed, unlike a line break.
    for (const QString& name :
         {QStringLiteral("HKEY_LOCAL_MACHINE\\A"), QStringLiteral("HKEY_CURRENT_USER\\A"),
          QStringLiteral(" spaced key "), QStringLiteral("with ] inside"), QString(),
          QStringLiteral("HKEY_CLASSES_ROOT\\tab\there")})
        keys.AddKey(name)->SetValue(QStringLiteral("v"), TRegValue::String(name));
    QTest::newRow("keys") << keys;

    // The line "swallowed"="x" follows a backslash and so belongs to the text of cut. The text of
    // end finishes with a backslash as well: written directly before bad, it would swallow that
    // value when read again.
    QTest::newRow("values of other types")
        << parsed(Header + "[K]\n\"bin\"=hex:01,02,\\\n  03,04,\\\n  05   \n\"cut\"=hex:01,\\\n"
                           "\"swallowed\"=\"x\"\n\"end\"=hex:02,\\\n\n\"bad\"=\"a\" b\n");
}

void TestRegFile::roundTrip() {
    QFETCH(TRegFile, file);

    QString error;
    const std::optional<TRegFile> back = TRegFile::FromBytes(file.ToBytes(), &error);
    QVERIFY2(back, qPrintable(error));
    // Compared first because differing lines make a readable failure message; the comparison of
    // the files themselves prints none.
    QCOMPARE(describe(*back), describe(file));
    QVERIFY(*back == file);
}

void TestRegFile::namesCompareCaseInsensitivelyAndKeepTheirCase() {
    TRegFile file =
        parsed(Header + "[HKEY_LOCAL_MACHINE\\Software\\Pelliton]\n\"Name1\"=\"Anna\"\n");

    TRegKey* key = file.Key(QStringLiteral("hkey_local_machine\\SOFTWARE\\pelliton"));
    QVERIFY(key);
    // Adding a key that exists under another spelling must return the existing one, hence the
    // comparison of pointers.
    QCOMPARE(file.AddKey(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\PELLITON")), key);
    QVERIFY(key->Value(QStringLiteral("NAME1")));
    QCOMPARE(key->Value(QStringLiteral("name1"))->text, QStringLiteral("Anna"));

    // Writing under another spelling changes the data and leaves the name as first written.
    key->SetValue(QStringLiteral("NAME1"), TRegValue::String(QStringLiteral("Bob")));
    QCOMPARE(describe(file),
             (QStringList{QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Pelliton]"),
                          QStringLiteral("Name1=s:Bob")}));
}

// The differing case sits at the end of a name, at its start, and throughout, in letters that
// ASCII-only folding would miss.
void TestRegFile::namesFoldBeyondAscii_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("asked");
    QTest::newRow("accented") << QStringLiteral("Café") << QStringLiteral("CAFÉ");
    QTest::newRow("accent first") << QStringLiteral("Ärger") << QStringLiteral("äRGER");
    QTest::newRow("Greek") << QStringLiteral("Ωμέγα") << QStringLiteral("ωΜΈΓΑ");
}

void TestRegFile::namesFoldBeyondAscii() {
    QFETCH(QString, written);
    QFETCH(QString, asked);
    TRegFile file;
    TRegKey* key = file.AddKey(QStringLiteral("HKEY_CURRENT_USER\\") + written);
    key->SetValue(written, TRegValue::Integer(1));

    QCOMPARE(file.Key(QStringLiteral("hkey_current_user\\") + asked), key);
    QVERIFY(key->Value(asked));
    // A longer name must not match, which shows that the whole name is compared.
    QVERIFY(!key->Value(asked + u'x'));
}

// Removing an entry from the middle moves the later ones, and lookups by name must still reach the
// right data. A changed value stays in its place, while a removed name that is set again goes to
// the end.
void TestRegFile::removingAValueKeepsTheOthersFindable() {
    TRegFile file;
    TRegKey* key = file.AddKey(Key);
    for (int i = 1; i <= 4; ++i)
        key->SetValue(QStringLiteral("Name%1").arg(i), TRegValue::Integer(i));

    QVERIFY(key->RemoveValue(QStringLiteral("name2")));
    QVERIFY(!key->RemoveValue(QStringLiteral("Name2")));
    QVERIFY(!key->Value(QStringLiteral("Name2")));
    QCOMPARE(key->Value(QStringLiteral("Name3"))->number, 3);
    QCOMPARE(key->Value(QStringLiteral("Name4"))->number, 4);

    key->SetValue(QStringLiteral("Name4"), TRegValue::Integer(40));
    key->SetValue(QStringLiteral("Name2"), TRegValue::Integer(20));
    QCOMPARE(describe(file), (QStringList{u'[' + Key + u']', QStringLiteral("Name1=i:1"),
                                          QStringLiteral("Name3=i:3"), QStringLiteral("Name4=i:40"),
                                          QStringLiteral("Name2=i:20")}));
}

// The file has a section only for the deepest key. HasKey() also answers true for the parents that
// its path implies, but Key() returns null for them, as they have no entries to give. SOFT shows
// that whole path parts are compared, not characters.
void TestRegFile::parentKeysExist() {
    const TRegFile file = parsed(Header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n");

    QVERIFY(file.HasKey(Key));
    QVERIFY(file.HasKey(QStringLiteral("hkey_local_machine\\software\\pelliton")));
    QVERIFY(file.HasKey(QStringLiteral("HKEY_LOCAL_MACHINE")));
    QVERIFY(!file.Key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE")));
    QVERIFY(!file.HasKey(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFT")));
    QVERIFY(!file.HasKey(Key + QStringLiteral("\\3")));
    QVERIFY(!file.HasKey(QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE")));
}

// A line break would split the line that holds the name, and half a surrogate pair has no UTF-8
// form. Names have no hex form to fall back on, so they are refused and nothing is added; as value
// text both are accepted, as roundTrip_data() shows.
void TestRegFile::refusesNamesTheFileCannotHold() {
    TRegFile file;
    QVERIFY(!file.AddKey(QStringLiteral("HKEY_LOCAL_MACHINE\\a\nb")));
    QVERIFY(!file.AddKey(QStringLiteral("HKEY_LOCAL_MACHINE\\") + QChar(0xDC00)));
    QVERIFY(file.KeyNames().isEmpty());

    TRegKey* key = file.AddKey(Key);
    QVERIFY(!key->SetValue(QStringLiteral("a\nb"), TRegValue::Integer(1)));
    QVERIFY(!key->SetValue(QChar(0xD800), TRegValue::Integer(1)));
    QVERIFY(key->Entries().isEmpty());
}

// Runs the tests with a QCoreApplication and without a display. The .moc file is included because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRegFile)
#include "tst_regfile.moc"
