// Working hours in the windows: the main window's reachable-now marks at the edges of the
// hours, Find a meeting time with two and with 100 people, and the planning hours in the
// settings.

#include "Clock.h"
#include "FakeNotifyArea.h"
#include "GuiTestBase.h"
#include "Meeting.h"
#include "MeetingWindow.h"
#include "PeopleOwner.h"
#include "ShownTexts.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit6.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

qint64 Instant(const QString& iso) {
    return QDateTime::fromString(iso, Qt::ISODate).toMSecsSinceEpoch();
}

QString PersonValues(int n, const QString& name, const QString& location, int diffH, bool ahead) {
    const auto dword = [](int value) { return u"dword:%1"_s.arg(value, 8, 16, QLatin1Char('0')); };
    return u"\"Name%1\"=\"%2\"\n\"Location%1\"=\"%3\"\n\"DiffH%1\"=%4\n\"DiffM%1\"=dword:00000000\n"
           "\"Ahead%1\"=%5\n"_s.arg(n)
               .arg(name, location, dword(diffH), dword(ahead ? 1 : 0));
}

// Anna on our clock (UTC), Ben six hours behind, Chen eight ahead with her own night hours.
const QString ThreePeople =
    u"\"SavePos\"=dword:00000000\n\"Tray\"=dword:00000001\n\"OnTop\"=dword:00000000\n"
    "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n\"DelayM\"=dword:00000002\n"
    "\"DFormat\"=\"h:nn\"\n\"TotalPeople\"=dword:00000003\n"_s +
    PersonValues(1, u"Anna"_s, u"London"_s, 0, true) +
    PersonValues(2, u"Ben"_s, u"Lima"_s, 6, false) +
    PersonValues(3, u"Chen"_s, u"Perth"_s, 8, true) +
    u"\"WorkFrom3\"=dword:00000528\n\"WorkTo3\"=dword:00000168\n\"WorkDays3\"=dword:0000007f\n"
    "\"WorkFor3\"=\"Chen\"\n"_s;

} // namespace

class TestMeetWindow : public TGuiTestBase {
    Q_OBJECT

    FakeNotifyArea::Log tray;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TMeetingWindow> meeting;

    void Start(const QString& values) {
        Store().WriteProgramKey(u"\"FirstRun\"=\"1/01/2024\"\n"_s + values);
        form = std::make_unique<TForm1>(FakeNotifyArea::Make(tray));
        meeting = std::make_unique<TMeetingWindow>(form.get());
    }
    void Refresh() { form->Timer2Timer(nullptr); }
    // A selection of people by their rows, whatever an earlier test left chosen.
    void Choose(const QList<int>& rows) {
        meeting->AllPeopleBox()->setChecked(false);
        for (int row = 0; row < meeting->PeopleChoice()->count(); ++row)
            meeting->PeopleChoice()->item(row)->setCheckState(rows.contains(row) ? Qt::Checked
                                                                                 : Qt::Unchecked);
    }
    QListWidgetItem* Line(int row) const { return form->PeopleList()->item(row); }
    // Which people's lines and People menu entries carry the moon ("m"). The entries stay
    // enabled, so the keyboard reaches them.
    QString Muted() const {
        QString marks;
        const QList<QAction*> entries = form->PeopleSubmenu->actions();
        for (int row = 0; row < PeopleCount; ++row) {
            const bool muted = !Line(row)->icon().isNull();
            const bool entryMarked = !entries.at(row)->icon().isNull();
            // A line and its menu entry that disagree, or a disabled entry, show as "?".
            marks +=
                muted == entryMarked && entries.at(row)->isEnabled() ? (muted ? u'm' : u'-') : u'?';
        }
        return marks;
    }

    void InitTest() override {
        PinInstant(Instant(u"2026-06-15T08:59:00Z"_s)); // a Monday
        tray = {};
    }
    void CleanupTest() override {
        meeting.reset();
        form.reset();
        PinInstant(std::nullopt);
    }

private Q_SLOTS:
    void reachableAtTheEdges_data();
    void reachableAtTheEdges();
    void mutingLeavesTheIdleRefreshAlone();
    void menusOpenTheWindow();
    void twoPeopleBestSlotCopied();
    void choiceRemembered();
    void twoOfOneNameToldApart();
    void hundredPeopleScrollAndSpeak();
    void planningHoursInSettings();
    void timeThatCannotBeShownPaintsWithoutBoxes();
    void dayOurClocksSkip();
    void teamListWaitsForTheOpenWindow_data();
    void teamListWaitsForTheOpenWindow();
    void noticeWhileShownReplans();
};

void TestMeetWindow::reachableAtTheEdges_data() {
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("muted");
    // Chen works 22:00-06:00 her time, 14:00-22:00 UTC; Ben 9-17 is 15:00-23:00 UTC.
    QTest::newRow("before anybody") << u"2026-06-15T08:59:00Z"_s << u"mmm"_s;
    QTest::newRow("anna starts") << u"2026-06-15T09:00:00Z"_s << u"-mm"_s;
    QTest::newRow("chen starts") << u"2026-06-15T14:00:00Z"_s << u"-m-"_s;
    QTest::newRow("ben's first minute") << u"2026-06-15T15:00:00Z"_s << u"---"_s;
    QTest::newRow("anna's last second") << u"2026-06-15T16:59:59Z"_s << u"---"_s;
    QTest::newRow("anna ends") << u"2026-06-15T17:00:00Z"_s << u"m--"_s;
    QTest::newRow("chen ends") << u"2026-06-15T22:00:00Z"_s << u"m-m"_s;
    QTest::newRow("saturday: only chen works") << u"2026-06-20T20:00:00Z"_s << u"mm-"_s;
}

void TestMeetWindow::reachableAtTheEdges() {
    QFETCH(QString, at);
    QFETCH(QString, muted);
    Start(ThreePeople);
    // The marks follow the clock as it moves on to the edge...
    PinInstant(Instant(at) - 60 * 1000);
    Refresh();
    PinInstant(Instant(at));
    Refresh();
    QCOMPARE(Muted(), muted);
    // ...and the texts stay exactly as they were.
    for (int n = 1; n <= PeopleCount; ++n)
        QCOMPARE(Line(n - 1)->text(), PersonLine(People[n], PersonTimeText(People[n])));
}

// The marks are set only when they change, so a refresh within the minute still leaves the
// list alone (the bench's idle rows depend on it).
void TestMeetWindow::mutingLeavesTheIdleRefreshAlone() {
    Start(ThreePeople);
    Refresh();
    QCOMPARE(Muted(), u"mmm"_s);
    QSignalSpy changes(form->PeopleList()->model(), &QAbstractItemModel::dataChanged);
    PinInstant(Instant(u"2026-06-15T08:59:30Z"_s));
    Refresh();
    QCOMPARE(changes.count(), 0);
    PinInstant(Instant(u"2026-06-15T09:00:00Z"_s));
    Refresh();
    QCOMPARE(Muted(), u"-mm"_s);
    QVERIFY(changes.count() > 0);
    // Ben's tip, worked out as it shows.
    QWidget* lines = form->PeopleList()->viewport();
    const QPoint at = form->PeopleList()->visualItemRect(Line(1)).center();
    QHelpEvent ask(QEvent::ToolTip, at, lines->mapToGlobal(at));
    QApplication::sendEvent(lines, &ask);
    QCOMPARE(QToolTip::text(),
             u"6 h behind you\noutside working hours (9:00–17:00), back in 6 h 0 min"_s);
}

void TestMeetWindow::menusOpenTheWindow() {
    Start(ThreePeople);
    meeting.reset(); // as in the program, which makes the window when first asked for
    QPointer<TMeetingWindow> made;
    for (const char* menu : {"PopupMenu1", "PopupMenu2"}) {
        const QList<QAction*> entries = Child<QMenu>(*form, menu)->actions();
        int preview = -1;
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i]->text() == u"Time Preview"_s)
                preview = i;
        QVERIFY(preview >= 0);
        QAction* find = entries.value(preview + 1);
        QVERIFY(find);
        // The tray menu's entry has its accelerator.
        QCOMPARE(find->text().remove(u'&'), u"Find a meeting time..."_s);
        bool opened = false;
        WithModal([find] { find->trigger(); },
                  [&opened] { opened = QApplication::activeModalWidget() == MeetingWindow; });
        QVERIFY2(opened, menu);
        if (!made)
            made = MeetingWindow;
        QCOMPARE(MeetingWindow, made.data()); // made once, then opened again
    }
}

void TestMeetWindow::twoPeopleBestSlotCopied() {
    Start(ThreePeople);
    meeting->show();
    QCOMPARE(meeting->DateBox()->date(), QDate(2026, 6, 15));
    Choose({0, 1});
    meeting->LengthChoice()->setCurrentIndex(meeting->LengthChoice()->findData(120));
    QCOMPARE(meeting->GridModel()->rowCount(), 2);
    QCOMPARE(meeting->GridModel()->columnCount(), 48);
    // Anna 9-17 and Ben 15-23 on our clock: two hours from 15:00. Next, the earliest with
    // both awake (Ben from 13:00 on our clock).
    QCOMPARE(meeting->BestStarts()->item(0)->text(), u"15:00: 2 of 2 in hours"_s);
    QCOMPARE(meeting->BestStarts()->item(1)->text(),
             u"13:00: 1 of 2 in hours; outside: Ben 7:00–9:00"_s);
    QCOMPARE(meeting->ChosenStart().value_or(0), Instant(u"2026-06-15T15:00:00Z"_s));

    // A click on another column chooses that start instead.
    QTableView* grid = meeting->Grid();
    grid->scrollTo(meeting->GridModel()->index(0, 20));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(meeting->GridModel()->index(1, 20)).center());
    QCOMPARE(meeting->ChosenStart().value_or(0), Instant(u"2026-06-15T10:00:00Z"_s));
    QListWidget* best = meeting->BestStarts();
    QTest::mouseClick(best->viewport(), Qt::LeftButton, {},
                      best->visualItemRect(best->item(0)).center());
    QCOMPARE(meeting->ChosenStart().value_or(0), Instant(u"2026-06-15T15:00:00Z"_s));
    meeting->CopyButton()->click();
    QCOMPARE(QApplication::clipboard()->text(), u"Anna in London = 15:00\nBen in Lima = 9:00"_s);
}

void TestMeetWindow::choiceRemembered() {
    Start(ThreePeople);
    meeting->show();
    Choose({2});
    meeting->LengthChoice()->setCurrentIndex(meeting->LengthChoice()->findData(45));
    meeting->hide();
    meeting->show();
    QVERIFY(!meeting->AllPeopleBox()->isChecked());
    QCOMPARE(meeting->GridModel()->rowCount(), 1);
    QCOMPARE(meeting->GridModel()->Group().front()->Name, u"Chen"_s);
    QCOMPARE(meeting->LengthChoice()->currentData().toInt(), 45);
    meeting->AllPeopleBox()->setChecked(true);
    QCOMPARE(meeting->GridModel()->rowCount(), 3);
}

// Two called Max: the choice, the grid's names, the best starts and the summary each say
// which, and choosing one of them is remembered as that one.
void TestMeetWindow::twoOfOneNameToldApart() {
    Start(u"\"DFormat\"=\"h:nn\"\n\"TotalPeople\"=dword:00000003\n"_s +
          PersonValues(1, u"Anna"_s, u"London"_s, 0, true) +
          PersonValues(2, u"Max"_s, u"Lima"_s, 6, false) +
          PersonValues(3, u"Max"_s, u"Perth"_s, 8, true));
    meeting->show();
    meeting->AllPeopleBox()->setChecked(true);
    meeting->LengthChoice()->setCurrentIndex(meeting->LengthChoice()->findData(60));
    QStringList choice;
    for (int row = 0; row < meeting->PeopleChoice()->count(); ++row)
        choice << meeting->PeopleChoice()->item(row)->text();
    QCOMPARE(choice, (QStringList{u"Anna"_s, u"Max in Lima"_s, u"Max in Perth"_s}));
    QCOMPARE(meeting->GridModel()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(),
             u"Max in Perth"_s);
    QCOMPARE(meeting->BestStarts()->item(0)->text(),
             u"15:00: 2 of 3 in hours; outside: Max in Perth 23:00–0:00"_s);
    QCOMPARE(meeting->ChosenLabel()->accessibleName(),
             u"2 of 3 in hours; outside: Max in Perth 23:00–0:00"_s);

    Choose({2});
    meeting->hide();
    meeting->show();
    QCOMPARE(meeting->GridModel()->rowCount(), 1);
    QCOMPARE(meeting->GridModel()->Group().front()->Location, u"Perth"_s);
    meeting->AllPeopleBox()->setChecked(true);
}

void TestMeetWindow::hundredPeopleScrollAndSpeak() {
    QString values = u"\"DFormat\"=\"h:nn\"\n\"TotalPeople\"=dword:00000064\n"_s;
    for (int n = 1; n <= MaxPeople; ++n)
        values += PersonValues(n, u"Person %1"_s.arg(n), u"City"_s, n % 12, n % 2 == 0);
    Start(values);
    meeting->resize(860, 520);
    meeting->show();
    QVERIFY(QTest::qWaitForWindowExposed(meeting.get()));
    QTableView* grid = meeting->Grid();
    QCOMPARE(meeting->GridModel()->rowCount(), MaxPeople);
    QScrollBar* bar = grid->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(grid->rowAt(grid->viewport()->height() - 2), MaxPeople - 1);

    // Person 2 is two hours ahead: at our 13:00 it is 15:00 for them, inside their hours.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 26);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), u"Person 2, 15:00, working hours"_s);
    // Person 11 is eleven hours behind: our 3:00 is their Sunday afternoon, no working day.
    QCOMPARE(meeting->GridModel()->index(10, 6).data(Qt::AccessibleTextRole).toString(),
             u"Person 11, 16:00 Sun 14 Jun, awake"_s);
}

void TestMeetWindow::planningHoursInSettings() {
    Start(ThreePeople);
    TForm4 settings(form.get());
    settings.FormActivate();
    QCOMPARE(settings.PlanFromChoice()->currentText(), u"9:00"_s);
    QVERIFY(settings.DayBox(Monday)->isChecked());
    QVERIFY(!settings.DayBox(Sunday)->isChecked());
    settings.PlanFromChoice()->setCurrentIndex(settings.PlanFromChoice()->findText(u"7:45"_s));
    settings.DayBox(Sunday)->setChecked(true);
    QCOMPARE(settings.Choice().PlanningHours,
             (TWorkHours{7 * 60 + 45, 17 * 60, MondayToFriday | Sunday}));
}

// Zed's stored difference puts his time past any date that can be shown. Painting his cells
// once gave an error box, and another after every OK: now a placeholder is drawn, and he is
// left out of the ranking with a note.
void TestMeetWindow::timeThatCannotBeShownPaintsWithoutBoxes() {
    Start(u"\"DFormat\"=\"c\"\n\"TotalPeople\"=dword:00000002\n"_s +
          PersonValues(1, u"Anna"_s, u"London"_s, 0, true) +
          u"\"Name2\"=\"Zed\"\n\"Location2\"=\"Nowhere\"\n\"DiffH2\"=dword:7fffffff\n"
          "\"DiffM2\"=dword:7fffffff\n\"Ahead2\"=dword:00000001\n"_s);
    ForgetBoxes();
    meeting->show();
    QVERIFY(QTest::qWaitForWindowExposed(meeting.get()));
    QTableView* grid = meeting->Grid();
    grid->scrollTo(meeting->GridModel()->index(1, 18));
    grid->viewport()->grab();
    grid->viewport()->grab();
    QCOMPARE(Boxes(), QStringList());
    const QModelIndex zedAtNine = meeting->GridModel()->index(1, 18);
    QCOMPARE(zedAtNine.data().toString(), u"?"_s);
    QCOMPARE(zedAtNine.data(Qt::ToolTipRole).toString(), u"Zed, time cannot be shown"_s);
    QCOMPARE(meeting->BestStarts()->item(0)->text(),
             u"9:00: 1 of 1 in hours; left out, time cannot be shown: Zed"_s);
    meeting->CopyButton()->click();
    QCOMPARE(QApplication::clipboard()->text(),
             u"Anna in London = 15/06/2026 09:00:00\nZed in Nowhere = <Error>"_s);
    QCOMPARE(Boxes(), QStringList());
}

// Apia's clocks skipped Friday 30 December 2011: the window says so instead of planning a
// day that is not there, and plans the day before as any other.
void TestMeetWindow::dayOurClocksSkip() {
    Start(ThreePeople);
    SKIP_ZONE_NAME_ON_WINDOWS("Pacific/Apia");
    SetLocalZone("Pacific/Apia");
    meeting->show();
    meeting->DateBox()->setDate(QDate(2011, 12, 30));
    QCOMPARE(meeting->GridModel()->columnCount(), 0);
    QVERIFY(meeting->DayNote()->isVisible());
    QCOMPARE(meeting->DayNote()->text(),
             u"Fri 30 Dec 2011 does not exist here: the clocks skip that day."_s);
    QCOMPARE(meeting->BestStarts()->count(), 0);
    QVERIFY(!meeting->CopyButton()->isEnabled());
    meeting->DateBox()->setDate(QDate(2011, 12, 29));
    QCOMPARE(meeting->GridModel()->columnCount(), 48);
    QVERIFY(!meeting->DayNote()->isVisible());
    QCOMPARE(meeting->BestStarts()->count(), 3);
}

// The meeting window and Time Preview show people by their place in the table: a team list
// read while one is open waits until it closes, so no row shows a person's hours under
// another's name, and is applied then.
void TestMeetWindow::teamListWaitsForTheOpenWindow_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("Find a meeting time") << u"FindMeeting1"_s;
    QTest::newRow("Time Preview") << u"TimePreview1"_s;
}
void TestMeetWindow::teamListWaitsForTheOpenWindow() {
    QFETCH(QString, window);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"team.csv"_s);
    const auto write = [&](const QByteArray& bytes) { WriteWhole(path, bytes); };
    write("name,location,offset\nDee,Delhi,+05:30\nEd,Rome,+01:00\nFay,Rio,-03:00\n");
    Start(ThreePeople + u"\"TeamList\"=\"%1\"\n"_s.arg(path));
    const QStringList before{u"Anna"_s, u"Ben"_s, u"Chen"_s, u"Dee"_s, u"Ed"_s, u"Fay"_s};
    const auto names = [] {
        QStringList shown;
        for (int n = 1; n <= PeopleCount; ++n)
            shown << People[n].Name;
        return shown;
    };
    QCOMPARE(names(), before);

    QStringList whileOpen;
    WithModal([&] { Child<QAction>(*form, qPrintable(window))->trigger(); },
              [&] {
                  QSignalSpy read(&FollowerOf(form->TeamFollowing()), &TTeamFollower::Read);
                  write("name,location,offset\nDee,Delhi,+05:30\nFay,Rio,-03:00\n");
                  QVERIFY(read.wait(5000));
                  QCoreApplication::processEvents();
                  whileOpen = names();
              });
    QCOMPARE(whileOpen, before);
    QCOMPARE(names(), (QStringList{u"Anna"_s, u"Ben"_s, u"Chen"_s, u"Dee"_s, u"Fay"_s}));
    QCOMPARE(form->PeopleList()->count(), 5);
}

// The grid shows people by their place in the table: told that the people changed while it
// is shown, the window lists them afresh and plans again, the choice kept by name, so that no
// row shows one person's hours under another's name.
void TestMeetWindow::noticeWhileShownReplans() {
    Start(ThreePeople);
    const auto rowNames = [this] {
        QStringList names;
        for (int row = 0; row < meeting->GridModel()->rowCount(); ++row)
            names
                << meeting->GridModel()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
        return names;
    };
    QStringList listed;
    QStringList planned;
    WithModal([&] { Child<QAction>(*form, "FindMeeting1")->trigger(); },
              [&] {
                  Choose({1, 2}); // Ben and Chen
                  // Dee comes in before Ben, Anna goes.
                  People[1] = People[2];
                  People[2] = TPerson(u"Dee"_s, 5, 30, u"Delhi"_s, true);
                  PeopleOwner().Changed();
                  listed = ::Lines(meeting->PeopleChoice());
                  planned = rowNames();
              });
    QCOMPARE(listed, (QStringList{u"Ben"_s, u"Dee"_s, u"Chen"_s}));
    QCOMPARE(planned, (QStringList{u"Ben"_s, u"Chen"_s}));
}

ORBILO_GUI_TEST_MAIN(TestMeetWindow)
#include "tst_meetwindow.moc"
