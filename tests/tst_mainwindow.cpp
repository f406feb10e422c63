#include "AppIcon.h"
#include "Application.h"
#include "Clock.h"
#include "CopyChannel.h"
#include "FakeNotifyArea.h"
#include "FollowerOf.h"
#include "FormatDateTime.h"
#include "GuiTestBase.h"
#include "ImportPreview.h"
#include "ImportRequests.h"
#include "MessageDlg.h"
#include "PeopleOwner.h"
#include "PeopleRows.h"
#include "TeamFollowing.h"
#include "Timer.h"
#include "TrayIcon.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit6.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString ThreePeople =
    u"\"SavePos\"=dword:00000000\n\"Tray\"=dword:00000001\n\"OnTop\"=dword:00000000\n"
    "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n\"DelayM\"=dword:00000002\n"
    "\"DFormat\"=\"h:mm\"\n\"TotalPeople\"=dword:00000003\n"
    "\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000000\n"
    "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"
    "\"Name2\"=\"Ben\"\n\"Location2\"=\"Lima\"\n\"DiffH2\"=dword:00000006\n"
    "\"DiffM2\"=dword:00000000\n\"Ahead2\"=dword:00000000\n"
    "\"Name3\"=\"Chen\"\n\"Location3\"=\"Perth\"\n\"DiffH3\"=dword:00000007\n"
    "\"DiffM3\"=dword:0000001e\n\"Ahead3\"=dword:00000001\n"_s;

// Where a change to the people comes from.
enum class TChangePath { ListManagement, WindowImport, HandOver, TeamReading };

} // namespace

Q_DECLARE_METATYPE(TChangePath)
// What one surface of the main window shows now.
using Surface = std::function<QString(TForm1&)>;
Q_DECLARE_METATYPE(Surface)

// The main window against a store file in a temporary folder, a pinned clock, fixed
// English settings and a recording notification area.
class TestMainWindow : public TGuiTestBase {
    Q_OBJECT

    FakeNotifyArea::Log tray;
    std::unique_ptr<TForm1> form;

    // A start after the first one, from a store holding the given values.
    void Start(const QString& values) {
        Store().WriteProgramKey(u"\"FirstRun\"=\"1/01/2024\"\n"_s + values);
        form = std::make_unique<TForm1>(FakeNotifyArea::Make(tray));
    }

    QStringList Lines() const { return ::Lines(form->PeopleList()); }
    QAction* PeopleEntry() const { return Child<QMenu>(*form, "PopupMenu1")->actions().at(2); }
    void Minimise() { form->setWindowState(Qt::WindowMinimized); }

    TDateTime PinnedNow() const override {
        return EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 0, 0);
    }
    void InitTest() override {
        tray = {};
        Application->SetTitle(u"Orbilo2"_s);
    }
    void CleanupTest() override { form.reset(); }

    // Three people, SavePos on and the window's bounds as stored, shown or in the tray.
    void StartWithBounds(const QRect& stored, bool hidden = false) {
        const auto dword = [](int value) {
            return u"dword:%1"_s.arg(quint32(value), 8, 16, QLatin1Char('0'));
        };
        Start(QString(ThreePeople)
                  .replace(u"\"SavePos\"=dword:00000000"_s, u"\"SavePos\"=dword:00000001"_s) +
              u"\"Hidden\"=%1\n\"Left\"=%2\n\"Top\"=%3\n\"Width\"=%4\n\"Height\"=%5\n"_s.arg(
                  dword(hidden ? 1 : 0), dword(stored.x()), dword(stored.y()),
                  dword(stored.width()), dword(stored.height())));
    }

private Q_SLOTS:
    void startListsEveryoneWithTheirTime() {
        Start(ThreePeople);
        QCOMPARE(Lines(), QStringList({u"Anna in Oslo = 14:05"_s, u"Ben in Lima = 8:05"_s,
                                       u"Chen in Perth = 21:35"_s}));
        QCOMPARE(form->windowTitle(), u"Orbilo"_s);
        QCOMPARE(form->VersionLabel()->text(), u"2.3"_s);
        QVERIFY(form->isVisible());
        QVERIFY(Boxes().isEmpty());
        const QList<QAction*> items = Child<QMenu>(*form, "PeopleSubmenu")->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), u"Anna in Oslo... <Wait>"_s);
        QVERIFY(PeopleEntry()->isEnabled());
        QVERIFY(PeopleEntry()->menu() == Child<QMenu>(*form, "PeopleSubmenu"));

        form->Timer1Timer(nullptr);
        QCOMPARE(form->LocalTimeLabel()->text(), u"14:05"_s);
    }

    // A refresh tick that comes in while the start-up is still filling the list does not
    // run, so the list never ends with surplus lines.
    void noTimedRefreshDuringStartUp() {
        QTimer::singleShot(0, [] { Form1->Timer2->OnTimer(Form1->Timer2); });
        Start(ThreePeople);
        QCOMPARE(Lines().size(), 3);
    }

    // Clicks and keys that come in while the list loads are not taken: a Quit then would
    // save a half-read list (empty names, zero differences) over the stored one.
    void noUserInputDuringStartUp_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("click on Quit") << u"click"_s;
        QTest::newRow("Enter on Quit") << u"key"_s;
    }
    void noUserInputDuringStartUp() {
        QFETCH(QString, input);
        QTimer::singleShot(0, [input] {
            auto* quit = Form1->QuitButton();
            QVERIFY(quit);
            if (input == u"click"_s)
                QTest::mouseClick(quit, Qt::LeftButton);
            else
                QTest::keyClick(quit, Qt::Key_Space);
        });
        Store().WriteProgramKey(u"\"FirstRun\"=\"1/01/2024\"\n"_s + ThreePeople);
        const QString before = Store().ReadFile();
        form = std::make_unique<TForm1>(FakeNotifyArea::Make(tray));
        QCOMPARE(Store().ReadFile(), before);
        QCOMPARE(Lines().size(), 3);
        // Once the list is whole, input is taken again.
        QVERIFY(EndsProgram([&] { QTest::mouseClick(form->QuitButton(), Qt::LeftButton); }));
        QVERIFY(Store().ReadFile().contains(u"\"Name3\"=\"Chen\""_s));
    }

    // The session's "save yourself" comes at checkpoints and before a log-out that may be
    // cancelled: it saves, and the program goes on.
    void sessionSaveKeepsRunning() {
        Start(ThreePeople);
        People[2].Name = u"Bea"_s;
        QVERIFY(!EndsProgram([&] { form->CommitSessionData(); }));
        QVERIFY(Store().ReadFile().contains(u"\"Name2\"=\"Bea\""_s));
        QVERIFY(form->Timer1->Enabled());
        QVERIFY(form->isVisible());
    }

    // A damaged count is reported once the list is up, with the people that were found.
    void damagedCountReported() {
        Start(
            QString(ThreePeople)
                .replace(u"\"TotalPeople\"=dword:00000003"_s, u"\"TotalPeople\"=dword:ffffffff"_s));
        QCOMPARE(Lines().size(), 3);
        QCOMPARE(Boxes(), QStringList({u"error: TotalPeople was damaged (-1); 3 people were found "
                                       "and loaded."_s}));
    }

    void peopleEntryDisabledWhenPeopleMenuOff() {
        Start(QString(ThreePeople)
                  .replace(u"\"PeopleMenu\"=dword:00000001"_s, u"\"PeopleMenu\"=dword:00000000"_s));
        QVERIFY(!PeopleEntry()->isEnabled());
        QCOMPARE(Lines().size(), 3);
    }

    void emptyListKeepsPeopleEntryEnabled() {
        Start(QString());
        QVERIFY(Lines().isEmpty());
        QVERIFY(PeopleEntry()->isEnabled());
        QCOMPARE(form->windowTitle(), u"Orbilo"_s);
    }

    // A damaged value costs only that value, and is reported once the list is up.
    void damagedValueReportedOnceOthersLoaded() {
        Start(
            QString(ThreePeople).replace(u"\"DiffH2\"=dword:00000006"_s, u"\"DiffH2\"=\"six\""_s));
        QCOMPARE(Lines(), QStringList({u"Anna in Oslo = 14:05"_s, u"Ben in Lima = 14:05"_s,
                                       u"Chen in Perth = 21:35"_s}));
        QCOMPARE(Boxes(), QStringList({u"error: Invalid data type for 'DiffH2'"_s}));
    }

    // A request to end (a signal, the session) while a damage report is up, after the list
    // has loaded but before the event loop runs: the box ends, no other box comes, and main
    // is told to end. Ending the loop instead would be lost and leave the program running.
    void endRequestDuringDamageReport() {
        int boxes = 0;
        SetMessageDlgHook([&boxes](const QString&, TMsgDlgType, TMsgDlgButtons) {
            ++boxes;
            Form1->RequestEnd();
            return int(mrCancel);
        });
        Start(QString(ThreePeople)
                  .replace(u"\"TotalPeople\"=dword:00000003"_s, u"\"TotalPeople\"=dword:ffffffff"_s)
                  .replace(u"\"DiffH2\"=dword:00000006"_s, u"\"DiffH2\"=\"six\""_s));
        QVERIFY(form->EndRequested());
        QCOMPARE(boxes, 1);
        QCOMPARE(Lines().size(), 3);
        QVERIFY(form->Timer2->Enabled()); // no close query yet: main's close path runs it
    }

    void refreshKeepsSelectionAndMarksErrors() {
        Start(ThreePeople);
        auto* list = form->PeopleList();
        list->setCurrentRow(1);
        People[3].DiffH = 100000000; // far beyond any date that can be shown
        PinNow(EncodeDate(2024, 3, 5) + EncodeTime(14, 6, 0, 0));
        form->Timer2Timer(nullptr);
        QCOMPARE(Lines(),
                 QStringList({u"Anna in Oslo = 14:06"_s, u"Ben in Lima = 8:06"_s, u"<Error>"_s}));
        QCOMPARE(list->currentRow(), 1);
    }

    // A refresh in the same minute under a format without seconds touches no line, yet
    // still sees a line changed by hand and a person changed by a dialog.
    void refreshWithinAMinuteSkipsOnlyUnchangedLists() {
        PinNow(EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 20, 0));
        Start(ThreePeople);
        auto* list = form->PeopleList();
        QSignalSpy changes(list->model(), &QAbstractItemModel::dataChanged);
        PinNow(EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 40, 0));
        form->Timer2Timer(nullptr);
        QCOMPARE(changes.size(), 0);

        list->item(0)->setText(u"typed over"_s);
        form->Timer2Timer(nullptr);
        QCOMPARE(Lines().first(), u"Anna in Oslo = 14:05"_s);

        People[2].Name = u"Bea"_s;
        form->Timer2Timer(nullptr);
        QCOMPARE(Lines(), QStringList({u"Anna in Oslo = 14:05"_s, u"Bea in Lima = 8:05"_s,
                                       u"Chen in Perth = 21:35"_s}));

        PinNow(EncodeDate(2024, 3, 5) + EncodeTime(14, 6, 0, 500));
        form->Timer2Timer(nullptr);
        QCOMPARE(Lines().first(), u"Anna in Oslo = 14:06"_s);
    }

    // A person who follows a zone changes with it; a fixed difference stays with our clock.
    void zonedLineFollowsItsChange() {
        const auto at = [](const char* iso) {
            PinInstant(QDateTime::fromString(QLatin1String(iso), Qt::ISODate).toMSecsSinceEpoch());
        };
        at("2026-03-29T00:59:30Z");
        Start(ThreePeople + u"\"Zone1\"=\"Europe/Oslo\"\n\"ZoneFor1\"=\"Anna\"\n"
                            "\"Zone2\"=\"Europe/Oslo\"\n\"ZoneFor2\"=\"Anna\"\n"_s);
        QCOMPARE(Lines(), QStringList({u"Anna in Oslo = 1:59"_s, u"Ben in Lima = 18:59"_s,
                                       u"Chen in Perth = 8:29"_s}));
        at("2026-03-29T01:00:30Z");
        form->Timer2Timer(nullptr);
        QCOMPARE(Lines(), QStringList({u"Anna in Oslo = 3:00"_s, u"Ben in Lima = 19:00"_s,
                                       u"Chen in Perth = 8:30"_s}));
        QVERIFY(Boxes().isEmpty());
    }

    // A zone this system does not know is named once; the person keeps the fixed difference.
    void unknownZoneReportedOnce() {
        Start(ThreePeople + u"\"Zone3\"=\"Mars/Olympus_Mons\"\n\"ZoneFor3\"=\"Chen\"\n"_s);
        QCOMPARE(Lines().last(), u"Chen in Perth = 21:35"_s);
        QCOMPARE(Boxes(), QStringList(u"warning: This system does not know the time zone "
                                      "\"Mars/Olympus_Mons\" chosen for Chen; Chen's time follows "
                                      "the stored fixed difference."_s));
        form->Timer2Timer(nullptr);
        QCOMPARE(Boxes().size(), 1);
    }

    void minimisedRotatesThroughTitleAndTip() {
        Start(ThreePeople);
        Minimise();
        QVERIFY(Hidden);
        QVERIFY(!form->isVisible());
        QVERIFY(tray.iconShown);
        QCOMPARE(form->Timer2->Interval(), 2000);
        const QStringList expected = {u"Anna in Oslo: 14:05 - Orbilo"_s,
                                      u"Ben in Lima: 8:05 - Orbilo"_s,
                                      u"Chen in Perth: 21:35 - Orbilo"_s};
        QCOMPARE(form->windowTitle(), expected[0]);
        QCOMPARE(form->TrayIcon1->Hint(), expected[0]);
        for (int tick = 1; tick <= 3; ++tick) {
            form->Timer2Timer(nullptr);
            QCOMPARE(form->windowTitle(), expected[tick % 3]);
            QCOMPARE(tray.calls.back().record.Tip, expected[tick % 3]);
        }
        QCOMPARE(Child<QMenu>(*form, "PeopleSubmenu")->actions().at(2)->text(),
                 u"Chen in Perth = 21:35"_s);

        tray.Fire(TNotifyArea::Mouse::LeftDoubleClick);
        QVERIFY(!Hidden);
        QVERIFY(form->isVisible());
        QVERIFY(!tray.iconShown);
        QCOMPARE(form->windowTitle(), u"Orbilo"_s);
        QCOMPARE(form->Timer2->Interval(), 1000);

        // The rotation goes on after the person shown last.
        Minimise();
        QCOMPARE(form->windowTitle(), expected[1]);
    }

    // Every surface follows the board's one notice: shifted 90 minutes, then live again. The
    // minimised title moves on to the next person with each refresh, as the timer's does.
    void shiftedBoardMovesEverySurface_data() {
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<Surface>("surface");
        QTest::addColumn<QStringList>("texts"); // live, shifted, live again
        QTest::newRow("list line")
            << false << Surface([](TForm1& window) { return window.PeopleList()->item(0)->text(); })
            << QStringList{u"Anna in Oslo = 14:05"_s, u"Anna in Oslo = 15:35"_s,
                           u"Anna in Oslo = 14:05"_s};
        QTest::newRow("outside the hours") << false << Surface([](TForm1& window) {
            return QString::number(window.PeopleList()->item(1)->data(OutsideHoursRole).toBool());
        }) << QStringList{u"1"_s, u"0"_s, u"1"_s};
        QTest::newRow("local time")
            << false << Surface([](TForm1& window) { return window.LocalTimeLabel()->text(); })
            << QStringList{u"14:05"_s, u"15:35"_s, u"14:05"_s};
        QTest::newRow("tooltip")
            << false << Surface([](TForm1& window) {
                   QWidget* lines = window.PeopleList()->viewport();
                   const QPoint at =
                       window.PeopleList()->visualItemRect(window.PeopleList()->item(1)).center();
                   QHelpEvent ask(QEvent::ToolTip, at, lines->mapToGlobal(at));
                   QApplication::sendEvent(lines, &ask);
                   return QToolTip::text();
               })
            << QStringList{u"6 h behind you\noutside working hours (9:00–17:00), back in 55 min"_s,
                           u"6 h behind you"_s,
                           u"6 h behind you\noutside working hours (9:00–17:00), back in 55 min"_s};
        QTest::newRow("minimised title")
            << true << Surface([](TForm1& window) { return window.windowTitle(); })
            << QStringList{u"Anna in Oslo: 14:05 - Orbilo"_s, u"Ben in Lima: 9:35 - Orbilo"_s,
                           u"Chen in Perth: 21:35 - Orbilo"_s};
        QTest::newRow("tray tip") << true << Surface([](TForm1& window) {
            return window.TrayIcon1->Hint();
        })
                                  << QStringList{u"Anna in Oslo: 14:05 - Orbilo"_s,
                                                 u"Ben in Lima: 9:35 - Orbilo"_s,
                                                 u"Chen in Perth: 21:35 - Orbilo"_s};
        QTest::newRow("People entry")
            << true << Surface([](TForm1& window) {
                   return Child<QMenu>(window, "PeopleSubmenu")->actions().at(2)->text();
               })
            << QStringList{u"Chen in Perth = 21:35"_s, u"Chen in Perth = 23:05"_s,
                           u"Chen in Perth = 21:35"_s};
    }
    void shiftedBoardMovesEverySurface() {
        QFETCH(bool, minimised);
        QFETCH(Surface, surface);
        QFETCH(QStringList, texts);
        Start(ThreePeople);
        if (minimised)
            Minimise();
        form->Timer1Timer(nullptr);
        QStringList shown{surface(*form)};
        form->Board().ShowShifted(90 * 60 * 1000);
        shown << surface(*form);
        form->Board().ShowLive();
        shown << surface(*form);
        QCOMPARE(shown, texts);
    }

    // An embedded tray icon restores on a double-click; a D-Bus tray item, which has no
    // double-click, on its activation. A single click and the right button leave it in the tray
    // (the tray opens the menu, which went with the icon).
    void trayMouseRestores_data() {
        QTest::addColumn<TNotifyArea::Mouse>("event");
        QTest::addColumn<bool>("restores");

        QTest::newRow("double-click") << TNotifyArea::Mouse::LeftDoubleClick << true;
        QTest::newRow("D-Bus item activated") << TNotifyArea::Mouse::Activate << true;
        QTest::newRow("single click") << TNotifyArea::Mouse::LeftUp << false;
        QTest::newRow("right click") << TNotifyArea::Mouse::RightUp << false;
    }
    void trayMouseRestores() {
        QFETCH(TNotifyArea::Mouse, event);
        QFETCH(bool, restores);

        Start(ThreePeople);
        Minimise();
        QCoreApplication::processEvents();
        QVERIFY(tray.iconShown);
        auto* menu = Child<QMenu>(*form, "PopupMenu1");
        QCOMPARE(tray.calls.back().record.Menu, menu);

        QSignalSpy menuShown(menu, &QMenu::aboutToShow);
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        tray.Fire(event);
        QCoreApplication::processEvents();
        QCOMPARE(!Hidden, restores);
        QCOMPARE(form->isVisible(), restores);
        QCOMPARE(tray.iconShown, !restores);
        QCOMPARE(menuShown.count(), 0);
    }

    void minimisedWithNoPeopleShowsProgramName() {
        Start(u"\"Tray\"=dword:00000001\n"_s);
        Minimise();
        QCOMPARE(form->windowTitle(), u"Orbilo2"_s);
        QCOMPARE(form->TrayIcon1->Hint(), u"Orbilo2"_s);
    }

    // Without a notification area the window stays reachable from the taskbar.
    void noNotificationAreaKeepsWindow() {
        tray.present = false;
        Start(ThreePeople);
        Minimise();
        QVERIFY(form->isVisible());
        QVERIFY(Hidden);
        QCOMPARE(form->windowTitle(), u"Anna in Oslo: 14:05 - Orbilo"_s);
    }

    void hiddenStartMinimisesAtFirstTick() {
        Start(QString(ThreePeople)
                  .replace(u"\"SavePos\"=dword:00000000"_s, u"\"SavePos\"=dword:00000001"_s) +
              u"\"Hidden\"=dword:00000001\n\"Left\"=dword:00000010\n\"Top\"=dword:00000010\n"
              "\"Width\"=dword:00000200\n\"Height\"=dword:00000100\n"_s);
        QVERIFY(!form->isVisible());
        QCOMPARE(form->windowTitle(), u"Anna in Oslo: 14:05 - Orbilo"_s);
        form->show(); // as the event loop's start does
        form->Timer1Timer(nullptr);
        QVERIFY(Application->Minimized());
        QVERIFY(!form->isVisible());
        QVERIFY(tray.iconShown);
    }

    // The texts are measured when the window is first shown: a start in the tray, shown
    // later, ends at the size and least size of a start shown at once, from stored bounds
    // smaller than the window can be as from larger ones.
    void textsFitAtFirstShow_data() {
        QTest::addColumn<QSize>("stored");
        QTest::newRow("larger than the least") << QSize(480, 260);
        QTest::newRow("smaller than the least") << QSize(100, 60);
    }
    void textsFitAtFirstShow() {
        QFETCH(QSize, stored);
        const auto start = [&](bool hidden) {
            StartWithBounds(QRect(QPoint(40, 30), stored), hidden);
        };
        start(false);
        const QSize least = form->minimumSize();
        const QSize shownSize = form->size();
        QVERIFY(shownSize.width() >= least.width() && shownSize.height() >= least.height());
        start(true);
        QVERIFY(!form->isVisible());
        form->show();
        QCOMPARE(form->minimumSize(), least);
        QCOMPARE(form->size(), shownSize);
    }

    // Every size a window, a tray or a scaled screen asks for has an image of its own.
    void appIconHasEverySize() {
        const QIcon icon = AppIcon();
        QList<QSize> sizes;
        for (int side : {16, 22, 24, 32, 48, 64, 96, 128, 256})
            sizes << QSize(side, side);
        QCOMPARE(icon.availableSizes(), sizes);
        for (const QSize& size : icon.availableSizes()) {
            const QImage image = icon.pixmap(size).toImage();
            QCOMPARE(image.size(), size);
            QVERIFY2(image.pixelColor(size.width() / 2, size.height() / 2).alpha() > 0,
                     "an empty image");
        }
    }

    // Bounds that leave the window off every screen come back onto it at the same size;
    // bounds on the screen are kept as stored.
    void storedBoundsComeBackOnScreen_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<bool>("kept");
        // Sizes above the window's least in every style (Windows' is the widest).
        QTest::newRow("off the screen") << QRect(3000, 2000, 480, 260) << false;
        QTest::newRow("a sliver seen") << QRect(-450, -240, 480, 260) << false;
        QTest::newRow("on the screen") << QRect(40, 30, 480, 260) << true;
    }
    void storedBoundsComeBackOnScreen() {
        QFETCH(QRect, stored);
        QFETCH(bool, kept);
        StartWithBounds(stored);
        form->Timer1Timer(nullptr); // the frame is known now: the outer size is put right
        const QRect screen = form->screen()->availableGeometry();
        const QRect placed = form->frameGeometry();
        QCOMPARE(placed.size(), stored.size());
        if (kept)
            QCOMPARE(placed, stored);
        else
            QVERIFY2(screen.contains(placed),
                     qPrintable(u"at %1,%2"_s.arg(placed.x()).arg(placed.y())));
    }

    // Placed at the size the window will have, never below its least size, and with its
    // frame: a window brought back from off every screen comes back whole.
    void storedBoundsComeBackWhole_data() {
        QTest::addColumn<QRect>("stored");
        // For a stored corner just off the top left: how much of the window, grown to its
        // least size, would show there. The least size depends on the style and font.
        QTest::addColumn<QSize>("sliver");
        QTest::newRow("far right and below") << QRect(3000, 2000, 288, 203) << QSize();
        QTest::newRow("far off, smaller than the window can be")
            << QRect(3000, 2000, 100, 60) << QSize();
        QTest::newRow("above and left, smaller") << QRect(-3000, -2000, 100, 60) << QSize();
        QTest::newRow("a sliver seen, smaller") << QRect(0, 0, 100, 60) << QSize(40, 20);
    }
    void storedBoundsComeBackWhole() {
        QFETCH(QRect, stored);
        QFETCH(QSize, sliver);
        if (sliver.isValid()) {
            Start(ThreePeople);
            const QSize least = form->minimumSize() + form->frameGeometry().size() - form->size();
            stored.moveTopLeft(
                QPoint(sliver.width() - least.width(), sliver.height() - least.height()));
        }
        StartWithBounds(stored);
        form->Timer1Timer(nullptr); // the frame is known now
        const QRect screen = form->screen()->availableGeometry();
        const QRect placed = form->frameGeometry();
        QVERIFY(form->width() >= form->minimumWidth());
        QVERIFY(form->height() >= form->minimumHeight());
        QVERIFY2(screen.contains(placed), qPrintable(u"at %1,%2 %3x%4 on %5x%6"_s.arg(placed.x())
                                                         .arg(placed.y())
                                                         .arg(placed.width())
                                                         .arg(placed.height())
                                                         .arg(screen.width())
                                                         .arg(screen.height())));
    }

    // Every kind of line reads well, in the theme's colours and under a pale highlight:
    // the text, measured where it is drawn, keeps 4.5:1 against the line's background. The
    // people outside their hours (Ben, Chen) carry the moon, and nobody else.
    void linesReadWell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("paleHighlight");
        for (const bool pale : {false, true}) {
            const QString palette = pale ? u", pale highlight"_s : QString();
            QTest::newRow(qPrintable(u"normal"_s + palette)) << 0 << false << pale;
            QTest::newRow(qPrintable(u"out of hours"_s + palette)) << 1 << false << pale;
            QTest::newRow(qPrintable(u"selected"_s + palette)) << 0 << true << pale;
            QTest::newRow(qPrintable(u"selected out of hours"_s + palette)) << 2 << true << pale;
        }
    }
    void linesReadWell() {
        QFETCH(int, row);
        QFETCH(bool, selected);
        QFETCH(bool, paleHighlight);
        Start(ThreePeople);
        QListWidget* list = form->PeopleList();
        if (paleHighlight) {
            QPalette pale = list->palette();
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                pale.setColor(group, QPalette::Highlight, QColor(0xcc, 0xe8, 0xff));
                pale.setColor(group, QPalette::HighlightedText, Qt::white);
            }
            list->setPalette(pale);
        }
        // Large and without smoothing, so the strokes of the text show its colour whole.
        QFont large = list->font();
        large.setPixelSize(40);
        large.setStyleStrategy(QFont::NoAntialias);
        list->setFont(large);
        list->setCurrentRow(selected ? row : -1);
        if (!selected)
            list->clearSelection();
        form->Timer2Timer(nullptr);
        QCOMPARE(Lines().at(row), (QStringList{u"Anna in Oslo = 14:05"_s, u"Ben in Lima = 8:05"_s,
                                               u"Chen in Perth = 21:35"_s})
                                      .at(row));
        for (int line = 0; line < list->count(); ++line)
            QCOMPARE(!list->item(line)->icon().isNull(), line != 0);

        const QImage image = list->viewport()->grab().toImage();
        const QRect place = list->visualItemRect(list->item(row)).intersected(image.rect());
        QVERIFY(place.height() > 20);
        // The line's background at its corner, clear of the moon and of any focus frame.
        const QColor background = image.pixelColor(place.left() + 2, place.top() + 2);
        // The text's colour is where it contrasts most: the moon lies left of the text.
        double contrast = 1;
        for (int y = place.top() + 2; y < place.bottom() - 1; ++y)
            for (int x = place.left() + list->iconSize().width() + 6; x < place.right() - 1; ++x)
                contrast = std::max(contrast, ContrastRatio(image.pixelColor(x, y), background));
        QVERIFY2(contrast >= ReadableContrast, qPrintable(u"contrast %1:1"_s.arg(contrast)));
    }

    // The colours a line gets from any palette: the text keeps 4.5:1 against its background,
    // in the active and the inactive window, and a line outside the hours is set apart from
    // the others by its colour too where the palette leaves room for it.
    void lineColoursFromThePalette_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("the application's") << QApplication::palette();
        QPalette pale = QApplication::palette();
        pale.setColor(QPalette::Highlight, QColor(0xcc, 0xe8, 0xff));
        pale.setColor(QPalette::HighlightedText, Qt::white);
        QTest::newRow("pale highlight, light text") << pale;
        QPalette mid = QApplication::palette();
        mid.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        mid.setColor(QPalette::HighlightedText, Qt::white);
        QTest::newRow("middle blue highlight, white text") << mid;
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
        dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        dark.setColor(QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc));
        QTest::newRow("dark") << dark;
        QPalette grey = QApplication::palette();
        grey.setColor(QPalette::Base, QColor(0xa0, 0xa0, 0xa0));
        grey.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
        QTest::newRow("grey on grey") << grey;
    }
    void lineColoursFromThePalette() {
        QFETCH(QPalette, palette);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (const bool outside : {false, true}) {
                for (const bool selected : {false, true}) {
                    const TRowColours colours = PeopleRowColours(palette, group, outside, selected);
                    const double contrast = ContrastRatio(colours.Text, colours.Background);
                    QVERIFY2(contrast >= ReadableContrast,
                             qPrintable(u"group %1, outside %2, selected %3: %4:1"_s.arg(group)
                                            .arg(outside)
                                            .arg(selected)
                                            .arg(contrast)));
                }
            }
            const TRowColours plain = PeopleRowColours(palette, group, false, false);
            const TRowColours outside = PeopleRowColours(palette, group, true, false);
            if (ContrastRatio(plain.Text, plain.Background) > MutedContrast + 1)
                QVERIFY(outside.Text != plain.Text);
        }
    }

    void pauseTogglesTimersAndLabel() {
        Start(ThreePeople);
        auto* label = form->VersionLabel();
        auto* image = form->ClockPicture();
        QTest::mouseDClick(image, Qt::LeftButton);
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(!form->Timer2->Enabled());
        QCOMPARE(label->text(), u"Paused"_s);
        QVERIFY(label->isEnabled());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));

        QTest::mouseDClick(image, Qt::LeftButton);
        QVERIFY(form->Timer1->Enabled());
        QVERIFY(form->Timer2->Enabled());
        QCOMPARE(label->text(), u"2.3"_s);
        QVERIFY(!label->isEnabled());
        QVERIFY(label->palette().color(QPalette::WindowText) != QColor(Qt::red));
    }

    void quitPathsSaveOnce_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("Quit button") << u"quit"_s << false;
        QTest::newRow("tray Exit") << u"exit"_s << true;
        QTest::newRow("close box") << u"close"_s << false;
        QTest::newRow("end request while in the tray") << u"request"_s << true;
    }
    void quitPathsSaveOnce() {
        QFETCH(QString, path);
        QFETCH(bool, hidden);
        Start(ThreePeople);
        if (hidden)
            Minimise();
        const auto quit = [&] {
            if (path == u"quit"_s)
                form->QuitButton()->click();
            else if (path == u"exit"_s)
                form->ExitItem()->trigger();
            else if (path == u"request"_s)
                form->CloseAndEnd();
            else
                form->close();
        };
        People[2].Name = u"Bea"_s;
        QVERIFY(EndsProgram(quit));
        QVERIFY(!form->Timer1->Enabled());
        const QString saved = Store().ReadFile();
        QVERIFY(saved.contains(u"\"Name2\"=\"Bea\""_s));
        QVERIFY(saved.contains(u"\"DFormat\"=\"h:mm\""_s));
        QVERIFY(saved.contains(u"\"Hidden\"=dword:0000000%1"_s.arg(hidden ? 1 : 0)));

        // Each path saves exactly once: with the store unwritable, one failure box each.
        SKIP_ON_WINDOWS("a store file whose folder cannot be made");
        ForgetBoxes();
        QFile::remove(Store().Path());
        QDir(Store().Path()).removeRecursively();
        QDir().rmdir(QFileInfo(Store().Path()).path());
        QFile blocker(QFileInfo(Store().Path()).path()); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        form->Timer2->SetEnabled(true);
        if (!hidden)
            form->show();
        QVERIFY(EndsProgram(quit));
        QCOMPARE(Boxes().size(), 1);
        QVERIFY(Boxes()[0].startsWith(u"error: "_s));
    }

    // The team list is followed from the start: its people join the list with the mark, the
    // lines read as any other's. A list that breaks is told in one box a start, and in none
    // while the window is minimised; the people stay as last read.
    void followsTheTeamList_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("shown") << false;
        QTest::newRow("minimised") << true;
    }
    void followsTheTeamList() {
        QFETCH(bool, minimised);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"team.csv"_s);
        const auto write = [&](const QByteArray& bytes) { WriteWhole(path, bytes); };
        write("name,location,offset\nDee,Delhi,+05:30\nben,Lima,-05:00\n");
        Start(ThreePeople + u"\"TeamList\"=\"%1\"\n"_s.arg(path));
        QCOMPARE(Lines(), (QStringList{u"Anna in Oslo = 14:05"_s, u"ben in Lima = 9:05"_s,
                                       u"Chen in Perth = 21:35"_s, u"Dee in Delhi = 19:35"_s}));
        QList<bool> marked;
        for (int i = 0; i < form->PeopleList()->count(); ++i)
            marked << form->PeopleList()->item(i)->data(TeamPersonRole).toBool();
        QCOMPARE(marked, (QList<bool>{false, true, false, true}));
        QVERIFY(Boxes().isEmpty());

        if (minimised)
            Minimise();
        TTeamFollower& follower = FollowerOf(form->TeamFollowing());
        for (const QByteArray& broken : {"name\nDee\n"_ba, "nobody,here\n"_ba}) {
            QSignalSpy read(&follower, &TTeamFollower::Read);
            write(broken);
            QVERIFY(read.wait(5000));
            QCoreApplication::processEvents(); // the box is opened after the reading
        }
        QCOMPARE(Boxes(), minimised ? QStringList()
                                    : QStringList{u"warning: Could not read the team list: the "
                                                  "header has no 'zone' or 'offset' column. Last "
                                                  "updated 5/03/2024 14:05. The people from its "
                                                  "last reading are kept."_s});
        QCOMPARE(PeopleCount, 4);
        QCOMPARE(TeamPeopleCount(), 2);
    }

    // Every path that changes the people ends in one notice, which the list and the People
    // submenu follow with one rebuild. List Management, an import through it included, tells
    // when it closes, never behind the open editor.
    void everyChangePathTellsOnce_data() {
        QTest::addColumn<TChangePath>("path");
        QTest::addColumn<QStringList>("lines");
        const QStringList withZoe{u"Anna in Oslo = 14:05"_s, u"Ben in Lima = 8:05"_s,
                                  u"Chen in Perth = 21:35"_s, u"Zoe in Accra = 14:05"_s};
        QTest::newRow("List Management's close")
            << TChangePath::ListManagement
            << QStringList{u"Chen in Perth = 21:35"_s, u"Ben in Lima = 8:05"_s};
        QTest::newRow("a window import") << TChangePath::WindowImport << withZoe;
        QTest::newRow("a hand-over") << TChangePath::HandOver << withZoe;
        QTest::newRow("a team reading")
            << TChangePath::TeamReading
            << QStringList{u"Anna in Oslo = 14:05"_s, u"Ben in Lima = 8:05"_s,
                           u"Chen in Perth = 21:35"_s, u"Dee in Delhi = 19:35"_s,
                           u"Zoe in Accra = 14:05"_s};
    }
    void everyChangePathTellsOnce() {
        QFETCH(TChangePath, path);
        QTemporaryDir dir;
        const QString team = dir.filePath(u"team.csv"_s);
        const QByteArray dee = "name,location,offset\nDee,Delhi,+05:30\n";
        const QByteArray zoe = "name,location,offset\nZoe,Accra,+00:00\n";
        const bool following = path == TChangePath::TeamReading;
        WriteWhole(team, following ? dee : zoe);
        Start(ThreePeople + (following ? u"\"TeamList\"=\"%1\"\n"_s.arg(team) : QString()));
        QSignalSpy notices(&PeopleOwner(), &TPeopleOwner::PeopleChanged);
        QSignalSpy rebuilds(form->PeopleList()->model(), &QAbstractItemModel::modelReset);
        int toldWhileOpen = -1;
        switch (path) {
        case TChangePath::ListManagement:
        case TChangePath::WindowImport:
            WithModal([this] { form->ListButton()->click(); },
                      [&] {
                          auto* form2 = As<TForm2>(QApplication::activeModalWidget());
                          QVERIFY(form2);
                          if (path == TChangePath::ListManagement) {
                              form2->PersonList()->setCurrentRow(0);
                              form2->RemoveButton()->click();
                          } else {
                              form2->ChooseImportFile = [team] { return team; };
                              WhenModal([](QWidget* preview) {
                                  Click(preview, &TImportPreview::OkButton);
                              });
                              form2->ImportButton()->click();
                          }
                          toldWhileOpen = int(notices.count() + rebuilds.count());
                          form2->CloseButton()->click();
                      });
            QCOMPARE(toldWhileOpen, 0);
            break;
        case TChangePath::HandOver:
            QCOMPARE(AnswerImportRequest(ImportRequest(TTeamFormat::Csv, zoe)).left(2), "0\n"_ba);
            break;
        case TChangePath::TeamReading: {
            QSignalSpy read(&FollowerOf(form->TeamFollowing()), &TTeamFollower::Read);
            WriteWhole(team, dee + "Zoe,Accra,+00:00\n");
            QVERIFY(read.wait(5000));
            break;
        }
        }
        QCOMPARE(notices.count(), 1);
        QCOMPARE(rebuilds.count(), 1);
        QTEST(Lines(), "lines");
        QCOMPARE(Child<QMenu>(*form, "PeopleSubmenu")->actions().size(), Lines().size());
    }

    // A list that was never read leaves the people as stored, and says so once.
    void teamListNeverRead() {
        QTemporaryDir dir;
        Start(ThreePeople + u"\"TeamList\"=\"%1\"\n"_s.arg(dir.filePath(u"gone.csv"_s)));
        QCoreApplication::processEvents();
        form->TeamFollowing().UpdateNow();
        QCoreApplication::processEvents();
        QCOMPARE(Boxes(), QStringList{u"warning: Could not read the team list: the file does not "
                                      "exist."_s});
        QCOMPARE(Lines().size(), 3);
    }
};

ORBILO_GUI_TEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"
