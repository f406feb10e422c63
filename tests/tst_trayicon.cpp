/*
 * Exercises the tray icon component and the tray face that writes into it, with a fake
 * notification area that logs calls instead of a real system tray. A test builds the tray over
 * log_, drives it through its setters, through Application's minimise and restore or through mouse
 * events fired from the log, and then compares the Add, Modify and Delete calls with the window's
 * visibility. InitTest must run before the tray is made, since the tray takes its tip and icon at
 * creation. The face tests add three people at fixed offsets and check titles, tips, menu captions
 * and menu icons. Near the end, the meaning of system activations and the real area without a tray
 * host are checked without the fake.
 */
#include "Application.h"
#include "ClockBoard.h"
#include "Exceptions.h"
#include "FakeNotifyArea.h"
#include "GuiTestBase.h"
#include "MessageDlg.h"
#include "TrayFace.h"
#include "TrayIcon.h"
#include "Unit6.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;
using Mouse = TNotifyArea::Mouse;

namespace {

const QString Title = QStringLiteral("Orbilo2");

// Needs a running GUI application, because QPixmap does. Two calls give icons with different cache
// keys even for the same colour, so a test can tell by key which icon it got back.
QIcon FilledIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Counts the raises of a notify event and remembers what was true when it ran.
struct EventProbe {
    // A count of 0 means the event never ran and the other fields still hold their defaults. After
    // several raises they describe the last one.
    int count = 0;
    QObject* sender = nullptr;
    bool windowVisible = false;
    bool iconShown = false;
};

// The tray's face over three people, with the submenu under a People entry of its own.
struct TFaceScene {
    TClockBoard board;
    QAction peopleEntry;
    // Declared last because its constructor takes the address of peopleEntry and a reference to
    // board. Members are built in declaration order and destroyed in reverse, so both exist for as
    // long as the face does.
    TTrayFace face;

    TFaceScene(QWidget& owner, TTrayIcon& icon) : face(&owner, icon, &peopleEntry, board) {}
    // The entries' texts, top to bottom.
    QStringList Entries() const {
        // Reads the submenu's actions afresh, so the result also fits after RebuildEntries has
        // replaced them.
        QStringList texts;
        for (const QAction* entry : face.PeopleSubmenu()->actions())
            texts << entry->text();
        return texts;
    }
    void AddEveryEntry() {
        // People are numbered from 1, and PeopleCount is read at the time of the call. A setup
        // step that changes the count must do so before calling this.
        for (int n = 1; n <= PeopleCount; ++n)
            face.AddEntry(n);
    }
};

} // namespace

using FaceStep = std::function<void(TFaceScene&)>;
// Lets a FaceStep travel through QTest's data columns, which store their values as QVariant. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(FaceStep)

class TestTrayIcon : public TGuiTestBase {
    Q_OBJECT

    void InitTest() override;
    void CleanupTest() override;

private Q_SLOTS:
    void initTestCase();

    void creationTakesApplicationIcon();
    void creationTipFromTitle_data();
    void creationTipFromTitle();
    void creationWhileMinimised();

    void hint_data();
    void hint();
    void hintSameTextSendsNothing();
    void hintWhileInactiveReachesNextAdd();

    void active_data();
    void active();
    void separateIcon_data();
    void separateIcon();
    void icon();

    void minimiseAndRestore_data();
    void minimiseAndRestore();
    void restoreKeepsSeparateIcon();
    void minimiseInactive();
    void minimiseWithoutArea();
    void areaAppearingLaterIsUsed();
    void failedAddOnMinimise();
    void failedAddFromActive();

    void destroyTakesIconAway();
    void destroyGivesHandlersBack();
    void secondIconTakesNothing();

    void face_data();
    void face();
    void peopleMenuMoonsOnClearGround();

    void mouse_data();
    void mouse();
    void rightClick_data();
    void rightClick();
    void menuGoesWithIcon();
    void activationMeaning_data();
    void activationMeaning();

    void systemAreaWithoutTrayHost();

private:
    // The area made here writes into log_ and takes its answers from it, so a test can change
    // log_.present or log_.refuseAdd before or after this call.
    void MakeTray() { tray_ = std::make_unique<TTrayIcon>(nullptr, FakeNotifyArea::Make(log_)); }
    // Three people for the People menu, and the tray.
    void MakeMenuTray() {
        // Slot 0 stays unused. The two numbers are hours and minutes of difference and the flag
        // says ahead or behind: against 14:05 at home, Ben is 6:00 behind at 8:05 and Chen 7:30
        // ahead at 21:35.
        PeopleCount = 3;
        People[1] = {u"Anna"_s, 0, 0, u"Oslo"_s, true};
        People[2] = {u"Ben"_s, 6, 0, u"Lima"_s, false};
        People[3] = {u"Chen"_s, 7, 30, u"Perth"_s, true};
        MakeTray();
    }
    // Minimises with the component off, so that it only takes note, then forgets the calls.
    void MinimiseInactive() {
        // The tray must exist and be inactive here. With an active one this would already add the
        // icon and hide the window.
        Application->Minimize();
        log_.calls.clear();
    }
    // Installs a handler that keeps the address of the probe, so the probe has to outlive any
    // raise of the event. It reads form_ and log_ during the raise, which lets a test check the
    // order of steps and not just the end state.
    void Probe(TNotifyEvent& event, EventProbe& probe) {
        event = [this, &probe](QObject* sender) {
            ++probe.count;
            probe.sender = sender;
            probe.windowVisible = form_->isVisible();
            probe.iconShown = log_.iconShown;
        };
    }

    // Declared before tray_ and so destroyed after it: the tray's destructor still sends a Delete
    // that is recorded here.
    FakeNotifyArea::Log log_;
    std::unique_ptr<QWidget> form_;
    std::unique_ptr<TTrayIcon> tray_;
};

void TestTrayIcon::initTestCase() {
    // Gives the application a real icon. Null icons all have the cache key 0, so without this the
    // comparison in creationTakesApplicationIcon would pass for a tray that took no icon at all.
    QApplication::setWindowIcon(FilledIcon(Qt::blue));
}

void TestTrayIcon::InitTest() {
    // Puts back the switches a test may have turned, such as present and refuseAdd, along with the
    // recorded calls.
    log_ = {};
    // Must precede MakeTray, which reads the title once for the tip. A test wanting another tip
    // sets the title again before making its tray.
    Application->SetTitle(Title);
    form_ = std::make_unique<QWidget>();
    form_->show();
    Application->SetMainForm(form_.get());
}

void TestTrayIcon::CleanupTest() {
    // The tray goes first. Its destructor puts back the Application handlers it found, so clearing
    // OnMinimize and OnRestore any earlier would be undone; the ones from destroyGivesHandlersBack
    // refer to locals that are gone by now.
    tray_.reset();
    form_.reset();
    Application->OnMinimize = {};
    Application->OnRestore = {};
}

void TestTrayIcon::creationTakesApplicationIcon() {
    MakeTray();
    // Equal cache keys mean the same icon data, which is a stricter check than icons that look
    // alike.
    QCOMPARE(tray_->Icon().cacheKey(), QApplication::windowIcon().cacheKey());
    QVERIFY(!tray_->Active());
    QVERIFY(tray_->Hint().isEmpty());
    QVERIFY(log_.calls.empty());

    // With a separate icon the add happens while the window is shown, so the first record can be
    // examined without minimising.
    tray_->SetSeparateIcon(true);
    tray_->SetActive(true);
    QCOMPARE(log_.Calls(), QStringList{u"Add"_s});
    QCOMPARE(log_.calls[0].record.Icon.cacheKey(), QApplication::windowIcon().cacheKey());
}

void TestTrayIcon::creationTipFromTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("hasTip");

    QTest::newRow("title") << Title << Title << true;
    QTest::newRow("no title") << QString() << QString() << false;
    // The tip holds at most 63 UTF-16 units, so 70 characters lose their last 7.
    QTest::newRow("long title") << QString(70, u'x') << QString(63, u'x') << true;
}

void TestTrayIcon::creationTipFromTitle() {
    QFETCH(QString, title);
    QFETCH(QString, tip);
    QFETCH(bool, hasTip);

    Application->SetTitle(title);
    MakeTray();
    Application->SetTitle(u"Later"_s); // the tip is taken once, at creation
    tray_->SetSeparateIcon(true);
    tray_->SetActive(true);
    QCOMPARE(log_.Calls(), QStringList{u"Add"_s});
    QCOMPARE(log_.calls[0].record.Tip, tip);
    QCOMPARE(log_.calls[0].record.HasTip, hasTip);
}

void TestTrayIcon::creationWhileMinimised() {
    // No tray exists yet to hear this event. The later Add, where a shown window would give a
    // Delete, proves that the new tray learns the minimised state from Application.
    Application->Minimize();
    MakeTray();
    tray_->SetActive(true);
    QCOMPARE(log_.Calls(), QStringList{u"Add"_s});
    QVERIFY(log_.iconShown);
}

void TestTrayIcon::hint_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("hasTip");

    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\x8D"); // two UTF-16 units
    QTest::newRow("short") << u"3:15 in Oslo"_s << u"3:15 in Oslo"_s << true;
    QTest::newRow("63 characters") << QString(63, u'a') << QString(63, u'a') << true;
    QTest::newRow("64 characters") << QString(64, u'a') << QString(63, u'a') << true;
    // The 62 letters leave one unit free, but the emoji needs two. Cutting at 63 would keep half a
    // surrogate pair, so the whole pair is dropped and 62 units remain.
    QTest::newRow("pair across the cut")
        << QString(62, u'a') + emoji + u'b' << QString(62, u'a') << true;
    // Here 61 letters and the pair make exactly 63 units, so the pair stays and just the final b
    // is lost.
    QTest::newRow("pair before the cut")
        << QString(61, u'a') + emoji + u'b' << QString(61, u'a') + emoji << true;
    // An empty hint does not fall back on the application title: the record says that there is no
    // tip.
    QTest::newRow("empty: no title") << QString() << QString() << false;
}

void TestTrayIcon::hint() {
    QFETCH(QString, hint);
    QFETCH(QString, tip);
    QFETCH(bool, hasTip);

    MakeTray();
    tray_->SetActive(true);
    // Makes the row's hint a real change. Without it a row whose hint equalled the tip taken at
    // creation would send nothing.
    tray_->SetHint(u"previous"_s);
    log_.calls.clear();

    // The icon is not in the area while the window is shown; the change is sent all the same.
    tray_->SetHint(hint);
    // The property keeps the full text; the cut to 63 units applies to the record alone. For 64
    // letters Hint() returns 64 and Tip has 63.
    QCOMPARE(tray_->Hint(), hint);
    QCOMPARE(log_.Calls(), QStringList{u"Modify"_s});
    QCOMPARE(log_.calls[0].record.Tip, tip);
    QCOMPARE(log_.calls[0].record.HasTip, hasTip);
}

void TestTrayIcon::hintSameTextSendsNothing() {
    MakeTray();
    tray_->SetActive(true);
    tray_->SetHint(u"Oslo"_s);
    log_.calls.clear();

    tray_->SetHint(u"Oslo"_s);
    QVERIFY(log_.calls.empty());
    // The comparison is case-sensitive, so a change of case alone is sent.
    tray_->SetHint(u"OSLO"_s);
    QCOMPARE(log_.Calls(), QStringList{u"Modify"_s});
}

void TestTrayIcon::hintWhileInactiveReachesNextAdd() {
    MakeTray();
    tray_->SetHint(u"Oslo"_s);
    QVERIFY(log_.calls.empty());

    tray_->SetActive(true);
    Application->Minimize();
    // The Delete comes from switching on while the window is shown, when no icon is wanted. The
    // Add follows from the minimise and carries the hint set earlier.
    QCOMPARE(log_.Calls(), (QStringList{u"Delete"_s, u"Add"_s}));
    QCOMPARE(log_.calls[1].record.Tip, u"Oslo"_s);
}

void TestTrayIcon::active_data() {
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<bool>("separate");
    QTest::addColumn<QStringList>("callsOn");
    QTest::addColumn<QStringList>("callsOnAgain");

    const QStringList add{u"Add"_s};
    const QStringList del{u"Delete"_s};
    // Active alone does not show the icon: it also takes a minimised program or a separate icon.
    // When neither holds, switching on sends a Delete, and sends it again on a repeat, though no
    // icon is there.
    QTest::newRow("shown") << false << false << del << del;
    QTest::newRow("shown, separate icon") << false << true << add << QStringList();
    QTest::newRow("minimised") << true << false << add << QStringList();
    QTest::newRow("minimised, separate icon") << true << true << add << QStringList();
}

void TestTrayIcon::active() {
    QFETCH(bool, minimised);
    QFETCH(bool, separate);
    QFETCH(QStringList, callsOn);
    QFETCH(QStringList, callsOnAgain);

    MakeTray();
    tray_->SetSeparateIcon(separate);
    // Done before switching on, so the expected Add comes from SetActive and not from the
    // minimise.
    if (minimised)
        MinimiseInactive();
    QVERIFY(log_.calls.empty());

    tray_->SetActive(true);
    QVERIFY(tray_->Active());
    QCOMPARE(log_.Calls(), callsOn);
    // The icon should be in the area exactly in the rows that expect an Add; the shown row expects
    // a Delete and so no icon.
    QCOMPARE(log_.iconShown, callsOn == QStringList{u"Add"_s});

    // The setter acts on an unchanged value too; an icon already there is not added twice.
    log_.calls.clear();
    tray_->SetActive(true);
    QCOMPARE(log_.Calls(), callsOnAgain);

    log_.calls.clear();
    tray_->SetActive(false);
    // Switching off sends the Delete in all four rows, also in the one where no icon was ever
    // added.
    QCOMPARE(log_.Calls(), QStringList{u"Delete"_s});
    QVERIFY(!log_.iconShown);
}

void TestTrayIcon::separateIcon_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<QStringList>("callsOn");
    QTest::addColumn<QStringList>("callsOff");

    // While inactive, the setting is just remembered and the area hears nothing.
    QTest::newRow("inactive") << false << false << QStringList() << QStringList();
    QTest::newRow("inactive, minimised") << false << true << QStringList() << QStringList();
    QTest::newRow("active, shown")
        << true << false << QStringList{u"Add"_s} << QStringList{u"Delete"_s};
    // The icon is in the area already and stays while minimised.
    QTest::newRow("active, minimised") << true << true << QStringList() << QStringList();
}

void TestTrayIcon::separateIcon() {
    QFETCH(bool, active);
    QFETCH(bool, minimised);
    QFETCH(QStringList, callsOn);
    QFETCH(QStringList, callsOff);

    MakeTray();
    if (minimised)
        MinimiseInactive();
    tray_->SetActive(active);
    // Drops what SetActive sent, a Delete or an Add depending on the row, so callsOn covers the
    // setter under test alone.
    log_.calls.clear();

    tray_->SetSeparateIcon(true);
    QVERIFY(tray_->SeparateIcon());
    QCOMPARE(log_.Calls(), callsOn);

    log_.calls.clear();
    tray_->SetSeparateIcon(false);
    QCOMPARE(log_.Calls(), callsOff);
    // Once the separate icon is off, being minimised is the one remaining reason to show an icon,
    // and it counts only for an active tray.
    QCOMPARE(log_.iconShown, active && minimised);
}

void TestTrayIcon::icon() {
    MakeTray();
    tray_->SetActive(true);
    log_.calls.clear();

    // Setting the icon it already has is no change, so nothing is sent.
    tray_->SetIcon(tray_->Icon());
    QVERIFY(log_.calls.empty());

    const QIcon red = FilledIcon(Qt::red);
    tray_->SetIcon(red);
    QCOMPARE(tray_->Icon().cacheKey(), red.cacheKey());
    // As with the hint, the change is sent as a Modify even though the window is shown and the
    // icon is not in the area.
    QCOMPARE(log_.Calls(), QStringList{u"Modify"_s});
    QCOMPARE(log_.calls[0].record.Icon.cacheKey(), red.cacheKey());

    // The Add that follows must carry the new icon too, not the one taken at creation.
    Application->Minimize();
    QCOMPARE(log_.calls.back().record.Icon.cacheKey(), red.cacheKey());
}

void TestTrayIcon::minimiseAndRestore_data() {
    QTest::addColumn<bool>("byWindow");

    // One row minimises through Application, the other through the window's own state, as a click
    // on its minimise button would. Both must end in the same calls and events.
    QTest::newRow("by the program") << false;
    QTest::newRow("by the window") << true;
}

void TestTrayIcon::minimiseAndRestore() {
    QFETCH(bool, byWindow);

    MakeTray();
    tray_->SetActive(true);
    log_.calls.clear();
    EventProbe minimised;
    EventProbe restored;
    Probe(tray_->OnMinimize, minimised);
    Probe(tray_->OnRestore, restored);

    if (byWindow)
        form_->setWindowState(form_->windowState() | Qt::WindowMinimized);
    else
        Application->Minimize();
    // Lets pending window events run, since a change of window state may reach the program through
    // the event loop.
    QCoreApplication::processEvents();
    QVERIFY(Application->Minimized());
    QCOMPARE(log_.Calls(), QStringList{u"Add"_s});
    QCOMPARE(log_.calls[0].record.Tip, Title);
    QVERIFY(!form_->isVisible());
    QCOMPARE(minimised.count, 1);
    QCOMPARE(minimised.sender, Application);
    // Checks the order within a minimise: by the time OnMinimize runs, the icon has been added and
    // the window hidden. The sender is Application and not the tray.
    QVERIFY(!minimised.windowVisible);
    QVERIFY(minimised.iconShown);

    Application->Restore();
    QCoreApplication::processEvents();
    QVERIFY(!Application->Minimized());
    QVERIFY(form_->isVisible());
    // Visible is not enough after a restore, because Qt also counts a minimised window as visible.
    QVERIFY(!form_->isMinimized());
    // The log was not cleared after the minimise, so this checks the whole round trip: one Add,
    // then one Delete.
    QCOMPARE(log_.Calls(), (QStringList{u"Add"_s, u"Delete"_s}));
    QVERIFY(!log_.iconShown);
    QCOMPARE(restored.count, 1);
    QCOMPARE(restored.sender, Application);
    // OnRestore runs after the window is back, so a handler may already work with a visible
    // window.
    QVERIFY(restored.windowVisible);
    QCOMPARE(minimised.count, 1);
}

void TestTrayIcon::restoreKeepsSeparateIcon() {
    MakeTray();
    tray_->SetSeparateIcon(true);
    tray_->SetActive(true);

    Application->Minimize();
    QVERIFY(!form_->isVisible());
    Application->Restore();
    QVERIFY(form_->isVisible());
    // One Add covers switching on, minimising and restoring: the minimise finds the icon in place
    // and the restore leaves it there, while the window still hides and returns.
    QCOMPARE(log_.Calls(), QStringList{u"Add"_s});
    QVERIFY(log_.iconShown);
}

void TestTrayIcon::minimiseInactive() {
    MakeTray();
    EventProbe minimised;
    EventProbe restored;
    Probe(tray_->OnMinimize, minimised);
    Probe(tray_->OnRestore, restored);

    Application->Minimize();
    // A minimised widget still counts as visible in Qt, while a hidden one does not. These two
    // checks together mean that the window sits in the taskbar and was not hidden to the tray.
    QVERIFY(form_->isVisible());
    QVERIFY(form_->isMinimized());
    QCOMPARE(minimised.count, 1);

    Application->Restore();
    QCOMPARE(restored.count, 1);
    // The events are passed on while the tray is inactive, but the area is never called.
    QVERIFY(log_.calls.empty());
}

void TestTrayIcon::minimiseWithoutArea() {
    // The area reports that it is not there. Minimising then does not even attempt an Add, and no
    // error is shown, but the events still run.
    log_.present = false;
    MakeTray();
    tray_->SetActive(true);
    log_.calls.clear();
    EventProbe minimised;
    EventProbe restored;
    Probe(tray_->OnMinimize, minimised);
    Probe(tray_->OnRestore, restored);

    // Without an icon to come back through, the window keeps its taskbar entry.
    Application->Minimize();
    QVERIFY(form_->isVisible());
    QCOMPARE(minimised.count, 1);

    Application->Restore();
    QCOMPARE(restored.count, 1);
    QVERIFY(log_.calls.empty());
}

// The area is asked whether it is there when an icon is wanted, not before: the system
// area settles on a kind of tray at its first answer.
void TestTrayIcon::areaAppearingLaterIsUsed() {
    log_.present = false;
    MakeTray();
    tray_->SetActive(true);
    tray_->SetHint(u"Oslo"_s);
    // Neither the Delete from switching on nor the Modify from the hint asks the question.
    QCOMPARE(log_.asked, 0);

    Application->Minimize();
    QCOMPARE(log_.asked, 1);
    QVERIFY(form_->isVisible());
    Application->Restore();

    log_.present = true;
    log_.calls.clear();
    Application->Minimize();
    // One more than before: the restore in between did not ask, and the earlier no was not kept as
    // a final answer.
    QCOMPARE(log_.asked, 2);
    QCOMPARE(log_.Calls(), QStringList{u"Add"_s});
    QVERIFY(!form_->isVisible());

    // A host that goes away while the icon is shown: the next minimise stays in the taskbar.
    Application->Restore();
    // Set after the restore, so the icon has already been taken away and the empty log below
    // belongs to the last minimise alone.
    log_.present = false;
    log_.calls.clear();
    Application->Minimize();
    QVERIFY(log_.calls.empty());
    QVERIFY(form_->isVisible());
}

void TestTrayIcon::failedAddOnMinimise() {
    QStringList boxes;
    bool errorBoxes = true;
    // Takes the place of the message box, which would otherwise wait for a user. It collects the
    // text and answers OK; errorBoxes turns false for good at the first box of another type or
    // with other buttons.
    SetMessageDlgHook([&](const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
        boxes << text;
        errorBoxes = errorBoxes && type == TMsgDlgType::mtError && buttons == mbOK;
        return int(mrOk);
    });
    log_.refuseAdd = true;
    MakeTray();
    tray_->SetActive(true);
    log_.calls.clear();
    EventProbe minimised;
    Probe(tray_->OnMinimize, minimised);

    Application->Minimize();
    // A refused Add during a minimise is reported in a box, as no caller is there to catch an
    // exception. The window stays visible and OnMinimize still runs.
    QCOMPARE(boxes, QStringList{u"Cannot create shell notification icon"_s});
    QVERIFY(errorBoxes);
    QVERIFY(form_->isVisible());
    QCOMPARE(minimised.count, 1);
    QCOMPARE(log_.Calls(), QStringList{u"Add"_s});

    Application->Restore();
    // The refusal is not remembered: the next minimise tries again, succeeds and hides the window.
    // The box count staying at 1 shows that no second error came up.
    log_.refuseAdd = false;
    log_.calls.clear();
    Application->Minimize();
    QCOMPARE(log_.Calls(), QStringList{u"Add"_s});
    QVERIFY(log_.iconShown);
    QVERIFY(!form_->isVisible());
    QCOMPARE(boxes.size(), 1);
}

void TestTrayIcon::failedAddFromActive() {
    MakeTray();
    // With the program already minimised, SetActive itself makes the Add, so the failure reaches
    // its caller as an exception instead of a box.
    MinimiseInactive();
    log_.refuseAdd = true;

    QString message;
    try {
        tray_->SetActive(true);
    } catch (const EOutOfResources& error) {
        message = error.Message();
    }
    QCOMPARE(message, u"Cannot create shell notification icon"_s);
    // The property is set although the Add failed. The second SetActive(true) is therefore an
    // unchanged value, and it works as a retry because the setter acts on those too.
    QVERIFY(tray_->Active());

    log_.refuseAdd = false;
    tray_->SetActive(true);
    // The refused attempt is logged as well, hence two Adds for one icon.
    QCOMPARE(log_.Calls(), (QStringList{u"Add"_s, u"Add"_s}));
    QVERIFY(log_.iconShown);
}

void TestTrayIcon::destroyTakesIconAway() {
    MakeTray();
    tray_->SetActive(true);
    Application->Minimize();
    QVERIFY(log_.iconShown);
    log_.calls.clear();

    tray_.reset();
    QCOMPARE(log_.Calls(), QStringList{u"Delete"_s});
    QVERIFY(!log_.iconShown);
}

void TestTrayIcon::destroyGivesHandlersBack() {
    int previousMinimize = 0;
    int previousRestore = 0;
    Application->OnMinimize = [&previousMinimize](QObject*) { ++previousMinimize; };
    Application->OnRestore = [&previousRestore](QObject*) { ++previousRestore; };

    MakeTray();
    EventProbe minimised;
    Probe(tray_->OnMinimize, minimised);
    Application->Minimize();
    Application->Restore();
    QCOMPARE(minimised.count, 1);
    // While the tray lives it takes the place of the earlier handlers and does not call them; its
    // own OnMinimize gets the event instead.
    QCOMPARE(previousMinimize, 0);
    QCOMPARE(previousRestore, 0);

    tray_.reset();
    Application->Minimize();
    Application->Restore();
    // After the tray is gone, one minimise and one restore reach the earlier handlers once each.
    QCOMPARE(previousMinimize, 1);
    QCOMPARE(previousRestore, 1);
}

// An icon beside the program's own (one for a chosen person) leaves the minimise and restore
// to the program's icon, while it lives and after it is gone.
void TestTrayIcon::secondIconTakesNothing() {
    MakeTray();
    tray_->SetActive(true);
    EventProbe minimised;
    EventProbe restored;
    Probe(tray_->OnMinimize, minimised);
    Probe(tray_->OnRestore, restored);
    // Declared before the second tray so that it outlives it and can record the Delete from its
    // destruction.
    FakeNotifyArea::Log secondLog;
    auto second =
        std::make_unique<TTrayIcon>(nullptr, FakeNotifyArea::Make(secondLog), TTrayTakeOver::None);
    second->SetSeparateIcon(true);
    second->SetActive(true);
    EventProbe secondMinimised;
    Probe(second->OnMinimize, secondMinimised);

    // Round 1 runs with the second icon alive, round 2 after it was destroyed at the end of round
    // 1. The counts equal the round number, so the program's icon gets each event exactly once in
    // both.
    for (int round = 1; round <= 2; ++round) {
        log_.calls.clear();
        Application->Minimize();
        QVERIFY(!form_->isVisible());
        QCOMPARE(log_.Calls(), QStringList{u"Add"_s});
        Application->Restore();
        QVERIFY(form_->isVisible());
        QCOMPARE(log_.Calls(), (QStringList{u"Add"_s, u"Delete"_s}));
        QCOMPARE(minimised.count, round);
        QCOMPARE(restored.count, round);
        // The second icon stays in the area through both, then goes with its component.
        QCOMPARE(secondMinimised.count, 0);
        // True in round 1 alone, where the second log must hold just the Add from switching on,
        // untouched by the minimise and restore.
        if (second) {
            QCOMPARE(secondLog.Calls(), QStringList{u"Add"_s});
            second.reset();
            QCOMPARE(secondLog.Calls(), (QStringList{u"Add"_s, u"Delete"_s}));
        }
    }
}

void TestTrayIcon::face_data() {
    QTest::addColumn<FaceStep>("setup");
    QTest::addColumn<FaceStep>("afterFirst");
    QTest::addColumn<QStringList>("titles"); // after each refresh
    QTest::addColumn<QStringList>("tips");
    QTest::addColumn<QStringList>("entries"); // at the end
    QTest::addColumn<bool>("entryEnabled");

    const FaceStep every = [](TFaceScene& scene) { scene.AddEveryEntry(); };
    const FaceStep nothing = [](TFaceScene&) {};
    const QString anna = u"Anna in Oslo: 14:05 - Orbilo"_s;
    const QString ben = u"Ben in Lima: 8:05 - Orbilo"_s;
    const QString chen = u"Chen in Perth: 21:35 - Orbilo"_s;
    const QString error = u"Error in calculation - Orbilo"_s;
    // These are the captions after a refresh. Before their first refresh the entries end in <Wait>
    // instead of a time, which is how the rows below show where the writing stopped.
    const QStringList times{u"Anna in Oslo = 14:05"_s, u"Ben in Lima = 8:05"_s,
                            u"Chen in Perth = 21:35"_s};
    // Four refreshes over three people, so the last one shows the wrap back to Anna.
    QTest::newRow("rotation") << every << nothing << QStringList{anna, ben, chen, anna}
                              << QStringList{anna, ben, chen, anna} << times << true;
    // An empty list is no error: title and tip read Orbilo2, the submenu has no entries, and the
    // People entry stays enabled.
    QTest::newRow("nobody") << FaceStep([](TFaceScene&) { PeopleCount = 0; }) << nothing
                            << QStringList{u"Orbilo2"_s, u"Orbilo2"_s}
                            << QStringList{u"Orbilo2"_s, u"Orbilo2"_s} << QStringList() << true;
    // The rotation moved on with nobody there too.
    QTest::newRow("nobody, then three")
        << FaceStep([](TFaceScene&) { PeopleCount = 0; }) << FaceStep([](TFaceScene& scene) {
               PeopleCount = 3;
               scene.face.RebuildEntries();
           })
        << QStringList{u"Orbilo2"_s, ben} << QStringList{u"Orbilo2"_s, ben} << times << true;
    // The entries stop at the person; the title errs after the tip took Anna's, and when the
    // person shown is the one, the tip stays.
    QTest::newRow("a person who cannot be shown")
        << FaceStep([](TFaceScene& scene) {
               // Set before the entries are added. In the first refresh Anna's caption is written,
               // Ben's time cannot be worked out, and Chen is never reached.
               People[2].DiffH = 100'000'000;
               scene.AddEveryEntry();
           })
        << nothing << QStringList{error, error} << QStringList{anna, anna}
        << QStringList{times[0], u"Ben in Lima... <Wait>"_s, u"Chen in Perth... <Wait>"_s} << true;
    // Three people but two entries: the refresh writes both captions and fails at the third. The
    // tip was already set to Anna's, and the error replaces the title.
    QTest::newRow("a missing entry") << FaceStep([](TFaceScene& scene) {
        scene.face.AddEntry(1);
        scene.face.AddEntry(2);
    }) << nothing << QStringList{error}
                                     << QStringList{anna} << times.mid(0, 2) << true;
    // Title and tip go on rotating, but the captions are not refreshed and the People entry is
    // disabled.
    QTest::newRow("PeopleMenu off keeps the captions") << FaceStep([](TFaceScene& scene) {
        PeopleMenu = false;
        scene.AddEveryEntry();
    }) << nothing << QStringList{anna, ben} << QStringList{anna, ben}
                                                       << QStringList{u"Anna in Oslo... <Wait>"_s,
                                                                      u"Ben in Lima... <Wait>"_s,
                                                                      u"Chen in Perth... <Wait>"_s}
                                                       << false;
    QTest::newRow("the people changed while minimised")
        << every << FaceStep([](TFaceScene& scene) {
               // Puts Dee into slot 4 and raises the count with it. Dee is 5:30 ahead, so 14:05
               // becomes 19:35. The rotation is not reset by the rebuild: the second refresh still
               // shows Ben.
               People[++PeopleCount] = {u"Dee"_s, 5, 30, u"Delhi"_s, true};
               scene.face.RebuildEntries();
           })
        << QStringList{anna, ben} << QStringList{anna, ben}
        << times + QStringList{u"Dee in Delhi = 19:35"_s} << true;
}

// The face while minimised: the title and the tip rotate through the people, each refresh
// writes every entry's time, and a failure leaves the error title after what was done.
void TestTrayIcon::face() {
    QFETCH(FaceStep, setup);
    QFETCH(FaceStep, afterFirst);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, tips);
    QFETCH(QStringList, entries);
    QFETCH(bool, entryEnabled);
    // The format has no leading zero for the hour, hence 8:05 in the expected texts. These
    // settings are globals, so the test sets them itself instead of relying on what an earlier one
    // left.
    DFormat = u"h:mm"_s;
    PeopleMenu = true;
    Hidden = true;
    MakeMenuTray();
    TFaceScene scene(*form_, *tray_);
    // Runs after MakeMenuTray has filled in the three people, so a row's changes to PeopleCount or
    // People are not overwritten.
    setup(scene);
    QStringList shownTitles;
    QStringList shownTips;
    // The length of titles decides how many refreshes a row gets; tips must have the same length.
    for (qsizetype refresh = 0; refresh < titles.size(); ++refresh) {
        scene.face.Refresh();
        shownTitles << Application->Title();
        shownTips << tray_->Hint();
        // Applied once, between the first and second refresh. A row with a single refresh runs it
        // after the last one, where it can change just the final entries.
        if (refresh == 0)
            afterFirst(scene);
    }
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownTips, tips);
    QCOMPARE(scene.Entries(), entries);
    QCOMPARE(scene.peopleEntry.isEnabled(), entryEnabled);
    // The face hangs its submenu on the entry it was given, and it must still be there after
    // RebuildEntries.
    QCOMPARE(scene.peopleEntry.menu(), scene.face.PeopleSubmenu());
}

// The moons of the People menu, as a menu asks for them: drawn in the text's colour on a
// clear ground, whatever the image held before, at each size a menu may ask for.
void TestTrayIcon::peopleMenuMoonsOnClearGround() {
    PeopleMenu = true;
    Hidden = true;
    // At 14:05 on our clock Anna works; Ben (8:05) and Chen (21:35) are outside their hours.
    MakeMenuTray();
    TFaceScene scene(*form_, *tray_);
    scene.AddEveryEntry();
    scene.face.Refresh();
    const QList<QAction*> entries = scene.face.PeopleSubmenu()->actions();
    // Must hold before the entries are indexed below.
    QCOMPARE(entries.size(), 3);
    // A person within working hours has no moon, so the loop starts at the second entry.
    QVERIFY(entries[0]->icon().isNull());
    const QColor ink = QGuiApplication::palette().color(QPalette::Active, QPalette::Text);
    for (const QAction* entry : entries.mid(1)) {
        QVERIFY(!entry->icon().isNull());
        for (const int side : {16, 22, 32}) {
            // ARGB32 stores colours without the alpha multiplied in, so a half-transparent edge
            // pixel can be compared directly with the ink.
            const QImage image = entry->icon()
                                     .pixmap(QSize(side, side))
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(side, side));
            // The corners lie outside the moon, so any alpha there means the image was not cleared
            // before drawing.
            for (const QPoint corner : {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1),
                                        QPoint(side - 1, side - 1)})
                QCOMPARE(qAlpha(image.pixel(corner)), 0);
            int solid = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    // Edges are the ink, partly transparent; nothing else is drawn.
                    if (qAlpha(pixel) < 64)
                        continue;
                    // The tolerance covers rounding when alpha is multiplied in and divided out
                    // again. At alpha 64 half a step is about 2 colour levels; at alpha 10 it
                    // would be about 13, and such faint pixels are skipped above.
                    QVERIFY2(std::abs(qRed(pixel) - ink.red()) <= 4 &&
                                 std::abs(qGreen(pixel) - ink.green()) <= 4 &&
                                 std::abs(qBlue(pixel) - ink.blue()) <= 4,
                             qPrintable(u"%1 at %2,%3"_s.arg(pixel, 8, 16).arg(x).arg(y)));
                    solid += qAlpha(pixel) == 255;
                }
            // An entirely transparent image would pass all the checks before this one, so at least
            // one fully opaque pixel is required.
            QVERIFY(solid > 0);
        }
    }
}

void TestTrayIcon::mouse_data() {
    QTest::addColumn<Mouse>("event");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("doubleClicks");
    QTest::addColumn<int>("rightClicks");

    QTest::newRow("left up") << Mouse::LeftUp << 1 << 0 << 0;
    // The tray raises OnDblClick alone for this event and adds no OnClick of its own.
    QTest::newRow("left double-click") << Mouse::LeftDoubleClick << 0 << 1 << 0;
    QTest::newRow("right up") << Mouse::RightUp << 0 << 0 << 1;
    // A D-Bus tray item's click: the only way such a tray has to open the program.
    QTest::newRow("activate") << Mouse::Activate << 0 << 1 << 0;
}

void TestTrayIcon::mouse() {
    QFETCH(Mouse, event);
    QFETCH(int, clicks);
    QFETCH(int, doubleClicks);
    QFETCH(int, rightClicks);

    MakeTray();
    // Must come before the probes are installed, as it checks that unset handlers are skipped and
    // not called.
    log_.Fire(event); // no handlers: nothing happens

    EventProbe click;
    EventProbe doubleClick;
    Probe(tray_->OnClick, click);
    Probe(tray_->OnDblClick, doubleClick);
    int right = 0;
    tray_->OnRightClick = [&right](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        ++right;
    };

    log_.Fire(event);
    QCOMPARE(click.count, clicks);
    QCOMPARE(doubleClick.count, doubleClicks);
    QCOMPARE(right, rightClicks);
    // For mouse events the sender is the tray itself, unlike OnMinimize and OnRestore, whose
    // sender is Application.
    for (const EventProbe& probe : {click, doubleClick})
        if (probe.count)
            QCOMPARE(probe.sender, tray_.get());
}

void TestTrayIcon::rightClick_data() {
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("withMenu");

    QTest::newRow("window shown") << true << true;
    QTest::newRow("in the tray") << false << true;
    QTest::newRow("in the tray, no menu") << false << false;
}

// The tray shows the menu itself, so the component opens none of its own: a second menu
// would come up over the tray's, and on a D-Bus tray it held the host's call until closed.
void TestTrayIcon::rightClick() {
    QFETCH(bool, windowShown);
    QFETCH(bool, withMenu);

    const QPoint cursor(123, 45);
    // The handler is expected to report the cursor's place in screen coordinates, so the cursor is
    // put at a known point first.
    QCursor::setPos(cursor);
    QMenu menu;
    menu.addAction(u"&Restore"_s);
    int shown = 0;
    connect(&menu, &QMenu::aboutToShow, &menu, [&shown] { ++shown; });
    // A menu opened with its own event loop would block the test; this timer would fire inside
    // that loop and close it.
    QTimer::singleShot(0, &menu, &QMenu::close); // should it open after all

    MakeTray();
    if (withMenu)
        tray_->PopupMenu = &menu;
    if (!windowShown)
        form_->hide();

    int right = 0;
    tray_->OnRightClick = [&](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                              int x, int y) {
        // Counted before the checks, so the number of raises is right even when one of them fails.
        // A failing QCOMPARE returns from the function around it, here the inner lambda, and the
        // test records the failure.
        ++right;
        [&] {
            QCOMPARE(sender, tray_.get());
            QCOMPARE(button, Qt::RightButton);
            QCOMPARE(shift, Qt::KeyboardModifiers(Qt::NoModifier));
            QCOMPARE(QPoint(x, y), cursor);
        }();
    };
    log_.Fire(Mouse::RightUp);
    // Gives a menu whose opening was merely queued the chance to show up in the count.
    QCoreApplication::processEvents();

    QCOMPARE(shown, 0);
    QCOMPARE(right, 1);
}

// The menu reaches the tray with the icon, and a menu set later with the next change.
void TestTrayIcon::menuGoesWithIcon() {
    QMenu first;
    QMenu second;
    MakeTray();
    tray_->PopupMenu = &first;
    tray_->SetActive(true);
    Application->Minimize();
    // The Delete comes from switching on with the window shown; the Add at index 1 is the first
    // record that puts the icon up.
    QCOMPARE(log_.Calls(), (QStringList{u"Delete"_s, u"Add"_s}));
    QCOMPARE(log_.calls[1].record.Menu, &first);

    tray_->PopupMenu = &second;
    // A new text is what makes the tray send a record, and the record takes the menu set at that
    // time. The next hint must differ again, or nothing would be sent and the old record would be
    // compared.
    tray_->SetHint(u"Oslo"_s);
    QCOMPARE(log_.calls.back().record.Menu, &second);

    tray_->PopupMenu = nullptr;
    tray_->SetHint(u"Lima"_s);
    QCOMPARE(log_.calls.back().record.Menu, nullptr);
}

void TestTrayIcon::activationMeaning_data() {
    using Reason = QSystemTrayIcon::ActivationReason;
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("event"); // -1: ignored

    const QRect embedded(1000, 2, 22, 22); // an icon in an embedding tray
    const QRect none;                      // a D-Bus tray item has no place on screen
    // It has a position but no size, and still counts as having no place on screen: the size
    // decides, not the corner.
    const QRect flat(40, 0, 0, 0);
    // The same Trigger means two things. Without a usable rectangle it becomes Activate, which
    // opens the program like a double-click; with a 22 by 22 one it is a plain left click.
    QTest::newRow("D-Bus item activated") << Reason::Trigger << none << int(Mouse::Activate);
    QTest::newRow("D-Bus item, zero size") << Reason::Trigger << flat << int(Mouse::Activate);
    QTest::newRow("embedded icon clicked") << Reason::Trigger << embedded << int(Mouse::LeftUp);
    QTest::newRow("embedded icon double-clicked")
        << Reason::DoubleClick << embedded << int(Mouse::LeftDoubleClick);
    QTest::newRow("context, embedded") << Reason::Context << embedded << int(Mouse::RightUp);
    QTest::newRow("context, D-Bus item") << Reason::Context << none << int(Mouse::RightUp);
    QTest::newRow("middle click") << Reason::MiddleClick << none << -1;
    QTest::newRow("unknown") << Reason::Unknown << embedded << -1;
}

void TestTrayIcon::activationMeaning() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(QRect, geometry);
    QFETCH(int, event);

    // An empty result means that the activation is ignored, and it is mapped to -1 so that one
    // integer column can hold both cases.
    const std::optional<Mouse> meaning = MouseFromActivation(reason, geometry);
    QCOMPARE(meaning ? int(*meaning) : -1, event);
}

void TestTrayIcon::systemAreaWithoutTrayHost() {
    // Offscreen there is no tray host: the add is refused and the window stays reachable.
    tray_ = std::make_unique<TTrayIcon>(nullptr);
    tray_->SetActive(true);
    Application->Minimize();
    QVERIFY(form_->isVisible());

    TSystemNotifyArea area;
    QVERIFY(!area.Present());
    TNotifyIconRecord record{FilledIcon(Qt::green), Title, true};
    area.Modify(record); // before any add: nothing to change
    area.Delete(record);
    // The area reports the refusal by its return value; turning that into a box or an exception is
    // the tray's part.
    QVERIFY(!area.Add(record));
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
ORBILO_GUI_TEST_MAIN(TestTrayIcon)

#include "tst_trayicon.moc"
