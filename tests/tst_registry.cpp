/*
 * Runs TRegistry against real files in a temporary folder and checks both its answers and the
 * bytes left on disk. A typical test puts a store in place, opens a key, reads or writes values
 * and calls CloseKey(), which is the step that saves; a second TRegistry or readAll() then shows
 * what reached the disk. Failures are expected as ERegistryException with exact texts, while
 * trouble with loading the store shows in Problem() instead. The later tests put something
 * unusable at the store's path or take permissions away, and check that existing data is not lost.
 */
#include "Exceptions.h"
#include "Registry.h"
#include "WithinTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

namespace {

// Holds no root: TRegistry adds it from RootKey, which by default leads to the HKEY_LOCAL_MACHINE
// section in Stored.
const QString ProgramKey = QStringLiteral("\\SOFTWARE\\Pelliton\\Orbilo\\2");
// Must stay above Stored, which is built from it at start-up; globals of one file are initialised
// in the order of their definitions. Stored goes on with CRLF while a save writes LF, so the bytes
// show whether the file was rewritten.
const QByteArray Header = QByteArrayLiteral("Windows Registry Editor Version 5.00\n\n");

// The program's key holding a value of each kind, and a key of another program.
const QByteArray Stored = Header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\r\n"
                                   "\"Text\"=\"Anna \\\"Annie\\\" Berg\"\r\n"
                                   "\"Empty\"=\"\"\r\n"
                                   "\"Number\"=dword:fffffffb\r\n"
                                   "\"Two\"=dword:00000002\r\n"
                                   "\"Zero\"=dword:00000000\r\n"
                                   "\"Binary\"=hex:01,02,\\\r\n  03\r\n"
                                   "\"Bad\"=dword:xyz\r\n"
                                   "\r\n"
                                   "; another program's settings\r\n"
                                   "[HKEY_CURRENT_USER\\SOFTWARE\\Someone\\Else]\r\n"
                                   "@=\"theirs\"\r\n";

// A file that cannot be opened gives an empty array, so a comparison with real content also fails
// when the file is missing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder first, as init() leaves the store's folder uncreated. A failed check marks
// the test as failed but returns only from this helper, so the caller goes on.
void writeAll(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// The text of the ERegistryException that call throws, or "" when it throws none.
template <typename Call> QString failureOf(Call call) {
    // Other exception types are not caught here and end the test as unexpected ones.
    try {
        call();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return QString();
}

// Running as root (or with the capability to) reads files whatever their permissions.
bool permissionsApply(const QString& folder) {
    // Tries it out instead of asking for the user: a file is created, stripped of its permissions
    // and opened again. Tests that depend on a refusal skip themselves when this returns false.
    const QString probe = folder + QStringLiteral("/probe");
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The same object is opened again below, and QFile refuses to open a file that is already
    // open. Without closing it first, the result would be true for root as well.
    file.close();
    file.setPermissions(QFileDevice::Permissions());
    const bool refused = !file.open(QIODevice::ReadOnly);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.remove();
    return refused;
}

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each test and each data row, so none of them sees the files of
    // another.
    void init();
    void writesAndReadsBackEachType();
    void readFailures_data();
    void readFailures();
    void missingStringReadsEmpty();
    void withoutAnOpenKey();
    void booleanStoredAsTwoReadsTrue();
    void deleteValue();
    void keepsOtherKeysAndValuesAcrossASave();
    void openKey();
    void nothingWrittenWhenNothingChanged();
    void anUnchangedWriteStillSaves();
    void destructorNeverWrites();
    void unparseableFileIsKeptAside();
    void unreadableFileIsNotOverwritten_data();
    void unreadableFileIsNotOverwritten();
    void fileThatCannotBeKeptAsideIsNotOverwritten();
    void failedSaveThrowsAndKeepsTheOldFile();
    void saveIntoAFileInsteadOfAFolderThrows();
    void defaultStorePathFollowsXdgConfigHome();

private:
    // Not created by init(), which lets a test check that no folder appears when nothing is saved.
    QString storeFolder() const { return dir_->path() + QStringLiteral("/Pelliton"); }
    QString storePath() const { return storeFolder() + QStringLiteral("/Orbilo2.reg"); }
    // Lists the broken stores that were moved out of the way. QDir::System adds entries such as
    // FIFOs, and the sorting by name gives the order that unparseableFileIsKeptAside() relies on.
    QStringList keptAside() const {
        return QDir(storeFolder())
            .entryList({QStringLiteral("Orbilo2.reg.bad-*")}, QDir::Files | QDir::System,
                       QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestRegistry::init() {
    // Assigning the new folder destroys the old QTemporaryDir, which removes its files.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Writes with one object and reads with another, so the values have to pass through the file and
// cannot come from memory.
void TestRegistry::writesAndReadsBackEachType() {
    {
        TRegistry reg(storePath());
        QVERIFY(reg.OpenKey(ProgramKey, true));
        reg.WriteString(QStringLiteral("DFormat"), QStringLiteral("h:mm \"x\" \\ y"));
        reg.WriteString(QStringLiteral("Lines"), QStringLiteral("one\r\ntwo"));
        reg.WriteInteger(QStringLiteral("Delay"), -5);
        reg.WriteBool(QStringLiteral("SavePos"), true);
        reg.WriteBool(QStringLiteral("Hidden"), false);
        reg.CloseKey();
    }
    // Booleans are stored as the dwords 1 and 0, in the order in which they were written.
    QVERIFY(readAll(storePath()).contains("\"SavePos\"=dword:00000001\n\"Hidden\"=dword:00000000"));

    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, false));
    // Asked in lower case to show that names also match regardless of case after loading.
    QCOMPARE(reg.ReadString(QStringLiteral("dformat")), QStringLiteral("h:mm \"x\" \\ y"));
    QCOMPARE(reg.ReadString(QStringLiteral("Lines")), QStringLiteral("one\r\ntwo"));
    QCOMPARE(reg.ReadInteger(QStringLiteral("Delay")), -5);
    QCOMPARE(reg.ReadBool(QStringLiteral("SavePos")), true);
    QCOMPARE(reg.ReadBool(QStringLiteral("Hidden")), false);
    QCOMPARE(reg.Problem(), QString());
}

// Missing names and wrong types have different texts; the %1 in them is replaced by the value's
// name in the test. A missing string has no row here, since it reads as empty instead of failing.
void TestRegistry::readFailures_data() {
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failure");

    const QString missing = QStringLiteral("Failed to get data for '%1'");
    const QString wrongType = QStringLiteral("Invalid data type for '%1'");
    QTest::newRow("integer, missing") << "integer"
                                      << "Nope" << missing;
    QTest::newRow("bool, missing") << "bool"
                                   << "Nope" << missing;
    QTest::newRow("integer of a string") << "integer"
                                         << "Text" << wrongType;
    QTest::newRow("bool of a string") << "bool"
                                      << "Empty" << wrongType;
    QTest::newRow("string of an integer") << "string"
                                          << "Number" << wrongType;
    QTest::newRow("string of another type") << "string"
                                            << "Binary" << wrongType;
    QTest::newRow("integer of another type") << "integer"
                                             << "Binary" << wrongType;
    // The text xyz is not a number, so the value was loaded as raw text and counts as a wrong
    // type, not as a missing value.
    QTest::newRow("integer of a malformed dword") << "integer"
                                                  << "Bad" << wrongType;
    QTest::newRow("bool of a malformed dword") << "bool"
                                               << "Bad" << wrongType;
}

void TestRegistry::readFailures() {
    QFETCH(QString, read);
    QFETCH(QString, name);
    QFETCH(QString, failure);

    writeAll(storePath(), Stored);
    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, true));
    // Results are dropped, as only the exception matters. A row whose first column is neither
    // string nor integer is read as a boolean.
    const QString thrown = failureOf([&] {
        if (read == u"string")
            reg.ReadString(name);
        else if (read == u"integer")
            reg.ReadInteger(name);
        else
            reg.ReadBool(name);
    });
    QCOMPARE(thrown, failure.arg(name));
}

// A missing string and a stored empty one read the same, so callers that need the difference have
// to ask ValueExists(). Number shows that the bits fffffffb are read as the signed value -5.
void TestRegistry::missingStringReadsEmpty() {
    writeAll(storePath(), Stored);
    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, true));
    QCOMPARE(reg.ReadString(QStringLiteral("Nope")), QString());
    QCOMPARE(reg.ReadString(QStringLiteral("Empty")), QString());
    QCOMPARE(reg.ReadString(QStringLiteral("TEXT")), QStringLiteral("Anna \"Annie\" Berg"));
    QCOMPARE(reg.ReadInteger(QStringLiteral("Number")), -5);
}

void TestRegistry::withoutAnOpenKey() {
    writeAll(storePath(), Stored);
    TRegistry reg(storePath());
    // Each name exists in Stored with the matching type, so a failure can only come from the lack
    // of an open key. Even ReadString() throws here, although with an open key it returns an empty
    // string for a missing value. ValueExists() and DeleteValue() answer false instead of
    // throwing.
    const auto checkAllFail = [&reg] {
        QCOMPARE(failureOf([&] { reg.ReadString(QStringLiteral("Text")); }),
                 QStringLiteral("Failed to get data for 'Text'"));
        QCOMPARE(failureOf([&] { reg.ReadInteger(QStringLiteral("Number")); }),
                 QStringLiteral("Failed to get data for 'Number'"));
        QCOMPARE(failureOf([&] { reg.ReadBool(QStringLiteral("Two")); }),
                 QStringLiteral("Failed to get data for 'Two'"));
        QCOMPARE(failureOf([&] { reg.WriteString(QStringLiteral("Text"), QString()); }),
                 QStringLiteral("Failed to set data for 'Text'"));
        QCOMPARE(failureOf([&] { reg.WriteInteger(QStringLiteral("Number"), 1); }),
                 QStringLiteral("Failed to set data for 'Number'"));
        QCOMPARE(failureOf([&] { reg.WriteBool(QStringLiteral("Two"), true); }),
                 QStringLiteral("Failed to set data for 'Two'"));
        QVERIFY(!reg.ValueExists(QStringLiteral("Text")));
        QVERIFY(!reg.DeleteValue(QStringLiteral("Text")));
    };

    // The same checks run in three states: before the first OpenKey(), after an OpenKey() that
    // failed, and after CloseKey().
    checkAllFail();
    QVERIFY(!reg.OpenKey(QStringLiteral("\\SOFTWARE\\Missing"), false));
    checkAllFail();
    QVERIFY(reg.OpenKey(ProgramKey, false));
    reg.CloseKey();
    checkAllFail();
    QCOMPARE(readAll(storePath()), Stored);
}

// Each number except 0 reads as true, here 2 and -5. Writing the boolean back stores 1, so the
// original number is lost by such a read and write.
void TestRegistry::booleanStoredAsTwoReadsTrue() {
    writeAll(storePath(), Stored);
    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, true));
    QCOMPARE(reg.ReadBool(QStringLiteral("Two")), true);
    QCOMPARE(reg.ReadBool(QStringLiteral("Number")), true);
    QCOMPARE(reg.ReadBool(QStringLiteral("Zero")), false);

    reg.WriteBool(QStringLiteral("Two"), reg.ReadBool(QStringLiteral("Two")));
    QCOMPARE(reg.ReadInteger(QStringLiteral("Two")), 1);
}

void TestRegistry::deleteValue() {
    writeAll(storePath(), Stored);
    {
        TRegistry reg(storePath());
        QVERIFY(reg.OpenKey(ProgramKey, true));
        QVERIFY(reg.ValueExists(QStringLiteral("number")));
        // Returns whether a value was removed, which is why the second call and the unknown name
        // give false.
        QVERIFY(reg.DeleteValue(QStringLiteral("number")));
        QVERIFY(!reg.ValueExists(QStringLiteral("Number")));
        QVERIFY(!reg.DeleteValue(QStringLiteral("Number")));
        QVERIFY(!reg.DeleteValue(QStringLiteral("Nope")));
        reg.CloseKey();
    }
    // A new object reads the file again and shows that the removal was saved and the neighbouring
    // values were not touched.
    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, false));
    QVERIFY(!reg.ValueExists(QStringLiteral("Number")));
    QVERIFY(reg.ValueExists(QStringLiteral("Two")));
}

// Saving writes the whole file anew, so whatever was loaded has to come out again: values of other
// types, the malformed dword and the other program's key. TWO changes Two in its place and keeps
// its spelling, New goes to the end of its key. Line ends become LF, and the comment line is not
// carried over.
void TestRegistry::keepsOtherKeysAndValuesAcrossASave() {
    writeAll(storePath(), Stored);
    {
        TRegistry reg(storePath());
        QVERIFY(reg.OpenKey(ProgramKey, true));
        reg.WriteInteger(QStringLiteral("TWO"), 3);
        reg.WriteString(QStringLiteral("New"), QStringLiteral("last"));
        reg.CloseKey();
    }
    QCOMPARE(readAll(storePath()), Header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n"
                                            "\"Text\"=\"Anna \\\"Annie\\\" Berg\"\n"
                                            "\"Empty\"=\"\"\n"
                                            "\"Number\"=dword:fffffffb\n"
                                            "\"Two\"=dword:00000003\n"
                                            "\"Zero\"=dword:00000000\n"
                                            "\"Binary\"=hex:01,02,\\\n  03\n"
                                            "\"Bad\"=dword:xyz\n"
                                            "\"New\"=\"last\"\n"
                                            "\n"
                                            "[HKEY_CURRENT_USER\\SOFTWARE\\Someone\\Else]\n"
                                            "@=\"theirs\"\n"
                                            "\n");
}

// Covers how paths are resolved: the leading backslash is optional, case does not matter, and a
// parent without a section of its own exists as well.
void TestRegistry::openKey() {
    writeAll(storePath(), Stored);
    TRegistry reg(storePath());
    QVERIFY(reg.KeyExists(ProgramKey));
    QVERIFY(reg.KeyExists(QStringLiteral("software\\pelliton\\orbilo\\2")));
    QVERIFY(reg.KeyExists(QStringLiteral("\\SOFTWARE\\Pelliton")));
    // This key is in Stored, but under HKEY_CURRENT_USER, and RootKey has not been changed yet.
    QVERIFY(!reg.KeyExists(QStringLiteral("\\SOFTWARE\\Someone\\Else")));

    QVERIFY(reg.OpenKey(QStringLiteral("SOFTWARE\\Pelliton\\Orbilo\\2"), false));
    QCOMPARE(reg.ReadInteger(QStringLiteral("Two")), 2);
    // With false as second argument a missing key is not created, as the next line confirms.
    QVERIFY(!reg.OpenKey(QStringLiteral("\\SOFTWARE\\Pelliton\\Orbilo\\3"), false));
    QVERIFY(!reg.KeyExists(QStringLiteral("\\SOFTWARE\\Pelliton\\Orbilo\\3")));

    // From here on paths are looked up under the other root, so the program's key is no longer
    // found and the other program's is.
    reg.RootKey = HKEY::CurrentUser;
    QVERIFY(!reg.KeyExists(ProgramKey));
    QVERIFY(!reg.OpenKey(ProgramKey, false));
    QVERIFY(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Someone\\Else"), false));
    // The empty name reads the default value, written as @ in the file.
    QCOMPARE(reg.ReadString(QString()), QStringLiteral("theirs"));

    // With true the key is created at once and becomes the open one. It starts empty, so Two,
    // which belongs to the key under the other root, is not visible in it.
    QVERIFY(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Pelliton\\Orbilo\\3"), true));
    QVERIFY(reg.KeyExists(QStringLiteral("\\SOFTWARE\\Pelliton\\Orbilo\\3")));
    QVERIFY(!reg.ValueExists(QStringLiteral("Two")));
}

void TestRegistry::nothingWrittenWhenNothingChanged() {
    {
        TRegistry reg(storePath());
        QVERIFY(reg.OpenKey(ProgramKey, true));
        QCOMPARE(reg.ReadString(QStringLiteral("FirstRun")), QString());
        // Removing a value that does not exist is no change, so the CloseKey() below has nothing
        // to save.
        QVERIFY(!reg.DeleteValue(QStringLiteral("FirstRun")));
        reg.CloseKey();
    }
    // Not even the folder may be created when there is nothing to save.
    QVERIFY(!QFileInfo::exists(storeFolder()));

    writeAll(storePath(), Stored);
    TRegistry reg(storePath());
    // Creating a key without writing a value does not count as a change either. The final
    // comparison is byte for byte, so a rewrite would show by its LF line ends and the lost
    // comment.
    QVERIFY(reg.OpenKey(QStringLiteral("\\SOFTWARE\\New"), true));
    reg.CloseKey();
    QVERIFY(reg.OpenKey(ProgramKey, true));
    QCOMPARE(reg.ReadInteger(QStringLiteral("Two")), 2);
    reg.CloseKey();
    QCOMPARE(readAll(storePath()), Stored);
}

void TestRegistry::anUnchangedWriteStillSaves() {
    writeAll(storePath(), Stored);
    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, true));
    // Writes the number that is already stored. The write itself counts as the change, without
    // comparing old and new, and the CRLF line ends disappear with the save.
    reg.WriteInteger(QStringLiteral("Two"), 2);
    reg.CloseKey();
    QVERIFY(!readAll(storePath()).contains('\r'));
}

// Changes reach the disk only through CloseKey(). An object destroyed before that, for example
// while an exception is passing, drops them and leaves the file as it was.
void TestRegistry::destructorNeverWrites() {
    writeAll(storePath(), Stored);
    {
        TRegistry reg(storePath());
        QVERIFY(reg.OpenKey(ProgramKey, true));
        reg.WriteInteger(QStringLiteral("Two"), 7);
        QVERIFY(reg.DeleteValue(QStringLiteral("Text")));
    }
    QCOMPARE(readAll(storePath()), Stored);
}

// A store with a syntax error is renamed, not deleted or overwritten. The path is then free, so
// the program can work with its defaults and save normally, while the broken text stays available
// under the name given in Problem().
void TestRegistry::unparseableFileIsKeptAside() {
    // The closing bracket is missing on the third line, after the two lines of Header; this is the
    // error quoted in the message below.
    const QByteArray broken = Header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2\n";
    writeAll(storePath(), broken);
    {
        TRegistry reg(storePath());
        QVERIFY(reg.OpenKey(ProgramKey, true));
        const QStringList aside = keptAside();
        QCOMPARE(aside.size(), 1);
        const QString asidePath = storeFolder() + u'/' + aside.first();
        QCOMPARE(reg.Problem(),
                 QStringLiteral("The settings file \"%1\" could not be read (line 3 has a key name "
                                "without its closing ']'). It was kept as \"%2\" and Orbilo2 "
                                "starts with its defaults.")
                     .arg(storePath(), asidePath));
        QCOMPARE(readAll(asidePath), broken);
        // Shows that the file was moved and not copied.
        QVERIFY(!QFileInfo::exists(storePath()));

        QVERIFY(!reg.ValueExists(QStringLiteral("Two")));
        reg.WriteInteger(QStringLiteral("Two"), 2);
        reg.CloseKey();
    }
    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, false));
    QCOMPARE(reg.ReadInteger(QStringLiteral("Two")), 2);
    // The freshly saved file loads without trouble, so the message does not come back on the next
    // start.
    QCOMPARE(reg.Problem(), QString());

    // A second broken file, most likely within the same second, is kept beside the first.
    writeAll(storePath(), "not a registry file");
    TRegistry again(storePath());
    QVERIFY(again.OpenKey(ProgramKey, true));
    // Sorted by name, the older file comes first. Two files made within one second therefore need
    // names that differ and still sort in the order they were made.
    const QStringList aside = keptAside();
    QCOMPARE(aside.size(), 2);
    QCOMPARE(readAll(storeFolder() + u'/' + aside.first()), broken);
    QCOMPARE(readAll(storeFolder() + u'/' + aside.last()), QByteArray("not a registry file"));
    QVERIFY(again.Problem().contains(aside.last()));
}

// Whatever stands at the store's path, the start goes on with the defaults, says so, and
// leaves it where and as it is. Nothing there may block the start (a FIFO waits for a writer
// for good) or read on without end (a device).
void TestRegistry::unreadableFileIsNotOverwritten_data() {
    // kind selects what the test puts at the path. An empty reason means that the wording in the
    // brackets is not compared, only the text around it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in its place") << QStringLiteral("folder") << QString();
    QTest::newRow("no read permission") << QStringLiteral("unreadable") << QString();
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file");
    // The kind is also the target of the link that the test creates.
    QTest::newRow("a link to a device that never ends")
        << QStringLiteral("/dev/zero") << QStringLiteral("it is not a regular file");
    QTest::newRow("larger than any store")
        << QStringLiteral("large") << QStringLiteral("it is larger than 16 MB");
}

void TestRegistry::unreadableFileIsNotOverwritten() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    // Runs on each way out of the test, including a failed check or a skip, and gives the owner
    // access to the file again. The other kinds change no permissions.
    const auto restore = qScopeGuard([this, kind] {
        if (kind == QStringLiteral("unreadable"))
            QFile::setPermissions(storePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    QVERIFY(QDir().mkpath(storeFolder()));
    const QByteArray path = QFile::encodeName(storePath());
    if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkpath(storePath()));
    } else if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (kind == QStringLiteral("/dev/zero")) {
        QVERIFY(QFile::link(kind, storePath()));
    } else if (kind == QStringLiteral("large")) {
        writeAll(storePath(), Stored);
        // 16 << 20 is 16777216 bytes, so the file is a single byte over the limit.
        QVERIFY(QFile::resize(storePath(), (16 << 20) + 1)); // sparse: costs no disk
    } else {
        // The remaining kind is "unreadable": a good store whose permissions are removed.
        writeAll(storePath(), Stored);
        if (!permissionsApply(storeFolder()))
            QSKIP("file permissions do not apply to this user");
        QVERIFY(QFile::setPermissions(storePath(), QFileDevice::Permissions()));
    }
    const QFileInfo before(storePath());

    // The lambda below holds its own share of the registry, so the object lives at least as long
    // as the lambda that uses it.
    auto reg = std::make_shared<TRegistry>(storePath());
    bool opened = false;
    QVERIFY(ReturnsWithin(
        5000, [reg, &opened] { opened = reg->OpenKey(ProgramKey, true); },
        [this] { UnblockFifoReader(storePath()); }));
    // Checked apart from the time limit, whose result does not say what OpenKey() returned.
    // Opening succeeds although the store could not be read.
    QVERIFY(opened);
    QVERIFY2(reg->Problem().startsWith(
                 QStringLiteral("The settings file \"%1\" could not be read (").arg(storePath())),
             qPrintable(reg->Problem()));
    if (!reason.isEmpty())
        QVERIFY2(reg->Problem().contains(u'(' + reason + u')'), qPrintable(reg->Problem()));
    QVERIFY(reg->Problem().endsWith(
        QStringLiteral("Orbilo2 starts with its defaults and will not save over it.")));
    // Writes are refused at once, so that a caller does not take a value as stored which could not
    // be saved. With nothing changed, the CloseKey() below has no reason to fail.
    QCOMPARE(failureOf([&] { reg->WriteInteger(QStringLiteral("Two"), 2); }),
             QStringLiteral("Failed to set data for 'Two'"));
    QCOMPARE(failureOf([&] { reg->WriteString(QStringLiteral("Text"), QString()); }),
             QStringLiteral("Failed to set data for 'Text'"));
    QCOMPARE(failureOf([&] { reg->CloseKey(); }), QString());
    // Unlike a store with a syntax error, whatever stands here is not renamed.
    QVERIFY(keptAside().isEmpty());

    const QFileInfo after(storePath());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
    // Reading has to be allowed again before the content can be compared.
    if (kind == QStringLiteral("unreadable")) {
        QVERIFY(QFile::setPermissions(storePath(), QFileDevice::ReadOwner));
        QCOMPARE(readAll(storePath()), Stored);
    }
}

// The store can be read but has a syntax error, and its folder allows no renaming. Since the
// broken text cannot be moved away, later writes must fail, or a save would replace the only copy.
void TestRegistry::fileThatCannotBeKeptAsideIsNotOverwritten() {
    const QByteArray broken = "[no header]\n";
    writeAll(storePath(), broken);
    if (!permissionsApply(storeFolder()))
        QSKIP("file permissions do not apply to this user");
    // The folder stays readable and searchable, so its files can still be reached; only creating,
    // renaming and removing entries is barred.
    QVERIFY(QFile::setPermissions(storeFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Also needed for cleaning up, because QTemporaryDir cannot delete files from a folder without
    // write permission.
    const auto restore = qScopeGuard([this] {
        QFile::setPermissions(storeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    });

    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, true));
    QVERIFY2(reg.Problem().contains(QStringLiteral("and could not be kept aside as")),
             qPrintable(reg.Problem()));
    QCOMPARE(failureOf([&] { reg.WriteBool(QStringLiteral("SavePos"), true); }),
             QStringLiteral("Failed to set data for 'SavePos'"));
    // Nothing was accepted for writing, so this neither saves nor throws.
    reg.CloseKey();
    QCOMPARE(readAll(storePath()), broken);
}

// Here the store is good, so the write is accepted in memory and the trouble shows only when
// CloseKey() saves.
void TestRegistry::failedSaveThrowsAndKeepsTheOldFile() {
    writeAll(storePath(), Stored);
    if (!permissionsApply(storeFolder()))
        QSKIP("file permissions do not apply to this user");
    // The store file itself stays writable. That the save still fails and leaves the content
    // complete shows that it does not write straight into the old file.
    QVERIFY(QFile::setPermissions(storeFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto restore = qScopeGuard([this] {
        QFile::setPermissions(storeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    });

    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, true));
    reg.WriteInteger(QStringLiteral("Two"), 3);
    const QString failure = failureOf([&] { reg.CloseKey(); });
    // Only the start of the message is compared, as the rest gives the reason for the failure.
    QVERIFY2(failure.startsWith(
                 QStringLiteral("Could not save the settings to \"%1\": ").arg(storePath())),
             qPrintable(failure));
    QCOMPARE(readAll(storePath()), Stored);
}

// A plain file stands where the folder should be, so there is no store to load and no folder can
// be made. Opening and writing work as with a missing store; the failure comes with the save,
// which must leave the file in the way unchanged.
void TestRegistry::saveIntoAFileInsteadOfAFolderThrows() {
    writeAll(storeFolder(), "a file where the folder should be");
    TRegistry reg(storePath());
    QVERIFY(reg.OpenKey(ProgramKey, true));
    reg.WriteInteger(QStringLiteral("Two"), 3);
    const QString failure = failureOf([&] { reg.CloseKey(); });
    QVERIFY2(failure.startsWith(
                 QStringLiteral("Could not save the settings to \"%1\": ").arg(storePath())),
             qPrintable(failure));
    QCOMPARE(readAll(storeFolder()), QByteArray("a file where the folder should be"));
}

void TestRegistry::defaultStorePathFollowsXdgConfigHome() {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&saved] { qputenv("XDG_CONFIG_HOME", saved); });
    // Set before the call, so that the result depends on the temporary folder and not on the
    // user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->path()));
    // The part below the configuration folder is the same as in storePath().
    QCOMPARE(TRegistry::DefaultStorePath(), dir_->path() + QStringLiteral("/Pelliton/Orbilo2.reg"));
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
