/*
 * Runs start-up loads and saves against a store file in a temporary folder and checks both what
 * reaches memory and what returns to the file. Settings and people live in shared globals such as
 * SavePos, Delay, PeopleCount and People, so a test fills a store, loads it into the globals or
 * sets them directly, and then compares globals or file text. Where a test saves and loads back,
 * ResetSharedState runs in between, so the values must come from the file. A load takes SavePos
 * before the bounds and the count before the people, because the later step depends on the earlier
 * one.
 */
#include "Clock.h"
#include "Registry.h"
#include "StoreFixture.h"
#include "StoreIO.h"
#include "Unit6.h"
#include "ZoneTestHelpers.h"

#include <QDateTime>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

// The data tables hold optionals as columns, and QTest stores column values by their meta type. An
// empty optional means "nothing reported" or "nothing chosen", which an empty string could not
// express on its own.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

// The start-up load groups and the save, on a store file in a temporary folder.
class TestStore : public QObject {
    Q_OBJECT

    struct Loaded {
        // Stays as constructed when SavePos is off, because LoadBounds is then not called.
        TWindowBounds bounds;
        // The text LoadPeopleCount returned, empty when there was nothing to report. Besides a
        // damaged count it can tell of people stored beyond the slots, even when the count itself
        // is sound.
        std::optional<QString> countDamage;
    };

    // The load as the start-up runs it: SavePos, the bounds when kept, the settings, the count.
    static Loaded Load(const QString& path) {
        // Opens with true because the store may hold no key yet, as in noKeyGivesDefaults. The
        // tests that open with false do so after a save has written the key.
        TRegistry reg(path);
        reg.OpenKey(ProgramKey, true);
        Loaded loaded;
        LoadSavePos(reg);
        if (SavePos)
            loaded.bounds = LoadBounds(reg);
        // Runs whether or not the bounds were read. People are only counted by this helper, not
        // loaded; tests that need their values call LoadPerson or LoadAll.
        LoadSettings(reg);
        loaded.countDamage = LoadPeopleCount(reg);
        return loaded;
    }

    // The team values the store holds, as lines, against the lines expected.
    static void CompareTeamLines(const StoreFixture& store, const QString& saved) {
        // The prefix includes the opening quote, so just names that begin with Team match. TeamFor
        // lines would match too, which is why the callers use stores with a TotalPeople of 0.
        QStringList team;
        for (const QString& line : store.ReadFile().split(u'\n'))
            if (line.startsWith(u"\"Team"_s))
                team << line;
        // Skipping empty parts drops the piece after the last line break, so an empty text becomes
        // an empty list and means that no team line may be present.
        QStringList expected = saved.split(u'\n', Qt::SkipEmptyParts);
#ifdef Q_OS_WIN
        // The registry lists a key's values in an order of its own.
        team.sort();
        expected.sort();
#endif
        // A failing QCOMPARE returns from this helper only, not from the test that called it. The
        // callers therefore make this call their last step.
        QCOMPARE(team, expected);
    }

    // Saves the globals as they stand, through a TRegistry of its own. Without bounds the stored
    // window position is left alone, see boundsLeftAloneWithoutSavePos. The key is closed before
    // the caller reads the file back.
    static void Save(const QString& path, std::optional<TWindowBounds> bounds = {}) {
        TRegistry reg(path);
        reg.OpenKey(ProgramKey, true);
        SaveState(reg, bounds);
        reg.CloseKey();
    }

    // Loads the whole store as the start-up does, people included.
    static void LoadAll(const QString& path) {
        // The count must come before the loop, which runs to PeopleCount. The bounds are not read,
        // nor Hidden, which belongs to their group; a test that needs those calls Load as well.
        // Reports from the loads are dropped here.
        TRegistry reg(path);
        reg.OpenKey(ProgramKey, true);
        LoadSavePos(reg);
        LoadSettings(reg);
        LoadPeopleCount(reg);
        for (int n = 1; n <= PeopleCount; ++n)
            LoadPerson(reg, n);
    }

    // Fills slots 1 to count with values that follow from the number: person 2 is P2, 2 hours, 20
    // minutes, L2 and not ahead. Slots above count keep what they held, so a shorter list after a
    // longer one still has old people in memory, and the save has to go by PeopleCount.
    static void AddPeople(int count) {
        PeopleCount = count;
        for (int n = 1; n <= count; ++n)
            People[n] = {u"P%1"_s.arg(n), n, n * 10, u"L%1"_s.arg(n), n % 2 == 1};
    }

private Q_SLOTS:
    // A running program never holds an empty format: the load gives the default for it.
    void init() {
        // QTest calls init before each data row as well as before each plain test, so no row
        // starts with the globals another row left.
        ResetSharedState();
        DFormat = Stored::DFormat.Default;
    }

    void noKeyGivesDefaults() {
        StoreFixture store;
        const Loaded loaded = Load(store.Path());
        // SavePos is on by default, so Load goes on to LoadBounds. The four numbers below are
        // therefore the fallback of LoadBounds, not just the values of an untouched TWindowBounds.
        QVERIFY(SavePos);
        QCOMPARE(loaded.bounds.Left, 200);
        QCOMPARE(loaded.bounds.Top, 104);
        QCOMPARE(loaded.bounds.Width, 288);
        QCOMPARE(loaded.bounds.Height, 203);
        QVERIFY(!Hidden);
        QVERIFY(!OnTop);
        QVERIFY(!Tray);
        QVERIFY(PeopleMenu);
        QCOMPARE(Delay, 1);
        QCOMPARE(DelayM, 2);
        QCOMPARE(DFormat, u"c"_s);
        QCOMPARE(PeopleCount, 0);
    }

    // A group takes its defaults as a whole when any of its reads fails.
    void groupsFallBackWhole_data() {
        // The columns show three groups: left and hidden for the bounds, tray and the delays for
        // the settings, and the format. A row damages one value, and the columns tell which groups
        // fell back to 200 and false, to false, 1 and 2, or to "c".
        QTest::addColumn<QString>("values");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("delayM");
        QTest::addColumn<QString>("format");
        // Stored numbers are hexadecimal, so Left is 16 here. Wherever a default can show in a
        // column, the stored value differs from it, so a fallback cannot pass for a successful
        // read.
        const QString all = u"\"SavePos\"=dword:00000001\n\"Left\"=dword:00000010\n"
                            "\"Top\"=dword:00000020\n\"Width\"=dword:00000200\n"
                            "\"Height\"=dword:00000100\n\"Hidden\"=dword:00000001\n"
                            "\"OnTop\"=dword:00000000\n\"Tray\"=dword:00000001\n"
                            "\"PeopleMenu\"=dword:00000000\n\"Delay\"=dword:00000003\n"
                            "\"DelayM\"=dword:00000004\n\"DFormat\"=\"h:mm\"\n"_s;
        QTest::newRow("all stored") << all << 16 << true << true << 3 << 4 << u"h:mm"_s;
        // Hidden is read with the bounds: without it Left falls back to 200 although it is stored,
        // while Tray and the delays keep their stored values.
        QTest::newRow("only Hidden missing")
            << QString(all).remove(u"\"Hidden\"=dword:00000001\n"_s) << 200 << false << true << 3
            << 4 << u"h:mm"_s;
        // A string where a number belongs counts as a failed read, even when its text looks like a
        // number. Hidden is stored as 1 but falls back to false with the rest of its group.
        QTest::newRow("Top of the wrong type")
            << QString(all).replace(u"\"Top\"=dword:00000020"_s, u"\"Top\"=\"20\""_s) << 200
            << false << true << 3 << 4 << u"h:mm"_s;
        // The format on its own costs nothing else: Tray stays on and the delays stay 3 and 4.
        QTest::newRow("only DFormat missing") << QString(all).remove(u"\"DFormat\"=\"h:mm\"\n"_s)
                                              << 16 << true << true << 3 << 4 << u"c"_s;
        QTest::newRow("DFormat empty")
            << QString(all).replace(u"\"DFormat\"=\"h:mm\""_s, u"\"DFormat\"=\"\""_s) << 16 << true
            << true << 3 << 4 << u"c"_s;
        // The dependence runs one way. A failed setting takes the format down with it, so "h:mm"
        // is stored and readable here and "c" is still expected.
        QTest::newRow("DelayM missing") << QString(all).remove(u"\"DelayM\"=dword:00000004\n"_s)
                                        << 16 << true << false << 1 << 2 << u"c"_s;
        // fffffffb is -5 as a signed 32-bit number. Delay is taken by its size and becomes 5,
        // while DelayM keeps its sign and stays -5.
        QTest::newRow("negative delays")
            << QString(all)
                   .replace(u"\"Delay\"=dword:00000003"_s, u"\"Delay\"=dword:fffffffb"_s)
                   .replace(u"\"DelayM\"=dword:00000004"_s, u"\"DelayM\"=dword:fffffffb"_s)
            << 16 << true << true << 5 << -5 << u"h:mm"_s;
        // 80000000 is -2147483648, whose positive counterpart does not fit in an int. The load
        // gives the largest int, 2147483647, instead of overflowing.
        QTest::newRow("lowest Delay")
            << QString(all).replace(u"\"Delay\"=dword:00000003"_s, u"\"Delay\"=dword:80000000"_s)
            << 16 << true << true << std::numeric_limits<int>::max() << 4 << u"h:mm"_s;
    }
    void groupsFallBackWhole() {
        QFETCH(QString, values);
        StoreFixture store;
        store.WriteProgramKey(values);
        const Loaded loaded = Load(store.Path());
        // QTEST compares with the named column of the current row, so that column needs no QFETCH.
        QTEST(loaded.bounds.Left, "left");
        QTEST(Hidden, "hidden");
        QTEST(Tray, "tray");
        QTEST(Delay, "delay");
        QTEST(DelayM, "delayM");
        QTEST(DFormat, "format");
    }

    // Hidden is stored as 1 but stays false: with SavePos off, Load skips LoadBounds, the step
    // that reads it. A window whose position is not kept thus does not start hidden.
    void hiddenNotReadWithoutSavePos() {
        StoreFixture store;
        store.WriteProgramKey(u"\"SavePos\"=dword:00000000\n\"Hidden\"=dword:00000001\n"_s);
        Load(store.Path());
        QVERIFY(!SavePos);
        QVERIFY(!Hidden);
    }

    // A sane count is taken as stored. A damaged one must not cost the stored people: they
    // are counted from slot 1 as far as their names go, and the damage is reported.
    void peopleCount_data() {
        // The names column lists the slots that have a Name value. They matter only when the count
        // cannot be used: a sound count wins over them, even a count of 0 with four names stored.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("names");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::optional<QString>>("damage");
        const QList<int> four{1, 2, 3, 4};
        // Builds the plural sentence, where a found count of 0 also belongs. The singular differs
        // in more than the number, so the row with one person spells it out.
        const auto damaged = [](const QString& why, int found) {
            return std::optional(
                u"TotalPeople was damaged (%1); %2 people were found and loaded."_s.arg(why).arg(
                    found));
        };
        QTest::newRow("in range") << u"dword:00000003"_s << four << 3 << std::optional<QString>();
        QTest::newRow("zero") << u"dword:00000000"_s << four << 0 << std::optional<QString>();
        // 64 is 100 in decimal, the highest count accepted. It is taken as stored and not lowered
        // to the four names present.
        QTest::newRow("100, fewer stored")
            << u"dword:00000064"_s << four << 100 << std::optional<QString>();
        // 96 is 150 in decimal, above the limit, so the names are counted instead and the report
        // quotes the number that was stored.
        QTest::newRow("above 100") << u"dword:00000096"_s << four << 4 << damaged(u"150"_s, 4);
        QTest::newRow("all bits") << u"dword:ffffffff"_s << four << 4 << damaged(u"-1"_s, 4);
        QTest::newRow("text") << u"\"3\""_s << four << 4 << damaged(u"not a number"_s, 4);
        QTest::newRow("missing") << QString() << QList<int>{1, 2} << 2 << damaged(u"missing"_s, 2);
        // Neither a count nor a name is what a new store looks like, so nothing is reported. In
        // the next row a count is present but reads as -3, and that is reported although nobody is
        // found.
        QTest::newRow("missing, nobody stored")
            << QString() << QList<int>() << 0 << std::optional<QString>();
        QTest::newRow("damaged, nobody stored")
            << u"dword:fffffffd"_s << QList<int>() << 0 << damaged(u"-3"_s, 0);
        // Counting starts at slot 1 and ends at the first missing name, so slots 1, 2 and 4 give 2
        // and the person in slot 4 is not included.
        QTest::newRow("counted up to a gap")
            << u"dword:ffffffff"_s << QList<int>{1, 2, 4} << 2 << damaged(u"-1"_s, 2);
        QTest::newRow("one found")
            << u"\"x\""_s << QList<int>{1} << 1
            << std::optional(u"TotalPeople was damaged (not a number); 1 person was found and "
                             "loaded."_s);
    }
    void peopleCount() {
        QFETCH(QString, stored);
        QFETCH(QList<int>, names);
        StoreFixture store;
        // An empty stored column leaves the TotalPeople line out altogether, which is different
        // from storing an empty value.
        QString values = stored.isEmpty() ? QString() : u"\"TotalPeople\"="_s + stored + u'\n';
        for (int n : names)
            values += u"\"Name%1\"=\"P%1\"\n"_s.arg(n);
        store.WriteProgramKey(values);
        const Loaded loaded = Load(store.Path());
        QTEST(PeopleCount, "count");
        QTEST(loaded.countDamage, "damage");
    }

    // The save after a damaged count writes the count it found and loses nobody.
    void damagedCountKeepsEveryone() {
        StoreFixture store;
        AddPeople(4);
        Save(store.Path());
        // ffffffff reads as -1, so the count cannot be used. The people's own values are
        // untouched.
        store.WriteFile(store.ReadFile().replace(u"\"TotalPeople\"=dword:00000004"_s,
                                                 u"\"TotalPeople\"=dword:ffffffff"_s));
        // Clears PeopleCount and the names in memory. The 4 written at the end can then only come
        // from counting the names in the file.
        ResetSharedState();
        TRegistry reg(store.Path());
        reg.OpenKey(ProgramKey, true);
        // A report is expected here, and PeopleCount must still be set to 4. The loop after it
        // loads these people, since the save writes them from memory.
        QVERIFY(LoadPeopleCount(reg));
        for (int n = 1; n <= PeopleCount; ++n)
            QVERIFY(!LoadPerson(reg, n));
        reg.CloseKey();
        Save(store.Path());
        const QString saved = store.ReadFile();
        QVERIFY(saved.contains(u"\"TotalPeople\"=dword:00000004"_s));
        for (int n = 1; n <= 4; ++n)
            QVERIFY2(saved.contains(u"\"Name%1\"=\"P%1\""_s.arg(n)), qPrintable(saved));
    }

    // Every reader of the store reads it in one order, and each reader's steps run as soon
    // as the part they need is in: the window is placed once the bounds are read, its tray
    // set once the settings are, each person's line added once that person is. A listing
    // reads no placement; a change reads no settings and stops at the first damage.
    void loadInOrder_data() {
        // Plan selects one of three readers: a window reads everything, a listing leaves out the
        // placement, and a change reads only the count and the people. Steps are texts recorded by
        // the callbacks, so they show both the order and what had been loaded at that moment.
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QStringList>("steps"); // what each step found when it ran
        QTest::addColumn<std::optional<QString>>("count");
        QTest::addColumn<QStringList>("failures");
        QTest::addColumn<int>("delay"); // the settings read, or not
        const QString settings = u"\"SavePos\"=dword:00000001\n\"Left\"=dword:00000010\n"
                                 "\"Top\"=dword:00000020\n\"Width\"=dword:00000200\n"
                                 "\"Height\"=dword:00000100\n\"Hidden\"=dword:00000000\n"
                                 "\"OnTop\"=dword:00000000\n\"Tray\"=dword:00000001\n"
                                 "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000003\n"
                                 "\"DelayM\"=dword:00000004\n\"DFormat\"=\"h:mm\"\n"_s;
        // Each person carries all five values, so a row fails only where it damages something on
        // purpose.
        QString people;
        for (int n = 1; n <= 3; ++n)
            people += u"\"Name%1\"=\"P%1\"\n\"Location%1\"=\"L%1\"\n\"DiffH%1\"=dword:00000001\n"
                      "\"DiffM%1\"=dword:00000000\n\"Ahead%1\"=dword:00000001\n"_s.arg(n);
        const QString clean = settings + u"\"TotalPeople\"=dword:00000003\n"_s + people;
        const QString damagedCount = settings + u"\"TotalPeople\"=\"3\"\n"_s + people;
        // Two people are damaged, not one, to tell the readers apart: a window or listing must
        // report both, while a change must stop after the first.
        const QString damagedPeople =
            QString(clean)
                .replace(u"\"DiffH2\"=dword:00000001"_s, u"\"DiffH2\"=\"1\""_s)
                .replace(u"\"DiffH3\"=dword:00000001"_s, u"\"DiffH3\"=\"1\""_s);
        const std::optional<QString> countText(
            u"TotalPeople was damaged (not a number); 3 people were found and loaded."_s);
        const QStringList personTexts{u"Invalid data type for 'DiffH2'"_s,
                                      u"Invalid data type for 'DiffH3'"_s};
        // The stored 10 and 20 are hexadecimal, hence 16,32. SavePos=1 shows that it was already
        // loaded when the bounds step ran.
        const QString bounds = u"bounds 16,32 SavePos=1"_s;
        // People=0 proves that the settings step ran before the count was read, although three
        // people are stored.
        const QString windowSettings = u"settings SavePos=1 Tray=1 people=0"_s;
        // SavePos=0 although the store holds 1: a listing reads no placement, so the global keeps
        // its reset value.
        const QString listingSettings = u"settings SavePos=0 Tray=1 people=0"_s;
        // The count is known but the first name is still empty, which proves that the step ran
        // before anyone was loaded.
        const QString count = u"count 3 first="_s;
        // An empty text after next= shows that the following person was not yet loaded when this
        // person's step ran. The third has no next part because nobody follows.
        const QStringList everyone{u"person 1 P1 next="_s, u"person 2 P2 next="_s,
                                   u"person 3 P3"_s};
        const std::optional<QString> none;

        QTest::newRow("window") << u"window"_s << clean
                                << QStringList{bounds, windowSettings, count} + everyone << none
                                << QStringList() << 3;
        // With SavePos off there is no bounds step at all. The settings and people follow as
        // usual.
        QTest::newRow("window, position not kept")
            << u"window"_s
            << QString(clean).replace(u"\"SavePos\"=dword:00000001"_s,
                                      u"\"SavePos\"=dword:00000000"_s)
            << QStringList{u"settings SavePos=0 Tray=1 people=0"_s, count} + everyone << none
            << QStringList() << 3;
        // A damaged count does not stop a window: the three people are found by their names,
        // loaded, and reported beside the steps.
        QTest::newRow("window, count damaged")
            << u"window"_s << damagedCount << QStringList{bounds, windowSettings, count} + everyone
            << countText << QStringList() << 3;
        QTest::newRow("window, people damaged")
            << u"window"_s << damagedPeople << QStringList{bounds, windowSettings, count} + everyone
            << none << personTexts << 3;

        QTest::newRow("listing") << u"listing"_s << clean
                                 << QStringList{listingSettings, count} + everyone << none
                                 << QStringList() << 3;
        QTest::newRow("listing, count damaged")
            << u"listing"_s << damagedCount << QStringList{listingSettings, count} + everyone
            << countText << QStringList() << 3;
        QTest::newRow("listing, people damaged")
            << u"listing"_s << damagedPeople << QStringList{listingSettings, count} + everyone
            << none << personTexts << 3;

        // A delay of 0 is the reset value. The store holds 3, so 0 shows that a change left the
        // settings unread.
        QTest::newRow("change") << u"change"_s << clean << QStringList{count} + everyone << none
                                << QStringList() << 0;
        // The count step still runs and sees 3, but no person is read afterwards, because the
        // damaged count already stops a change.
        QTest::newRow("change, count damaged")
            << u"change"_s << damagedCount << QStringList{count} << countText << QStringList() << 0;
        // The step for person 2 still runs, since the failure concerns one of that person's
        // values. Person 3 is not read, so the second failure text is missing from the report.
        QTest::newRow("change, people damaged")
            << u"change"_s << damagedPeople
            << QStringList{count, u"person 1 P1 next="_s, u"person 2 P2 next="_s} << none
            << personTexts.mid(0, 1) << 0;
    }
    void loadInOrder() {
        QFETCH(QString, plan);
        QFETCH(QString, values);
        StoreFixture store;
        store.WriteProgramKey(values);
        TLoadPlan reading;
        // Window sets both Placement and Settings, listing only Settings, and change neither;
        // change alone sets StopAtDamage.
        reading.Placement = plan == u"window"_s;
        reading.Settings = plan != u"change"_s;
        reading.StopAtDamage = plan == u"change"_s;
        QStringList steps;
        // The callbacks write down the globals as they are when called. Looking at them after the
        // load would show the final state and hide a wrong order. They hold references to steps,
        // which outlives the load.
        reading.BoundsRead = [&steps](const TWindowBounds& bounds) {
            steps << u"bounds %1,%2 SavePos=%3"_s.arg(bounds.Left).arg(bounds.Top).arg(SavePos);
        };
        reading.SettingsRead = [&steps] {
            steps << u"settings SavePos=%1 Tray=%2 people=%3"_s.arg(SavePos).arg(Tray).arg(
                PeopleCount);
        };
        reading.CountRead = [&steps] {
            steps << u"count %1 first=%2"_s.arg(PeopleCount).arg(People[1].Name);
        };
        reading.PersonRead = [&steps](int n) {
            QString step = u"person %1 %2"_s.arg(n).arg(People[n].Name);
            // The last person has no successor to look at, so the next part is added only below
            // PeopleCount.
            if (n < PeopleCount)
                step += u" next="_s + People[n + 1].Name;
            steps << step;
        };
        TRegistry reg(store.Path());
        reg.OpenKey(ProgramKey, true);
        const TLoadReport report = LoadStoreInOrder(reg, reading);
        QTEST(steps, "steps");
        QTEST(report.Count, "count");
        QTEST(QStringList(report.PersonFailures.begin(), report.PersonFailures.end()), "failures");
        // None of the rows stores working hours, so there is nothing about planning to report.
        QCOMPARE(report.Planning, std::optional<QString>());
        QTEST(Delay, "delay");
    }

    // A value that cannot be read takes its default and is reported; the other values and
    // people still load.
    void personValuesThatFail_data() {
        // Only person 2 is damaged. That person is saved with a DiffH of 2 and Ahead off, the
        // opposite of the defaults 0 and true, so a default that was used is visible.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<std::optional<QString>>("failure");
        QTest::addColumn<int>("diffH");
        QTest::addColumn<bool>("ahead");
        QTest::newRow("whole") << QString() << std::optional<QString>() << 2 << false;
        QTest::newRow("DiffH wrong type")
            << u"\"DiffH2\"=\"two\"\n"_s << std::optional(u"Invalid data type for 'DiffH2'"_s) << 0
            << false;
        // The "=-" form is only a mark for this test: the code below removes the line instead of
        // writing the mark. A missing value and a value of the wrong type give different texts.
        QTest::newRow("Ahead missing")
            << u"\"Ahead2\"=-\n"_s << std::optional(u"Failed to get data for 'Ahead2'"_s) << 2
            << true;
    }
    void personValuesThatFail() {
        QFETCH(QString, damage);
        QFETCH(std::optional<QString>, failure);
        StoreFixture store;
        AddPeople(3);
        Save(store.Path());
        QString text = store.ReadFile();
        if (!damage.isEmpty()) {
            // Takes the part before the equals sign, quotes included, such as "DiffH2" with its
            // quotes. The opening quote keeps the search from matching inside a longer name.
            const QString name = damage.section(u'=', 0, 0);
            const qsizetype at = text.indexOf(name + u'=');
            // Adding 1 takes in the line break, so the whole line is replaced or removed and no
            // blank line is left in the middle of the key.
            const qsizetype end = text.indexOf(u'\n', at) + 1;
            text.replace(at, end - at, damage.endsWith(u"=-\n"_s) ? QString() : damage);
        }
        store.WriteFile(text);
        ResetSharedState();

        TRegistry reg(store.Path());
        QVERIFY(reg.OpenKey(ProgramKey, false));
        QCOMPARE(LoadPerson(reg, 1), std::optional<QString>());
        QCOMPARE(LoadPerson(reg, 2), failure);
        QCOMPARE(LoadPerson(reg, 3), std::optional<QString>());
        // The failure stays with the one value: the name and minutes of person 2 are loaded, and
        // person 3 after it is complete.
        QCOMPARE(People[2].Name, u"P2"_s);
        QCOMPARE(People[2].DiffM, 20);
        QTEST(People[2].DiffH, "diffH");
        QTEST(People[2].Ahead, "ahead");
        QCOMPARE(People[3].Name, u"P3"_s);
        QCOMPARE(People[3].DiffH, 3);
    }

    // Saves values that are easy to spoil: quotes inside a string, a negative number and a window
    // position. They must come back unchanged after the globals are reset.
    void saveWritesEveryValue() {
        StoreFixture store;
        SavePos = true;
        Hidden = true;
        PeopleMenu = true;
        Delay = 7;
        DelayM = -2;
        DFormat = u"d/m/y \"at\" h:mm"_s;
        AddPeople(2);
        People[1].Name = u"Anna \"Annie\" Berg"_s;
        // Bounds are written because they are passed here; SavePos must be on as well, or Load
        // would not read them back.
        Save(store.Path(), TWindowBounds{10, 20, 300, 250});

        ResetSharedState();
        const Loaded loaded = Load(store.Path());
        QVERIFY(SavePos);
        QVERIFY(Hidden);
        QVERIFY(!OnTop);
        QVERIFY(PeopleMenu);
        QCOMPARE(Delay, 7);
        QCOMPARE(DelayM, -2);
        QCOMPARE(DFormat, u"d/m/y \"at\" h:mm"_s);
        QCOMPARE(loaded.bounds.Left, 10);
        QCOMPARE(loaded.bounds.Top, 20);
        QCOMPARE(loaded.bounds.Width, 300);
        QCOMPARE(loaded.bounds.Height, 250);
        QCOMPARE(PeopleCount, 2);
        TRegistry reg(store.Path());
        reg.OpenKey(ProgramKey, false);
        // Load stops at the count, so the people are still empty at this point and have to be
        // loaded one by one.
        QCOMPARE(LoadPerson(reg, 1), std::optional<QString>());
        QCOMPARE(LoadPerson(reg, 2), std::optional<QString>());
        QCOMPARE(People[1].Name, u"Anna \"Annie\" Berg"_s);
        QCOMPARE(People[1].Location, u"L1"_s);
        QCOMPARE(People[1].DiffM, 10);
        QVERIFY(People[1].Ahead);
        QVERIFY(!People[2].Ahead);
        QVERIFY(store.ReadFile().contains(u"\"SavePos\"=dword:00000001"_s));
    }

    // A stored number other than 0 or 1 counts as true and is normalized at the next save: 2 is
    // loaded as on and written back as 1.
    void booleanTwoSavedAsOne() {
        StoreFixture store;
        // The settings of Tray's group are all present, because a missing one would make the whole
        // group fall back and Tray would be off regardless of its 2. With SavePos at 0 no bounds
        // are needed.
        store.WriteProgramKey(u"\"SavePos\"=dword:00000000\n\"Tray\"=dword:00000002\n"
                              "\"OnTop\"=dword:00000000\n\"PeopleMenu\"=dword:00000001\n"
                              "\"Delay\"=dword:00000001\n\"DelayM\"=dword:00000002\n"_s);
        Load(store.Path());
        QVERIFY(Tray);
        Save(store.Path());
        QVERIFY(store.ReadFile().contains(u"\"Tray\"=dword:00000001"_s));
    }

    // Without bounds the save neither rewrites nor deletes the stored position, even an incomplete
    // one such as Left and Width alone.
    void boundsLeftAloneWithoutSavePos() {
        StoreFixture store;
        store.WriteProgramKey(u"\"Left\"=dword:00000007\n\"Width\"=dword:00000999\n"_s);
        Save(store.Path(), std::nullopt);
        QVERIFY(store.ReadFile().contains(u"\"Left\"=dword:00000007"_s));
        QVERIFY(store.ReadFile().contains(u"\"Width\"=dword:00000999"_s));
    }

    // Values of people beyond the list go, person by person, until one is incomplete.
    void saveCleansUpLeftovers() {
        StoreFixture store;
        AddPeople(5);
        Save(store.Path());
        // Slot 6 is empty, so person 7 stands beyond a gap. The clean-up removes persons 4 and 5,
        // finds nothing at 6 and stops, which leaves Name7 in place.
        store.WriteFile(store.ReadFile() + u"\"Name7\"=\"kept\"\n"_s);
        AddPeople(3);
        Save(store.Path());
        const QString text = store.ReadFile();
        // Checks the five basic values by name. Person 3 is the last on the list and must stay
        // whole, while nothing of 4 and 5 may remain.
        for (const char* stem : {"Name", "Location", "DiffH", "DiffM", "Ahead"}) {
            QVERIFY(text.contains(u"\"%1%2\"="_s.arg(QLatin1String(stem)).arg(3)));
            QVERIFY(!text.contains(u"\"%1%2\"="_s.arg(QLatin1String(stem)).arg(4)));
            QVERIFY(!text.contains(u"\"%1%2\"="_s.arg(QLatin1String(stem)).arg(5)));
        }
        QVERIFY(text.contains(u"\"Name7\"=\"kept\""_s));
    }

    // Person 4 has no Location. The clean-up deletes Name4, misses Location4 and stops there, so
    // the three values that come later in the order stay although they belong to the same person.
    void cleanUpStopsAtFirstGap() {
        StoreFixture store;
        store.WriteProgramKey(u"\"Name4\"=\"x\"\n\"DiffH4\"=dword:00000001\n"
                              "\"DiffM4\"=dword:00000001\n\"Ahead4\"=dword:00000001\n"_s);
        AddPeople(3);
        Save(store.Path());
        const QString text = store.ReadFile();
        QVERIFY(!text.contains(u"\"Name4\""_s));
        QVERIFY(text.contains(u"\"DiffH4\"=dword:00000001"_s));
        QVERIFY(text.contains(u"\"DiffM4\"=dword:00000001"_s));
        QVERIFY(text.contains(u"\"Ahead4\"=dword:00000001"_s));
    }

    // A zone is kept with its person's number; it applies only while it was chosen for the
    // name at that number, and is saved back as it was read either way.
    void zoneValuesRoundTrip_data() {
        // Applies is true only if the zone is known here and zoneFor equals the name in slot 2,
        // which is P2. The zone text has to survive the round trip in both cases.
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("zoneFor");
        QTest::addColumn<bool>("applies");
        QTest::newRow("chosen for this person") << u"Europe/Oslo"_s << u"P2"_s << true;
        QTest::newRow("left behind for another") << u"Asia/Tokyo"_s << u"P5"_s << false;
        QTest::newRow("unknown on this system") << u"Mars/Olympus_Mons"_s << u"P2"_s << false;
        // An older identifier for Asia/Kolkata that time zone data still carries as a link. It
        // applies, and it must be saved under the spelling that was stored.
        QTest::newRow("old name still known") << u"Asia/Calcutta"_s << u"P2"_s << true;
        // Qt reads these as a rule and as a path; the fixed difference must outlive them.
        QTest::newRow("a city, not a zone id") << u"Tokyo"_s << u"P2"_s << false;
        QTest::newRow("a path out of the database")
            << u"../../../../etc/passwd"_s << u"P2"_s << false;
    }
    void zoneValuesRoundTrip() {
        QFETCH(QString, zone);
        QFETCH(QString, zoneFor);
        StoreFixture store;
        AddPeople(3);
        Save(store.Path());
        // As the writer lays a key out: its values, then one blank line.
        store.WriteFile(store.ReadFile().trimmed() +
                        u"\n\"Zone2\"=\"%1\"\n\"ZoneFor2\"=\"%2\"\n\n"_s.arg(zone, zoneFor));
        // The reference for the comparison below. Text in the writer's own layout allows the whole
        // file to be compared, not just single values.
        const QString written = store.ReadFile();
        ResetSharedState();
        LoadAll(store.Path());
        // Both values are loaded even if the zone cannot be applied. Dropping them at the load
        // would lose them at the next save.
        QCOMPARE(People[2].Zone, zone);
        QCOMPARE(People[2].ZoneFor, zoneFor);
        // PersonZone gives null when the zone is unknown or was chosen for another name; the
        // person's fixed difference is then what counts.
        QTEST(PersonZone(People[2]) != nullptr, "applies");
        QVERIFY(!HasOwnZone(People[1]) && !HasOwnZone(People[3]));
        if (!PersonZone(People[2])) {
            Save(store.Path()); // nothing else changed: the file stays as it was
            QCOMPARE(store.ReadFile(), written);
        } else {
            // A zone that applies makes the save work out the difference for the current moment,
            // so DiffH2 and its neighbours may change. Only the zone line can be compared here.
            Save(store.Path());
            QVERIFY(store.ReadFile().contains(u"\"Zone2\"=\"%1\""_s.arg(zone)));
        }
    }

    // People without zones save the file as a version without zones wrote it.
    void storeWithoutZonesSavedAsBefore() {
        // Loading and saving people who have no zone must not add even an empty Zone value, so the
        // two files are compared whole.
        StoreFixture store;
        AddPeople(4);
        Save(store.Path());
        const QString written = store.ReadFile();
        ResetSharedState();
        LoadAll(store.Path());
        Save(store.Path());
        QCOMPARE(store.ReadFile(), written);
        QVERIFY(!written.contains(u"Zone"_s));
    }

    // A zoned person's fixed difference is written as it is at the save, for older versions.
    void zonedDifferenceWrittenAtSave_data() {
        // The two instants fall on either side of Europe's change to summer time on 29 March 2026.
        // New York changed on 8 March and is at UTC-4 in both rows; Oslo goes from UTC+1 to UTC+2,
        // so the difference grows from 5 to 6 hours.
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("diffH");
        QTest::newRow("New York from Oslo, mid March")
            << u"2026-03-10T12:00:00Z"_s << u"dword:00000005"_s;
        QTest::newRow("New York from Oslo, April")
            << u"2026-04-10T12:00:00Z"_s << u"dword:00000006"_s;
    }
    void zonedDifferenceWrittenAtSave() {
        QFETCH(QString, instant);
        QFETCH(QString, diffH);
        SKIP_ZONE_NAME_ON_WINDOWS("Europe/Oslo");
        // The difference is counted from the local zone, so it is set to Oslo for this test.
        // Otherwise the result would depend on the machine.
        const TLocalZoneGuard ourZone("Europe/Oslo");
        PinInstant(QDateTime::fromString(instant, Qt::ISODate).toMSecsSinceEpoch());
        StoreFixture store;
        AddPeople(1);
        // AddPeople gave this person 1 hour, 10 minutes and ahead. The expected 5 or 6 hours, 0
        // minutes and behind can therefore only come from the zone.
        People[1].Zone = u"America/New_York"_s;
        People[1].ZoneFor = People[1].Name;
        Save(store.Path());
        // The clock is released before the checks: a failing check returns at once, and a pinned
        // clock could then reach later tests.
        PinNow(std::nullopt);
        const QString text = store.ReadFile();
        QVERIFY2(text.contains(u"\"DiffH1\"="_s + diffH), qPrintable(text));
        QVERIFY(text.contains(u"\"DiffM1\"=dword:00000000"_s));
        QVERIFY(text.contains(u"\"Ahead1\"=dword:00000000"_s));
        QVERIFY(text.contains(u"\"Zone1\"=\"America/New_York\"\n\"ZoneFor1\"=\"P1\""_s));
    }

    // Planning hours that cannot all be used are reported, and stay in the store as they are,
    // valid weekend days with them, until the hours are changed.
    void planningHoursThatCannotBeUsed_data() {
        // Times are minutes from midnight and days are bits. The defaults are 540, 1020 and 31,
        // that is 9:00 to 17:00 on five days.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("damage"); // empty: none reported
        // 3e8 is 1000 minutes, or 16:40, which is no quarter hour. The value can be read but not
        // used, so the hours fall back as a whole: the stored days of 127 become 31 too.
        QTest::newRow("WorkTo not a quarter hour")
            << u"\"WorkTo\"=dword:000003e8\n\"WorkDays\"=dword:0000007f\n"_s << 540 << 1020 << 31
            << u"they are not quarter hours of a day on a set of days"_s;
        // Here the type is wrong, and only that value falls back. WorkDays is read as 60 in
        // hexadecimal, which is 96, and stays in use.
        QTest::newRow("WorkFrom as text")
            << u"\"WorkFrom\"=\"540\"\n\"WorkDays\"=dword:00000060\n"_s << 540 << 1020 << 96
            << u"Invalid data type for 'WorkFrom'"_s;
        QTest::newRow("WorkTo as binary data")
            << u"\"WorkDays\"=dword:0000007f\n\"WorkTo\"=hex:01,02\n"_s << 540 << 1020 << 127
            << u"Invalid data type for 'WorkTo'"_s;
        // 258 is 600 minutes, or 10:00. WorkTo is not stored and takes its default of 1020 without
        // a report, since a missing value is no damage.
        QTest::newRow("weekend hours, sound")
            << u"\"WorkFrom\"=dword:00000258\n\"WorkDays\"=dword:00000060\n"_s << 600 << 1020 << 96
            << QString();
    }
    void planningHoursThatCannotBeUsed() {
        QFETCH(QString, stored);
        QFETCH(QString, damage);
        StoreFixture store;
        store.WriteProgramKey(u"\"TotalPeople\"=dword:00000000\n"_s + stored);
        std::optional<QString> report;
        {
            // The block ends the load's registry before Save opens the same store with its own.
            TRegistry reg(store.Path());
            reg.OpenKey(ProgramKey, true);
            report = LoadSettings(reg);
        }
        QTEST(DefaultWorkHours.From, "from");
        QTEST(DefaultWorkHours.To, "to");
        QTEST(DefaultWorkHours.Days, "days");
        if (damage.isEmpty()) {
            QCOMPARE(report, std::optional<QString>());
        } else {
            QVERIFY(report);
            // Only the beginning is compared, up to the reason in brackets, which is the part that
            // differs between the rows.
            QVERIFY2(report->startsWith(u"The working hours planning assumes could not be read "
                                        "from the settings file (%1)."_s.arg(damage)),
                     qPrintable(*report));
        }
        Save(store.Path());
        for (const QString& line : stored.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(store.ReadFile().contains(line), qPrintable(store.ReadFile()));

        // Hours chosen afterwards replace what was kept.
        DefaultWorkHours = {8 * 60, 16 * 60, MondayToFriday};
        Save(store.Path());
        const QString text = store.ReadFile();
        // 1e0 is 480 minutes, or 8:00, and 3c0 is 960, or 16:00. They replace what was kept,
        // whether it was readable or not.
        QVERIFY2(text.contains(u"\"WorkFrom\"=dword:000001e0\n"_s), qPrintable(text));
        QVERIFY(text.contains(u"\"WorkTo\"=dword:000003c0\n"_s));
        // Monday to Friday is the default, so the save deletes a WorkDays value stored earlier
        // instead of writing the default out.
        QVERIFY(!text.contains(u"\"WorkDays\""_s));
    }

    // A person's optional value that cannot be read is reported, and kept for a version
    // that can read it; the person's other values are saved as usual.
    void personValuesThatCannotBeReadAreKept() {
        StoreFixture store;
        AddPeople(2);
        // Gives person 2 working hours of 540 to 1020 minutes. The first is stored as 21c, the
        // text that is replaced below.
        SetOwnWorkHours(People[2], TWorkHours{9 * 60, 17 * 60, EveryDay});
        Save(store.Path());
        store.WriteFile(store.ReadFile()
                            .replace(u"\"WorkFrom2\"=dword:0000021c"_s, u"\"WorkFrom2\"=\"540\""_s)
                            .trimmed() +
                        u"\n\"Zone2\"=hex:01,02\n\"ZoneFor2\"=\"P2\"\n\n"_s);
        const QString written = store.ReadFile();
        // Makes sure the replacement found its text. Without this check a change in how numbers
        // are written would leave the hours readable and the test would pass over the case it is
        // about.
        QVERIFY(written.contains(u"\"WorkFrom2\"=\"540\""_s));
        ResetSharedState();
        TRegistry reg(store.Path());
        reg.OpenKey(ProgramKey, true);
        LoadSettings(reg);
        LoadPeopleCount(reg);
        QCOMPARE(LoadPerson(reg, 1), std::optional<QString>());
        // Both Zone2 and WorkFrom2 are unreadable, but the returned text names Zone2 only.
        QCOMPARE(LoadPerson(reg, 2), std::optional(u"Invalid data type for 'Zone2'"_s));
        // The unreadable start stays empty in memory while the end is still read. The save must
        // not take the empty start for a deleted one, which the comparison of the whole file
        // proves.
        QVERIFY(!People[2].WorkFrom);
        QCOMPARE(People[2].WorkTo, std::optional(17 * 60));
        reg.CloseKey();
        Save(store.Path());
        QCOMPARE(store.ReadFile(), written);
    }

    // People stored beyond the slots the program has are never loaded, never deleted, and
    // counted in the start-up report.
    void peopleBeyondTheSlotsAreKept_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("report");
        // 65 is 101 in decimal, one above the limit, so the names are counted up to the 100 slots.
        // Of 102 stored people 2 remain outside, and the report joins both sentences.
        QTest::newRow("TotalPeople 101, 102 stored")
            << u"dword:00000065"_s << 102
            << u"TotalPeople was damaged (101); 100 people were found and loaded. 2 more people "
               "are stored beyond the first 100 and were not loaded; their values are kept."_s;
        // A count of 100 is sound, so the part about damage is missing. Only the person beyond the
        // slots is reported, in the singular.
        QTest::newRow("TotalPeople 100, 101 stored")
            << u"dword:00000064"_s << 101
            << u"1 more person is stored beyond the first 100 and was not loaded; their values "
               "are kept."_s;
    }
    void peopleBeyondTheSlotsAreKept() {
        QFETCH(QString, total);
        QFETCH(int, stored);
        StoreFixture store;
        QString values = u"\"TotalPeople\"="_s + total + u'\n';
        for (int n = 1; n <= stored; ++n)
            values += u"\"Name%1\"=\"P%1\"\n\"Location%1\"=\"L%1\"\n\"DiffH%1\"=dword:00000001\n"
                      "\"DiffM%1\"=dword:00000000\n\"Ahead%1\"=dword:00000001\n"_s.arg(n);
        store.WriteProgramKey(values);
        const Loaded loaded = Load(store.Path());
        // Both rows end at the limit, one because the count was sound and one because counting
        // stops at the last slot.
        QCOMPARE(PeopleCount, MaxPeople);
        QTEST(loaded.countDamage.value_or(QString()), "report");
        LoadAll(store.Path());
        Save(store.Path());
        const QString text = store.ReadFile();
        QVERIFY(text.contains(u"\"TotalPeople\"=dword:00000064"_s));
        // Starts at 99 to cover the last two slots as well as those beyond. Persons 101 and 102
        // are complete and follow the list directly, yet the clean-up that removes leftovers after
        // a shorter list must not touch them here.
        for (int n = MaxPeople - 1; n <= stored; ++n)
            for (const char* stem : {"Name", "Location", "DiffH", "DiffM", "Ahead"})
                QVERIFY2(text.contains(u"\"%1%2\"="_s.arg(QLatin1String(stem)).arg(n)),
                         qPrintable(u"%1%2"_s.arg(QLatin1String(stem)).arg(n)));
    }

    // The team list's settings are each read on their own; the interval is kept within its
    // range, and what cannot be read stays in the store as it was.
    void teamSettingsLoaded_data() {
        // Every is the interval in memory after the load, with a default of 15 and a range of 5 to
        // 1440. Saved shows that an interval moved into the range is also written back that way.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("every");
        QTest::addColumn<QString>("saved"); // the team lines after a save
        QTest::newRow("none") << QString() << QString() << 15 << QString();
        // The interval in use is 15, but no TeamEvery line is added, because the store did not
        // hold one and 15 is the default.
        QTest::newRow("a file, default interval")
            << u"\"TeamList\"=\"/srv/team.csv\"\n"_s << u"/srv/team.csv"_s << 15
            << u"\"TeamList\"=\"/srv/team.csv\"\n"_s;
        QTest::newRow("an address every hour")
            << u"\"TeamList\"=\"https://example.org/people.json\"\n\"TeamEvery\"=dword:0000003c\n"_s
            << u"https://example.org/people.json"_s << 60
            << u"\"TeamList\"=\"https://example.org/people.json\"\n\"TeamEvery\"=dword:0000003c\n"_s;
        QTest::newRow("interval below 5") << u"\"TeamEvery\"=dword:00000002\n"_s << QString() << 5
                                          << u"\"TeamEvery\"=dword:00000005\n"_s;
        QTest::newRow("interval negative") << u"\"TeamEvery\"=dword:ffffffff\n"_s << QString() << 5
                                           << u"\"TeamEvery\"=dword:00000005\n"_s;
        // 1388 is 5000 in decimal, above the limit; it becomes 1440, written as 5a0.
        QTest::newRow("interval above a day") << u"\"TeamEvery\"=dword:00001388\n"_s << QString()
                                              << 1440 << u"\"TeamEvery\"=dword:000005a0\n"_s;
        QTest::newRow("interval as text, kept")
            << u"\"TeamEvery\"=\"60\"\n"_s << QString() << 15 << u"\"TeamEvery\"=\"60\"\n"_s;
        // The two values do not depend on each other: the unreadable list counts as none, while
        // the interval of 30 is still read.
        QTest::newRow("list as a number, kept")
            << u"\"TeamList\"=dword:00000001\n\"TeamEvery\"=dword:0000001e\n"_s << QString() << 30
            << u"\"TeamList\"=dword:00000001\n\"TeamEvery\"=dword:0000001e\n"_s;
    }
    void teamSettingsLoaded() {
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        StoreFixture store;
        store.WriteProgramKey(u"\"TotalPeople\"=dword:00000000\n"_s + stored);
        LoadAll(store.Path());
        QTEST(TeamList, "list");
        QTEST(TeamEvery, "every");
        Save(store.Path());
        CompareTeamLines(store, saved);
    }

    // The team list and its interval are each read on their own and saved so that a store
    // without them stays without them: the list while there is one, the interval once it
    // differs from its default or the store holds it, and only within its range. What the
    // store holds in a form that cannot be read stays until a value is chosen.
    void ownValues_data() {
        // In newList and newEvery an empty optional leaves the loaded value alone. An optional
        // holding an empty string is a choice too: it clears the list.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<QString>>("newList"); // chosen after the load
        QTest::addColumn<std::optional<int>>("newEvery");
        QTest::addColumn<QString>("list"); // as loaded
        QTest::addColumn<int>("every");
        QTest::addColumn<QString>("saved"); // the team lines after the save
        const std::optional<QString> sameList;
        const std::optional<int> sameEvery;
        const QString file = u"\"TeamList\"=\"/srv/t.csv\"\n"_s;
        const QString hour = u"\"TeamEvery\"=dword:0000003c\n"_s;
        const QString fifteen = u"\"TeamEvery\"=dword:0000000f\n"_s;

        QTest::newRow("missing") << QString() << sameList << sameEvery << QString() << 15
                                 << QString();
        QTest::newRow("missing, both chosen")
            << QString() << std::optional(u"/srv/t.csv"_s) << std::optional(60) << QString() << 15
            << file + hour;
        QTest::newRow("default chosen, not held")
            << QString() << sameList << std::optional(15) << QString() << 15 << QString();
        QTest::newRow("default, held")
            << fifteen << sameList << sameEvery << QString() << 15 << fifteen;
        // The store held 60, so the return to 15 is written out and not left away. Deleting the
        // line would also give 15 at the next load, but a held interval stays held.
        QTest::newRow("back to the default, held")
            << hour << sameList << std::optional(15) << QString() << 60 << fifteen;
        // 0 lies below the range and is not written; the store keeps its 60. The next row tests
        // the other end with 1441, one above the limit.
        QTest::newRow("below the range in memory")
            << hour << sameList << std::optional(0) << QString() << 60 << hour;
        QTest::newRow("above the range in memory")
            << hour << sameList << std::optional(1441) << QString() << 60 << hour;
        // Choosing 15 is no change here, because the unreadable interval was already loaded as 15.
        // The damaged text therefore stays in the store.
        QTest::newRow("damaged, kept")
            << u"\"TeamList\"=hex:01\n\"TeamEvery\"=\"x\"\n"_s << sameList << std::optional(15)
            << QString() << 15 << u"\"TeamList\"=hex:01\n\"TeamEvery\"=\"x\"\n"_s;
        QTest::newRow("damaged, replaced")
            << u"\"TeamList\"=hex:01\n\"TeamEvery\"=\"x\"\n"_s << std::optional(u"/srv/t.csv"_s)
            << std::optional(60) << QString() << 15 << file + hour;
        // An empty list is deleted from the store, while the interval of 60 remains without it.
        QTest::newRow("cleared") << file + hour << std::optional(QString()) << sameEvery
                                 << u"/srv/t.csv"_s << 60 << hour;
    }
    void ownValues() {
        QFETCH(QString, stored);
        QFETCH(std::optional<QString>, newList);
        QFETCH(std::optional<int>, newEvery);
        QFETCH(QString, saved);
        StoreFixture store;
        store.WriteProgramKey(u"\"TotalPeople\"=dword:00000000\n"_s + stored);
        LoadAll(store.Path());
        QTEST(TeamList, "list");
        QTEST(TeamEvery, "every");
        // Changes the globals directly between load and save, as a choice made in the running
        // program would.
        TeamList = newList.value_or(TeamList);
        TeamEvery = newEvery.value_or(TeamEvery);
        Save(store.Path());
        CompareTeamLines(store, saved);
    }

    // A team list given up is deleted from the store; the interval chosen stays.
    void teamListGivenUp() {
        StoreFixture store;
        store.WriteProgramKey(u"\"TotalPeople\"=dword:00000000\n\"TeamList\"=\"/srv/t.csv\"\n"
                              "\"TeamEvery\"=dword:0000001e\n"_s);
        LoadAll(store.Path());
        // An empty TeamList stands for no list. The save has to delete the stored line, not write
        // an empty string.
        TeamList.clear();
        Save(store.Path());
        const QString text = store.ReadFile();
        QVERIFY(!text.contains(u"TeamList"_s));
        QVERIFY(text.contains(u"\"TeamEvery\"=dword:0000001e"_s));
    }

    // A person is the team list's only while TeamFor is their name. An older version moves
    // the five values and leaves TeamFor behind: no one else becomes a team person, and the
    // values are saved back as they were found.
    void teamForKeptWithItsPerson_data() {
        // Before the rewrite TeamFor1 is P1, TeamFor2 is P2, and slot 3 has none. A slot counts as
        // a team person only if its new name equals the TeamFor still standing at its number.
        QTest::addColumn<QStringList>("names"); // the slots' names after the older version
        QTest::addColumn<QList<bool>>("team");
        QTest::newRow("as saved") << QStringList{u"P1"_s, u"P2"_s, u"P3"_s}
                                  << QList<bool>{true, true, false};
        QTest::newRow("P2 removed, P3 moved into its slot")
            << QStringList{u"P1"_s, u"P3"_s} << QList<bool>{true, false};
        QTest::newRow("P1 and P2 swapped")
            << QStringList{u"P2"_s, u"P1"_s, u"P3"_s} << QList<bool>{false, false, false};
        // The name P2 now stands in slot 3, which has no TeamFor, while TeamFor2 stands beside P3.
        // Neither matches, so only P1 remains a team person.
        QTest::newRow("P3 renamed P2 by hand, P2 removed")
            << QStringList{u"P1"_s, u"P3"_s, u"P2"_s} << QList<bool>{true, false, false};
    }
    void teamForKeptWithItsPerson() {
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, team);
        StoreFixture store;
        AddPeople(3);
        People[1].TeamFor = People[1].Name;
        People[2].TeamFor = People[2].Name;
        Save(store.Path());
        {
            // What a version without team lists writes: the five values and the count.
            TRegistry reg(store.Path());
            reg.OpenKey(ProgramKey, false);
            reg.WriteInteger(Stored::TotalPeople.Name, int(names.size()));
            for (int n = 1; n <= 3; ++n) {
                // Slots beyond the shorter list lose their five values. TeamFor is not touched for
                // any slot, so it stays at its number while the people move.
                if (n > names.size()) {
                    for (const auto& name : {Stored::Name.Numbered(n), Stored::Location.Numbered(n),
                                             Stored::DiffH.Numbered(n), Stored::DiffM.Numbered(n),
                                             Stored::Ahead.Numbered(n)})
                        reg.DeleteValue(name);
                    continue;
                }
                const QString name = names[n - 1];
                // The number in the name tells which person this was, so "P3" gives 3 and the
                // values that AddPeople made for person 3 move along with the name.
                const int was = name.mid(1).toInt();
                reg.WriteString(Stored::Name.Numbered(n), name);
                reg.WriteString(Stored::Location.Numbered(n), u"L%1"_s.arg(was));
                reg.WriteInteger(Stored::DiffH.Numbered(n), was);
                reg.WriteInteger(Stored::DiffM.Numbered(n), was * 10);
                reg.WriteBool(Stored::Ahead.Numbered(n), was % 2 == 1);
            }
            reg.CloseKey();
        }
        const QString written = store.ReadFile();
        ResetSharedState();
        LoadAll(store.Path());
        QCOMPARE(PeopleCount, int(names.size()));
        for (int n = 1; n <= PeopleCount; ++n) {
            QCOMPARE(People[n].Name, names[n - 1]);
            QVERIFY2(IsTeamPerson(People[n]) == team[n - 1], qPrintable(People[n].Name));
        }
        Save(store.Path());
        // Split into lines so that a failure points to the first line that differs instead of
        // printing two whole files.
        QCOMPARE(store.ReadFile().split(u'\n'), written.split(u'\n'));
    }

    // A store written before team lists existed is saved as it was, settings and all.
    void storeWithoutTeamListSavedAsBefore() {
        StoreFixture store;
        // The values stand in the order in which the save writes a new store, with one blank line
        // at the end, so the saved file can be compared as a whole.
        store.WriteProgramKey(u"\"SavePos\"=dword:00000001\n\"OnTop\"=dword:00000000\n"
                              "\"Hidden\"=dword:00000000\n\"Tray\"=dword:00000001\n"
                              "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n"
                              "\"DelayM\"=dword:00000002\n\"DFormat\"=\"h:mm\"\n"
                              "\"Left\"=dword:00000010\n\"Top\"=dword:00000020\n"
                              "\"Width\"=dword:00000200\n\"Height\"=dword:00000100\n"
                              "\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Ann\"\n"
                              "\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n"
                              "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n\n"_s);
        const QString written = store.ReadFile();
        // Load reads the bounds and Hidden, LoadAll the people. Together they fill what the save
        // writes. The bounds passed below are the stored ones in decimal: 10, 20, 200 and 100 are
        // 16, 32, 512 and 256.
        Load(store.Path());
        LoadAll(store.Path());
        Save(store.Path(), TWindowBounds{16, 32, 512, 256});
        QCOMPARE(store.ReadFile(), written);
    }

    // A new store holds its values in the order the program has always written them, which
    // a reader of the file may rely on.
    void newStoreWrittenInOrder() {
        // On Windows the values are in the registry, which lists them in its own order, so there
        // are no file bytes to compare.
        SKIP_ON_WINDOWS("the store file's bytes");
        StoreFixture store;
        SavePos = true;
        Tray = true;
        Delay = 3;
        DelayM = 4;
        DFormat = u"h:mm"_s;
        // The hours differ from the default and are written, the days do not. The expected text
        // therefore has WorkFrom and WorkTo but no WorkDays.
        DefaultWorkHours = {8 * 60, 16 * 60, MondayToFriday};
        TeamList = u"/srv/t.csv"_s;
        TeamEvery = 60;
        AddPeople(2);
        People[1].Zone = u"Mars/Olympus_Mons"_s; // unknown here: the fixed difference stays
        People[1].ZoneFor = People[1].Name;
        // A person's own hours are stored with their days and with the name they were set for: 21c
        // is 540, 3fc is 1020, 7f sets seven day bits, and WorkFor1 is P1.
        SetOwnWorkHours(People[1], TWorkHours{9 * 60, 17 * 60, EveryDay});
        People[2].TeamFor = People[2].Name;
        Save(store.Path(), TWindowBounds{16, 32, 512, 256});
        // The order is settings, planning hours, team list, bounds, count and then person by
        // person. For each person the five basic values come first and the optional ones after
        // them, present only where they are set.
        QCOMPARE(store.ReadFile(),
                 u"Windows Registry Editor Version 5.00\n\n"
                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n"
                 "\"SavePos\"=dword:00000001\n\"OnTop\"=dword:00000000\n"
                 "\"Hidden\"=dword:00000000\n\"Tray\"=dword:00000001\n"
                 "\"PeopleMenu\"=dword:00000000\n\"Delay\"=dword:00000003\n"
                 "\"DelayM\"=dword:00000004\n\"DFormat\"=\"h:mm\"\n"
                 "\"WorkFrom\"=dword:000001e0\n\"WorkTo\"=dword:000003c0\n"
                 "\"TeamList\"=\"/srv/t.csv\"\n\"TeamEvery\"=dword:0000003c\n"
                 "\"Left\"=dword:00000010\n\"Top\"=dword:00000020\n"
                 "\"Width\"=dword:00000200\n\"Height\"=dword:00000100\n"
                 "\"TotalPeople\"=dword:00000002\n"
                 "\"Name1\"=\"P1\"\n\"Location1\"=\"L1\"\n\"DiffH1\"=dword:00000001\n"
                 "\"DiffM1\"=dword:0000000a\n\"Ahead1\"=dword:00000001\n"
                 "\"Zone1\"=\"Mars/Olympus_Mons\"\n\"ZoneFor1\"=\"P1\"\n"
                 "\"WorkFrom1\"=dword:0000021c\n\"WorkTo1\"=dword:000003fc\n"
                 "\"WorkDays1\"=dword:0000007f\n\"WorkFor1\"=\"P1\"\n"
                 "\"Name2\"=\"P2\"\n\"Location2\"=\"L2\"\n\"DiffH2\"=dword:00000002\n"
                 "\"DiffM2\"=dword:00000014\n\"Ahead2\"=dword:00000000\n"
                 "\"TeamFor2\"=\"P2\"\n\n"_s);
    }

    // A zone given up, or its person removed, leaves nothing behind in the store.
    void zoneValuesCleanedUp() {
        StoreFixture store;
        AddPeople(3);
        for (int n : {2, 3}) {
            People[n].Zone = u"Europe/Oslo"_s;
            People[n].ZoneFor = People[n].Name;
        }
        Save(store.Path());
        // Confirms that the zones reached the file. Otherwise their absence at the end would prove
        // nothing about the clean-up.
        QVERIFY(store.ReadFile().contains(u"\"ZoneFor3\""_s));
        // The two ways to lose a zone: person 2 gives it up but stays, and person 3 is dropped by
        // the count alone while the zone is still in memory. Both have to disappear from the file.
        People[2].Zone.clear();
        People[2].ZoneFor.clear();
        PeopleCount = 2;
        Save(store.Path());
        const QString text = store.ReadFile();
        // The bare word matches Zone and ZoneFor at any number, so one check covers all that could
        // be left behind.
        QVERIFY(!text.contains(u"Zone"_s));
        QVERIFY(text.contains(u"\"Name2\"=\"P2\""_s));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
