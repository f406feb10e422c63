/*
 * Checks the import of an older version's list at the first start, from parsing one difference up
 * to whole starts of the main window. A start test typically writes registry text to the store
 * file, sets an answer or a message hook, constructs the window, then compares the boxes raised,
 * the lines listed and the text saved. That order matters, because the boxes come up and are
 * answered while the window is being constructed. The pinned clock makes the listed times exact,
 * and the store file carries state from one start to the next within a test.
 */
#include "Application.h"
#include "Clock.h"
#include "Exceptions.h"
#include "FakeNotifyArea.h"
#include "FirstRun.h"
#include "FormatDateTime.h"
#include "FormatSettings.h"
#include "GuiTestBase.h"
#include "MessageDlg.h"
#include "Registry.h"
#include "StoreIO.h"
#include "Timer.h"
#include "Unit1.h"
#include "Unit10.h"
#include "Unit6.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// firstStart also looks for this header in the saved file, so it must match the store's own
// writing of it exactly.
const QString FirstVersionHeader =
    u"[HKEY_CURRENT_USER\\SOFTWARE\\VB and VBA Program Settings\\Pelliton\\Obx]\n"_s;
const QString ImportOffer = u"Welcome Orbilo 1.x user! Would you like to import your Orbilo 1.x "
                            "settings into Obx2?"_s;
// Anna is one hour ahead, Ben five and a half behind. Two tests spoil this list by replacing
// "-5.5" or "Number"="2" in it; QString::replace does nothing when the text is not found, so
// changing those values here would leave their lists valid.
const QString FirstVersionList =
    FirstVersionHeader + u"\"Number\"=\"2\"\n\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n"
                         "\"Difference1\"=\"1\"\n\"Name2\"=\"Ben\"\n\"Location2\"=\"Lima\"\n"
                         "\"Difference2\"=\"-5.5\"\n"_s;
const QString ProgramKeyHeader = u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n"_s;

} // namespace

// The first start's import of the first version's list.
class TestFirstRun : public TGuiTestBase {
    Q_OBJECT

    FakeNotifyArea::Log tray;
    // Declared after tray, so the window is destroyed before the log its notify area was made
    // from.
    std::unique_ptr<TForm1> form;

    // Stands for a fresh run of the program: shared state is reset, but the store file stays. A
    // test that starts twice must destroy the first window before calling this again.
    void StartMainWindow() {
        ResetSharedState();
        form = std::make_unique<TForm1>(FakeNotifyArea::Make(tray));
    }
    // The :: is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    QStringList Lines() const { return ::Lines(form->PeopleList()); }

    // The expected times follow from this moment, 14:07:09 on 5 March 2024: one hour ahead lists
    // as 15:07:09, five and a half behind as 08:37:09.
    TDateTime PinnedNow() const override {
        return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    }
    void CleanupTest() override { form.reset(); }

private Q_SLOTS:
    // Every difference reads the same with a full stop or a decimal comma as the locale's
    // separator; the minutes never lose one to binary rounding.
    void difference_data() {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("ahead");
        // The sign goes to ahead, and hours and minutes stay positive; -0.5 has zero hours, so
        // ahead alone tells it from 0.5. 5.1 and -9.95 guard the rounding: 5.1 is held as slightly
        // less, its fraction times 60 gives 5.99…, and cutting that off would yield 5 minutes
        // instead of 6. 2.99 gives 59.4, so 59.
        const struct {
            const char* text;
            int hours, minutes;
            bool ahead;
        } cases[] = {
            {"5.5", 5, 30, true},    {"-3.75", 3, 45, false}, {"-0.5", 0, 30, false},
            {"7", 7, 0, true},       {"-7", 7, 0, false},     {"0", 0, 0, true},
            {"2.99", 2, 59, true},   {"12.75", 12, 45, true}, {"5.1", 5, 6, true},
            {"-9.95", 9, 57, false}, {" 3.25 ", 3, 15, true},
        };
        for (QChar separator : {QChar(u'.'), QChar(u',')}) {
            for (const auto& row : cases) {
                const QString text = QString::fromLatin1(row.text);
                QTest::addRow("'%c' %s", char(separator.unicode()), row.text)
                    << separator << text << row.hours << row.minutes << row.ahead;
                // With a comma as separator the full-stop text must still be read, so the comma
                // spelling is an extra row. Whole numbers such as "7" have nothing to replace and
                // would only repeat a row.
                if (separator == u',' && text.contains(u'.'))
                    QTest::addRow("'%c' %s with comma", char(separator.unicode()), row.text)
                        << separator << QString(text).replace(u'.', u',') << row.hours
                        << row.minutes << row.ahead;
            }
        }
    }
    void difference() {
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        // The parser takes no separator argument, so the row's goes into the shared settings
        // before the call.
        FormatSettings.DecimalSeparator = separator;
        const TImportedDifference difference = ParseFirstVersionDifference(text);
        QTEST(difference.Hours, "hours");
        QTEST(difference.Minutes, "minutes");
        QTEST(difference.Ahead, "ahead");
    }

    void badDifferenceRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << u"'' is not a valid floating point value"_s;
        QTest::newRow("words") << u"five"_s << u"'five' is not a valid floating point value"_s;
        // This one is a valid floating point number, so it gets past the first check and is
        // refused for its size, with a different message.
        QTest::newRow("beyond any clock")
            << u"1e20"_s << u"'1e20' is not a valid time difference"_s;
    }
    void badDifferenceRefused() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            ParseFirstVersionDifference(text);
            // Reached only when the call returns normally; without it a bad text that was accepted
            // would pass.
            QFAIL("no error");
        } catch (const EConvertError& error) {
            QCOMPARE(error.Message(), message);
        }
    }

    void listReadFromFirstVersionKey_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<int>("count");
        QTest::newRow("two people")
            << u"\"Number\"=\"2\"\n\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n"
               "\"Difference1\"=\"1\"\n\"Name2\"=\"Ben\"\n\"Difference2\"=\"-5.5\"\n"_s
            << 2;
        QTest::newRow("none") << u"\"Number\"=\"0\"\n"_s << 0;
        // The count of -1 is a mark, not a size: it makes the test generate the 150 entries itself
        // and check the cut.
        QTest::newRow("cut to 100") << u"\"Number\"=\"150\"\n"_s << -1;
    }
    void listReadFromFirstVersionKey() {
        QFETCH(QString, values);
        QFETCH(int, count);
        QString text = FirstVersionHeader + values;
        // Entry n gets the difference n, both %1 marks being filled by the one arg. The last
        // person kept then tells which entries survived: a difference of 100 means the first 100,
        // in order.
        if (count < 0)
            for (int n = 1; n <= 150; ++n)
                text += u"\"Difference%1\"=\"%1\"\n"_s.arg(n);
        Store().WriteFile(u"Windows Registry Editor Version 5.00\n\n"_s + text);
        TRegistry reg(Store().Path());
        reg.RootKey = HKEY::CurrentUser;
        QVERIFY(reg.OpenKey(FirstVersionKey, false));
        const std::vector<TPerson> people = ReadFirstVersionList(reg);
        if (count < 0) {
            QCOMPARE(int(people.size()), MaxPeople);
            QCOMPARE(people.back().DiffH, MaxPeople);
            return;
        }
        QCOMPARE(int(people.size()), count);
        if (count == 2) {
            QCOMPARE(people[0].Name, u"Anna"_s);
            QCOMPARE(people[0].Location, u"Oslo"_s);
            QCOMPARE(people[0].DiffH, 1);
            QVERIFY(people[0].Ahead);
            QCOMPARE(people[1].Location, QString()); // a missing location is empty
            QCOMPARE(people[1].DiffH, 5);
            QCOMPARE(people[1].DiffM, 30);
            QVERIFY(!people[1].Ahead);
        }
    }

    // The first start greets, records the moment, and offers the first version's list.
    void firstStart_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expectedBoxes");
        QTest::addColumn<QStringList>("lines");
        const QString welcome = u"Welcome to Orbilo2!"_s;
        // The answer is yes, yet no offer is expected, since there is no older list to import.
        QTest::newRow("no first version")
            << QString() << int(mrYes) << QStringList{welcome} << QStringList();
        QTest::newRow("import declined")
            << FirstVersionList << int(mrNo) << QStringList{welcome, ImportOffer} << QStringList();
        QTest::newRow("import accepted")
            << FirstVersionList << int(mrYes) << QStringList{welcome, ImportOffer}
            << QStringList{u"Anna in Oslo = 5/03/2024 15:07:09"_s,
                           u"Ben in Lima = 5/03/2024 08:37:09"_s};
        // Only Ben's difference is spoilt, but Anna is not listed either: an import that fails
        // part way leaves nothing behind.
        QTest::newRow("import fails")
            << QString(FirstVersionList).replace(u"\"-5.5\""_s, u"\"soon\""_s) << int(mrYes)
            << QStringList{welcome, ImportOffer, u"'soon' is not a valid floating point value"_s}
            << QStringList();
    }
    void firstStart() {
        QFETCH(QString, content);
        QFETCH(int, answer);
        QFETCH(QStringList, lines);
        Store().WriteFile(u"Windows Registry Editor Version 5.00\n\n"_s + content);
        // Must come before the start, which raises the question during construction.
        SetConfirmAnswer(answer);
        StartMainWindow();
        QTEST(BoxTexts(), "expectedBoxes");
        QCOMPARE(Lines(), lines);
        QVERIFY(form->Timer1->Enabled()); // the local time goes on after an import's save

        const QString saved = Store().ReadFile();
        QVERIFY(saved.contains(u"\"FirstRun\"=\"5/03/2024 14:07:09\""_s));
        // The first-run moment is saved in all cases, but a list count appears only after a
        // successful import.
        QCOMPARE(saved.contains(u"\"TotalPeople\"="_s), !lines.isEmpty());
        if (!lines.isEmpty()) {
            QVERIFY(saved.contains(u"\"TotalPeople\"=dword:00000002"_s));
            // Hexadecimal 1e is 30, the half hour of Ben's -5.5.
            QVERIFY(saved.contains(u"\"DiffM2\"=dword:0000001e"_s));
            QVERIFY(saved.contains(u"\"SavePos\"=dword:00000001"_s));
            QVERIFY(saved.contains(u"\"DFormat\"=\"c\""_s));
            QVERIFY(saved.contains(FirstVersionHeader)); // read, never written away
        }

        // Whatever the answer, the next start neither greets nor asks.
        form.reset();
        // Drops the first start's boxes, so that the check below sees the second start's alone.
        ForgetBoxes();
        StartMainWindow();
        QVERIFY(BoxTexts().isEmpty());
    }

    // A request to end while the welcome is up ends that box, asks nothing more, lets the
    // list load whole, and leaves the end to the program's close path.
    void endRequestDuringWelcome() {
        // Holds both a stored list and an older one but no first-run record, so the welcome is due
        // and the offer would normally follow.
        Store().WriteFile(u"Windows Registry Editor Version 5.00\n\n"_s + ProgramKeyHeader +
                          u"\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Cleo\"\n"
                          "\"Location1\"=\"Rome\"\n\"DiffH1\"=dword:00000000\n"
                          "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n\n"_s +
                          FirstVersionList);
        QStringList boxes;
        SetMessageDlgHook([&boxes](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            boxes << text;
            // Goes through Form1 because form is still empty here: make_unique has not returned
            // while the constructor shows its boxes.
            Form1->RequestEnd();
            return int(mrOk);
        });
        StartMainWindow();
        QCOMPARE(boxes, QStringList{u"Welcome to Orbilo2!"_s});
        QVERIFY(form->EndRequested());
        QCOMPARE(Lines(), QStringList{u"Cleo in Rome = 5/03/2024 14:07:09"_s});
        form->CloseAndEnd();
        // Cleo must still be in the file after closing; a list left unloaded by the early end
        // could have been saved over her.
        QVERIFY(Store().ReadFile().contains(u"\"Name1\"=\"Cleo\""_s));
    }

    // The import saves before the window is first shown: the stored place (or the default
    // one) is kept, not the window's design place.
    void importKeepsStoredPlace_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("width");
        // In decimal the stored place is left 300, top 100, width 400 and height 200.
        QTest::newRow("stored place")
            << u"\"Left\"=dword:0000012c\n\"Top\"=dword:00000064\n\"Width\"=dword:00000190\n"
               "\"Height\"=dword:000000c8\n"_s
            << u"0000012c"_s << u"00000190"_s;
        // The defaults expected are left 200 and width 288.
        QTest::newRow("none stored") << QString() << u"000000c8"_s << u"00000120"_s;
    }
    void importKeepsStoredPlace() {
        QFETCH(QString, stored);
        QFETCH(QString, left);
        QFETCH(QString, width);
        Store().WriteFile(u"Windows Registry Editor Version 5.00\n\n"_s + ProgramKeyHeader +
                          stored + u"\n"_s + FirstVersionList);
        // No answer is set, so this relies on the test base accepting the offer by default.
        StartMainWindow();
        const QString saved = Store().ReadFile();
        QVERIFY2(saved.contains(u"\"Left\"=dword:"_s + left), qPrintable(saved));
        QVERIFY2(saved.contains(u"\"Width\"=dword:"_s + width), qPrintable(saved));
    }

    // A failed import keeps the stored list and settings: the normal load still runs.
    void failedImportKeepsStoredList() {
        // The count itself is unreadable, so the import fails before there is a number of people
        // to read.
        Store().WriteFile(
            u"Windows Registry Editor Version 5.00\n\n"_s + ProgramKeyHeader +
            u"\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Cleo\"\n"
            "\"Location1\"=\"Rome\"\n\"DiffH1\"=dword:00000000\n"
            "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n\n"_s +
            QString(FirstVersionList).replace(u"\"Number\"=\"2\""_s, u"\"Number\"=\"two\""_s));
        StartMainWindow();
        QCOMPARE(BoxTexts().last(), u"'two' is not a valid integer value"_s);
        QCOMPARE(Lines(), QStringList{u"Cleo in Rome = 5/03/2024 14:07:09"_s});
    }

    // A store that cannot be written: the record's failure is shown and the start goes on.
    void unwritableRecordReported() {
        SKIP_ON_WINDOWS("a store file whose folder cannot be made");
        // With a plain file at the folder's path the folder cannot be created, and so neither can
        // the store file in it.
        QFile blocker(QFileInfo(Store().Path()).path()); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        StartMainWindow();
        // The welcome and the error; no offer, as there is no older list.
        QCOMPARE(BoxTexts().size(), 2);
        QVERIFY(BoxTexts()[1].startsWith(u"Could not save the settings to"_s));
        QVERIFY(form->isVisible());
        QCOMPARE(DFormat, u"c"_s);
    }

    // After the extras' reset the next start greets and offers the import again.
    void resetBringsTheWelcomeBack() {
        Store().WriteFile(u"Windows Registry Editor Version 5.00\n\n"_s + FirstVersionList);
        StartMainWindow();
        TForm10 extras;
        extras.Button2Click();
        // Closing properly before the second start also shows that the close does not write the
        // first-run record back.
        QVERIFY(form->CloseAndEnd());
        form.reset();
        ForgetBoxes();
        StartMainWindow();
        QCOMPARE(BoxTexts(), (QStringList{u"Welcome to Orbilo2!"_s, ImportOffer}));
        QCOMPARE(Lines().size(), 2);
    }

    void importSetsItsSettings() {
        Tray = true;
        // Called directly, with no window, to show which globals the import itself sets.
        ApplyFirstVersionImport({{u"Anna"_s, 1, 0, u"Oslo"_s, true}});
        QCOMPARE(PeopleCount, 1);
        // People counts from 1, unlike the vector passed in.
        QCOMPARE(People[1].Name, u"Anna"_s);
        QVERIFY(SavePos);
        QCOMPARE(Delay, 1);
        QCOMPARE(DelayM, 2);
        QCOMPARE(DFormat, u"c"_s);
        QVERIFY(Tray); // the rest keep what they hold
    }
};

ORBILO_GUI_TEST_MAIN(TestFirstRun)

#include "tst_firstrun.moc"
