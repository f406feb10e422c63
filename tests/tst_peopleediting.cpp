/*
 * Drives the people windows with clicks, keys and menu entries, then compares what they show with
 * the shared People table and the store. The first class opens the editing, reorder and preview
 * windows on a table filled by the test itself; the second starts the main window from stored
 * values and follows an edit through its list and submenu to the saved file. Fresh windows are
 * made before each run and destroyed after it, while the clock stands at one moment. A modal
 * window blocks the code that opens it, so such tests pass two functions to a helper: one that
 * opens the window and one that works it meanwhile.
 */
#include "Application.h"
#include "Clock.h"
#include "CopyChannel.h"
#include "DateParse.h"
#include "FakeNotifyArea.h"
#include "FormatDateTime.h"
#include "GuiTestBase.h"
#include "ImportPreview.h"
#include "ImportRequests.h"
#include "Meeting.h"
#include "MessageDlg.h"
#include "PeopleEditing.h"
#include "PeopleOwner.h"
#include "PeopleRows.h"
#include "ShownTexts.h"
#include "TeamImport.h"
#include "TeamMerge.h"
#include "Timer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit6.h"
#include "Unit8.h"
#include "Unit9.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Expected times count from this moment: a person 1 hour ahead reads 15:05, one 2 hours behind
// 12:05. The date lies before the clocks change in Oslo, so that zone stands at UTC+1 here. The
// zone expectations also need the computer's own side to be at UTC.
const TDateTime Pinned = EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 0, 0);
const QString DateAndTime = u"d/m/yyyy h:nn"_s; // a format the date reader takes back

// People named by the letters given, each with values of its own: A is 1 hour ahead, B 2
// hours behind, C 3 hours ahead...
void SetPeople(const QString& letters) {
    // Writes just the five values below and the count. Zone, team and working-hours fields keep
    // what they held, and so do the slots past the new count, so a test that needs those sets them
    // after this call.
    PeopleCount = int(letters.size());
    for (int n = 1; n <= PeopleCount; ++n) {
        // Values follow the position, not the letter. For "ADBC" the third slot is B, who is then
        // 3 hours ahead, although B in "ABC" is 2 hours behind.
        TPerson& person = People[n];
        person.Name = letters.at(n - 1);
        person.Location = u"City "_s + letters.at(n - 1);
        person.DiffH = n;
        person.DiffM = 0;
        person.Ahead = n % 2 == 1;
    }
}

// Joins the names without a separator, so one short string shows both order and membership: "AECD"
// says that E now stands second. Longer names simply run together, as in "AB<NewPerson>".
QString Names(const TPeopleTable& table, int count) {
    QString names;
    for (int n = 1; n <= count; ++n)
        names += table[n].Name;
    return names;
}

// Stops at PeopleCount, so a copy left in a slot past the end does not appear here. Tests that
// care about such a slot read it directly.
QString PeopleNames() {
    return Names(People, PeopleCount);
}

// What the running program is doing when an import is handed to it.
enum class TWhen { Running, WindowOpen, Ending };

} // namespace

// Lets TWhen be the type of a test data column and be fetched from it. The macro specialises a
// template and so has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TWhen)

// The three people-editing windows against the shared table, with a pinned clock, fixed
// English settings and message boxes answered through the hook.
class TestPeopleEditing : public TGuiTestBase {
    Q_OBJECT

    std::unique_ptr<TForm2> form2;
    // The Reorder entry of form2 brings up this very object, which is why tests can trigger that
    // entry and then press the buttons found here.
    std::unique_ptr<TForm8> form8;
    std::unique_ptr<TForm9> form9;
    // Replaced for each run. Destroying the object deletes the folder with its files, so an export
    // from one data row cannot be read by the next.
    std::unique_ptr<QTemporaryDir> teamFolder; // the files Import… reads and Export… writes

    // Rows of this list count from 0 while People counts from 1: row 2 shows the person in slot 3.
    QListWidget* List2() const { return form2->PersonList(); }

    // A team file written for Import… to read, and chosen when it asks.
    QString ChooseTeamFile(const QString& name, const QByteArray& content) {
        // A null content means that no file is written and the path is only chosen. That serves
        // both the case of a missing file and the re-import of a file that an export has just
        // made. An empty but non-null content would create an empty file.
        const QString path = teamFolder->filePath(name);
        QFile file(path);
        if (!content.isNull() && file.open(QIODevice::WriteOnly))
            file.write(content);
        // Stands in for the file dialog. The path is captured by value because the window calls
        // this function later, after the local variable is gone.
        form2->ChooseImportFile = [path] { return path; };
        return path;
    }
    // Import… run to its preview, which act answers; what the preview listed, as
    // "add", "update" and "skip" lines, and whether OK could be pressed.
    struct TPreviewed {
        // Starts out empty and with CanApply false, so a caller whose import stops before the
        // preview gets a result that says nothing was listed and nothing could be applied.
        QStringList Add, Update, Skip;
        bool CanApply = false;
    };
    // Presses Import… and returns once the import is over. The function waiting for the modal
    // window is set up first, because the click does not come back until the preview has been
    // closed. act must close the preview, by OK or Cancel, or the click would keep waiting.
    TPreviewed ImportThrough(const std::function<void(TImportPreview*)>& act) {
        TPreviewed seen;
        WhenModal([&](QWidget* window) {
            auto* preview = As<TImportPreview>(window);
            if (!preview)
                return;
            // Read before act is called, since act closes the preview. CanApply comes from the OK
            // button's enabled state, which is how the window tells that there is something to
            // apply.
            seen = {Lines(preview->AddList()), Lines(preview->UpdateList()),
                    Lines(preview->SkipList()), preview->OkButton()->isEnabled()};
            act(preview);
        });
        form2->ImportButton()->click();
        // The waiting function refers to seen and act, which live no longer than this call.
        // Running the pending events here lets it find no window and finish while both still
        // exist.
        QCoreApplication::processEvents(); // a preview that never came leaves nothing behind
        return seen;
    }
    // A person as export and import keep them: the five values, the zone and own hours.
    static QString Kept(const TPerson& person) {
        // A zone or hours that the slot holds for somebody else count as none here, so a
        // difference in the result is one in the person's own data. Hours are minutes after
        // midnight and days a sum of bits: 08:00-16:00 on Monday to Thursday reads "480-960/15".
        const std::optional<TWorkHours> hours = OwnWorkHours(person);
        return QStringList({person.Name, person.Location, QString::number(person.DiffH),
                            QString::number(person.DiffM), person.Ahead ? u"Ahead"_s : u"Behind"_s,
                            PersonZone(person) ? person.Zone : QString(),
                            hours ? u"%1-%2/%3"_s.arg(hours->From).arg(hours->To).arg(hours->Days)
                                  : QString()})
            .join(u'|');
    }

    // The editor as "name|location|hours|minutes|Ahead or Behind".
    QString Editor() const {
        // Takes the boxes as raw text, without reading numbers from them, so a half-edited state
        // can be compared too, such as "Anna|Oslo|five|0|Ahead". A zone does not appear, but the
        // difference it puts in the boxes does.
        return QStringList({form2->NameBox()->text(), form2->LocationBox()->text(),
                            form2->HoursBox()->text(), form2->MinutesBox()->text(),
                            form2->AheadButton()->isChecked() ? u"Ahead"_s : u"Behind"_s})
            .join(u'|');
    }
    static QString Stored(int n) {
        // Has the same layout as Editor(), so one expected string can serve for both the window
        // and the table. Here the numbers come from the stored integers, which shows what a commit
        // really wrote.
        const TPerson& person = People[n];
        return QStringList({person.Name, person.Location, QString::number(person.DiffH),
                            QString::number(person.DiffM), person.Ahead ? u"Ahead"_s : u"Behind"_s})
            .join(u'|');
    }

    void ClickLine(int line) {
        // A real click at the middle of the line, not setCurrentRow. It also reaches a line that
        // is already current, where setCurrentRow would change nothing and signal nothing;
        // committing again after a failed commit depends on that.
        QListWidget* list = List2();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(line)).center());
    }
    static void Type(QLineEdit* box, const QString& text) {
        // Selecting first makes the keys replace the old text. Key events are ignored by a
        // disabled box, which some tests use on purpose. An empty text sends no keys and leaves
        // the box as it was, so clearing needs setText or clear.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void Open2() {
        form2->show();
        // Mouse clicks are aimed at the rectangles of list lines, which need a window that is laid
        // out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(form2.get()));
    }
    void Open9() {
        form9->show();
        QVERIFY(QTest::qWaitForWindowExposed(form9.get()));
    }
    QString Their() const { return form2->TheirTimeLabel()->text(); }

    TDateTime PinnedNow() const override { return Pinned; }
    // The format and the two indexes are global and would otherwise carry over from the run
    // before. EditIndex starts at 0, which is neither a slot nor the -1 that stands for nobody, so
    // a test that finds 1 or -1 knows that the opening set it.
    void InitTest() override {
        DFormat = u"h:mm"_s;
        EditIndex = 0;
        LastEdited = 0;
        form2 = std::make_unique<TForm2>();
        form8 = std::make_unique<TForm8>();
        form9 = std::make_unique<TForm9>();
        teamFolder = std::make_unique<QTemporaryDir>();
    }
    // Takes everything down in the reverse of the order in which it was made, while the shared
    // table and the settings the windows work on are still there.
    void CleanupTest() override {
        teamFolder.reset();
        form9.reset();
        form8.reset();
        form2.reset();
    }

private Q_SLOTS:
    // --- List Management ---

    void openingShowsFirstPersonAndTicks() {
        SetPeople(u"ABC"_s);
        // An & has to appear as itself in the list, not doubled and not swallowed as a mnemonic.
        People[2].Name = u"B & co"_s;
        Open2();
        QCOMPARE(Lines(List2()), QStringList({u"A"_s, u"B & co"_s, u"C"_s}));
        QCOMPARE(List2()->currentRow(), 0);
        QCOMPARE(EditIndex, 1);
        QCOMPARE(Editor(), u"A|City A|1|0|Ahead"_s);
        QVERIFY(form2->Timer1->Enabled());
        // The clock runs, but no tick has come yet, so the label still has its placeholder. The
        // tests call the timer's handler themselves and so need no waiting.
        QCOMPARE(form2->LocalTimeLabel()->text(), u"<Local Time>"_s);

        form2->Timer1->OnTimer(form2->Timer1);
        QCOMPARE(form2->LocalTimeLabel()->text(), u"14:05"_s);
        QCOMPARE(Their(), u"15:05"_s);
        // Their time is worked out from the editor's controls rather than from the table: 1 hour
        // behind 14:05 gives 13:05 at the next tick, though nothing has been committed.
        form2->BehindButton()->click();
        form2->Timer1->OnTimer(form2->Timer1);
        QCOMPARE(Their(), u"13:05"_s);
    }

    void previewFollowsTheEditor_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("shown");
        // 30 h and 90 min make 31:30. Added to 14:05 that is 45:35, which is 21:35 on a later day.
        // The boxes take such values although the arrows stop earlier.
        QTest::newRow("beyond the arrows' ranges") << u"30"_s << u"90"_s << u"21:35"_s;
        QTest::newRow("negative") << u"-2"_s << u"0"_s << u"12:05"_s;
        // A box that is empty, as it is for a moment while a number is being replaced, leaves the
        // label alone. Letters are treated differently and bring the placeholder back.
        QTest::newRow("empty hours keep the last text") << QString() << u"0"_s << u"before"_s;
        QTest::newRow("empty minutes keep the last text") << u"1"_s << QString() << u"before"_s;
        QTest::newRow("letters") << u"1"_s << u"ten"_s << u"<Their time>"_s;
    }
    void previewFollowsTheEditor() {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QString, shown);
        SetPeople(u"A"_s);
        Open2();
        form2->TheirTimeLabel()->setText(u"before"_s);
        // Set by program because some rows need an empty box, which typing no keys would not
        // produce.
        form2->HoursBox()->setText(hours);
        form2->MinutesBox()->setText(minutes);
        form2->Timer1->OnTimer(form2->Timer1);
        QCOMPARE(Their(), shown);
        QCOMPARE(Stored(1), u"A|City A|1|0|Ahead"_s); // the preview stores nothing
    }

    // Selecting another person commits the editor into the one it shows, by mouse or by
    // keyboard, and the Name box is mirrored into the selected line while typed.
    void selectingCommitsAndLoads() {
        SetPeople(u"ABC"_s);
        Open2();
        Type(form2->NameBox(), u"Anna"_s);
        QCOMPARE(List2()->item(0)->text(), u"Anna"_s);
        // The line in the list follows each key, but the table keeps the old name until a commit.
        // The two may differ for as long as the person stays selected.
        QCOMPARE(People[1].Name, u"A"_s);
        Type(form2->LocationBox(), u"Oslo"_s);
        Type(form2->HoursBox(), u"30"_s);
        Type(form2->MinutesBox(), u"90"_s);
        form2->BehindButton()->click();

        // Row 2 is slot 3. The click first commits the editor into slot 1, the one EditIndex still
        // names, and then loads slot 3; in the other order the values of C would be written over
        // those of A.
        ClickLine(2);
        // 30 hours and 90 minutes are stored as typed, neither limited to the arrows' range nor
        // carried over into 31:30.
        QCOMPARE(Stored(1), u"Anna|Oslo|30|90|Behind"_s);
        QCOMPARE(EditIndex, 3);
        QCOMPARE(Editor(), u"C|City C|3|0|Ahead"_s);

        Type(form2->NameBox(), u"Cleo"_s);
        // The Up key goes from row 2 to row 1 and takes the same path as a click: Cleo is
        // committed into slot 3, then slot 2 is loaded.
        QTest::keyClick(List2(), Qt::Key_Up);
        QCOMPARE(People[3].Name, u"Cleo"_s);
        QCOMPARE(EditIndex, 2);
        QCOMPARE(Editor(), u"B|City B|2|0|Behind"_s);

        // The right button selects the line under it, as the popup menu then acts on it.
        QListWidget* list = List2();
        QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                          list->visualItemRect(list->item(0)).center());
        QCOMPARE(EditIndex, 1);
        QCOMPARE(Editor(), u"Anna|Oslo|30|90|Behind"_s);
        QVERIFY(Boxes().isEmpty());
    }

    // A team person's name, location, zone and hours are the team list's: shown, not
    // editable, and never committed; the line keeps its text and carries the mark.
    void teamPeopleAreReadOnly() {
        SetPeople(u"ABC"_s);
        // A person counts as a team person while TeamFor equals the name. The next slot has a
        // TeamFor that matches nobody there, so C is treated as the user's own.
        People[2].TeamFor = People[2].Name;
        People[3].TeamFor = u"someone moved away"_s; // left behind: C is the user's own
        Open2();
        QCOMPARE(Lines(List2()), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(List2()->item(0)->data(TeamPersonRole).toBool(), false);
        QCOMPARE(List2()->item(1)->data(TeamPersonRole).toBool(), true);
        QCOMPARE(List2()->item(2)->data(TeamPersonRole).toBool(), false);
        QVERIFY(form2->NameBox()->isEnabled());

        ClickLine(1);
        QCOMPARE(Editor(), u"B|City B|2|0|Behind"_s);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form2->NameBox(), form2->LocationBox(), form2->HoursBox(), form2->TimeZoneButton(),
                 form2->ZoneSearchBox(), form2->OwnHoursBox()})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        // A disabled box still takes setText, so disabling the field is not enough to protect the
        // name. The commit caused by the next click has to leave a team person's values out by
        // itself, as the check of slot 2 shows.
        form2->NameBox()->setText(u"Bea"_s); // as a program could, past the disabled box
        ClickLine(2);
        QCOMPARE(Stored(2), u"B|City B|2|0|Behind"_s);
        QVERIFY(IsTeamPerson(People[2]));
        QVERIFY(form2->NameBox()->isEnabled());

        // They may still be reordered, and keep the mark where they go.
        WithModal([this] { form2->PopupMenu1->actions().at(3)->trigger(); },
                  [this] {
                      // The mark is held as data on the list item, so it has to be carried along
                      // when a line moves, or the wrong person would be shown as kept by the team.
                      QCOMPARE(form8->PersonList()->item(1)->data(TeamPersonRole).toBool(), true);
                      form8->PersonList()->setCurrentRow(1);
                      form8->UpButton()->click();
                      form8->OkButton()->click();
                  });
        // After OK the list is refilled and its first person is loaded. That is B now, a team
        // person, so the Name box is locked again without a click.
        QCOMPARE(Lines(List2()), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
        QVERIFY(IsTeamPerson(People[1]));
        QCOMPARE(List2()->item(0)->data(TeamPersonRole).toBool(), true);
        QVERIFY(!form2->NameBox()->isEnabled());
        QVERIFY(Boxes().isEmpty());
    }

    // A team person is removed from the team list, not here (they would come back): Remove
    // is not offered, and it and the locked fields say why. The user's own keep their tips,
    // after a team person too.
    void teamPersonNotRemovedHere_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<QString>("nameTip");
        QTest::addColumn<QString>("removeTip");
        QTest::addColumn<QString>("removeStatus");
        const QString locked = u"Kept up to date from the team list: remove them there."_s;
        QTest::newRow("a team person") << 1 << false << locked << locked << locked;
        QTest::newRow("the user's own")
            << 0 << true << u"The name of the person (click add to add a new person)"_s
            << u"Remove currently selected person from the list"_s << QString();
    }
    void teamPersonNotRemovedHere() {
        QFETCH(int, line);
        QFETCH(bool, removable);
        QFETCH(QString, nameTip);
        QFETCH(QString, removeTip);
        QFETCH(QString, removeStatus);
        SetPeople(u"ABC"_s);
        People[2].TeamFor = People[2].Name;
        Open2();
        // Goes to the team person first in both rows. For the user's own person the second click
        // then has to enable the controls again and put the usual tips back, which starting on
        // that line would not show.
        ClickLine(1);
        ClickLine(line);
        QPushButton* remove = form2->RemoveButton();
        // Entry 1 of the popup menu is Remove, after Add at 0. It is a separate action, so its
        // state and texts are checked apart from those of the button.
        QAction* removeEntry = form2->PopupMenu1->actions().at(1);
        QCOMPARE(remove->isEnabled(), removable);
        QCOMPARE(removeEntry->isEnabled(), removable);
        QCOMPARE(remove->toolTip(), removeTip);
        QCOMPARE(remove->statusTip(), removeStatus);
        QCOMPARE(removeEntry->statusTip(), removeStatus);
        QCOMPARE(form2->NameBox()->toolTip(), nameTip);
        if (!removable) {
            for (QWidget* field :
                 std::initializer_list<QWidget*>{form2->LocationBox(), form2->HoursBox(),
                                                 form2->ZoneSearchBox(), form2->OwnHoursBox()})
                QCOMPARE(field->toolTip(), nameTip);
            QCOMPARE(removeEntry->toolTip(), removeTip);
            // Clicking a disabled button and triggering a disabled action both do nothing. The
            // count stays at 3 and no confirmation box appears.
            remove->click();
            removeEntry->trigger();
            QCOMPARE(PeopleCount, 3);
        }
        QVERIFY(Boxes().isEmpty());
    }

    // A box without a number stops the commit where it fails; once mended, a click on the
    // line already selected commits and loads it.
    void failedCommitOnSelection() {
        SetPeople(u"ABC"_s);
        Open2();
        Type(form2->NameBox(), u"Anna"_s);
        Type(form2->LocationBox(), u"Oslo"_s);
        Type(form2->HoursBox(), u"five"_s);
        ClickLine(1);
        // The commit writes field by field: name and location are in the table before the hours
        // fail to read, and from there on the old 1 and 0 remain. Nothing is rolled back.
        QCOMPARE(Boxes(), QStringList({u"error: 'five' is not a valid integer value"_s}));
        QCOMPARE(Stored(1), u"Anna|Oslo|1|0|Ahead"_s);
        // The list has already moved to row 1 while EditIndex and the editor stay with slot 1. The
        // editor must not be loaded here, or the text to be mended would be lost.
        QCOMPARE(List2()->currentRow(), 1);
        QCOMPARE(EditIndex, 1);
        QCOMPARE(Editor(), u"Anna|Oslo|five|0|Ahead"_s);

        Type(form2->HoursBox(), u"5"_s);
        // Row 1 is current already, but EditIndex still says 1, so this click commits 5 into slot
        // 1 and then loads slot 2. The number of boxes stays at one because this commit succeeds.
        ClickLine(1);
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Stored(1), u"Anna|Oslo|5|0|Ahead"_s);
        QCOMPARE(EditIndex, 2);
        QCOMPARE(Editor(), u"B|City B|2|0|Behind"_s);
    }

    // Add binds the editor to the new person, so what is typed for it is kept.
    void addKeepsWhatIsTypedForTheNewPerson() {
        SetPeople(u"AB"_s);
        Open2();
        Type(form2->NameBox(), u"Anna"_s);
        form2->AddButton()->click();
        QCOMPARE(PeopleCount, 3);
        // Add commits the editor before it binds the new slot; without that step the name typed
        // for slot 1 would be lost when the defaults replace it in the editor.
        QCOMPARE(People[1].Name, u"Anna"_s);
        // A line shows the name as typed until the next refill.
        QCOMPARE(Lines(List2()), QStringList({u"Anna"_s, u"B"_s, u"<NewPerson>"_s}));
        QCOMPARE(List2()->currentRow(), 2);
        QCOMPARE(EditIndex, 3);
        QCOMPARE(Editor(), u"<NewPerson>|<Unknown>|0|0|Ahead"_s);

        Type(form2->NameBox(), u"Zoe"_s);
        // Leaving the new person commits into slot 3. Had Add left EditIndex at 1, Zoe would have
        // been written over Anna.
        ClickLine(0);
        QCOMPARE(People[3].Name, u"Zoe"_s);

        form2->AddButton()->click();
        Type(form2->NameBox(), u"Yan"_s);
        // Close commits as well, so a person added and typed just before it is complete in the
        // table: Yan is in slot 4 once the window has hidden itself.
        form2->CloseButton()->click();
        QCOMPARE(PeopleNames(), u"AnnaBZoeYan"_s);
        QCOMPARE(form2->result(), int(QDialog::Accepted));
        QVERIFY(form2->isHidden());
    }

    // After Add, typing goes into the new person's name, over the placeholder. Bound to
    // nobody (after Remove, or over an empty list) the editing fields take no input.
    void addFocusesTheNameAndNobodyBoundDisablesTheEditor() {
        // Gives one sign per field in a fixed order, + for enabled and - for disabled, so a failed
        // comparison shows at once which field differs.
        const auto editorEnabled = [this] {
            QString states;
            for (QWidget* field : std::initializer_list<QWidget*>{
                     form2->NameBox(), form2->LocationBox(), form2->HoursBox(), form2->MinutesBox(),
                     form2->AheadButton(), form2->TimeZoneButton(), form2->ZoneSearchBox(),
                     form2->OwnHoursBox()})
                states += field->isEnabled() ? u'+' : u'-';
            return states;
        };
        Open2();
        QCOMPARE(editorEnabled(), u"--------"_s); // an empty list
        form2->AddButton()->click();
        QCOMPARE(editorEnabled(), u"++++++++"_s);
        QCOMPARE(form2->focusWidget(), form2->NameBox());
        QCOMPARE(form2->NameBox()->selectedText(), u"<NewPerson>"_s);
        // Sent to whichever widget has the focus, as real typing would be. With the placeholder
        // selected the first key replaces it, so no "<NewPerson>" is left before Zoe.
        QTest::keyClicks(form2->focusWidget(), u"Zoe"_s);
        QCOMPARE(form2->NameBox()->text(), u"Zoe"_s);
        form2->AddButton()->click();
        QCOMPARE(People[1].Name, u"Zoe"_s);
        QCOMPARE(form2->focusWidget(), form2->NameBox());

        // Removes the second, still unnamed person. Nobody is bound afterwards, although Zoe
        // remains in the list, so the editor is locked until a line is chosen.
        form2->RemoveButton()->click();
        QVERIFY(List2()->selectedItems().isEmpty());
        QCOMPARE(editorEnabled(), u"--------"_s);
        QTest::keyClicks(form2->NameBox(), u"lost"_s);
        QCOMPARE(form2->NameBox()->text(), QString());
        // Remove with nobody chosen still says so.
        ForgetBoxes();
        // The button stays usable with nobody bound and answers with a message instead. The
        // confirmation of the earlier removal was forgotten first, so the list of boxes holds this
        // one text.
        form2->RemoveButton()->click();
        QCOMPARE(Boxes(), QStringList({u"error: Oops! You need to choose a person to remove."_s}));
        ClickLine(0);
        QCOMPARE(editorEnabled(), u"++++++++"_s);
        QCOMPARE(form2->NameBox()->text(), u"Zoe"_s);
    }

    // Whatever an earlier removal left in the slot is overwritten by Add's defaults.
    void addOverwritesTheSlotAfterTheEnd() {
        SetPeople(u"AB"_s);
        // Slot 3 lies past the count of 2 and is the one that Add takes next. Its 45 minutes have
        // to become 0, or a new person would start with a difference nobody entered.
        People[3].Name = u"left over"_s;
        People[3].DiffM = 45;
        Open2();
        form2->AddButton()->click();
        QCOMPARE(Stored(3), u"<NewPerson>|<Unknown>|0|0|Ahead"_s);
    }

    void addAtTheLimit_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("shown");
        // The limit is 100: from 99 one more is added without a word, at 100 the list stays as it
        // is and a message explains why.
        QTest::newRow("99 people") << 99 << 100 << QStringList();
        QTest::newRow("100 people")
            << 100 << 100
            << QStringList(
                   {u"information: Hmmm. You're not allowed more than 100 people in your list. "
                    "Sorry :)"_s});
    }
    void addAtTheLimit() {
        QFETCH(int, count);
        QFETCH(int, after);
        QFETCH(QStringList, shown);
        // Setting the count alone is enough here, since the limit looks at the number of people
        // and not at what is in their slots.
        PeopleCount = count;
        Open2();
        form2->AddButton()->click();
        QCOMPARE(PeopleCount, after);
        QCOMPARE(Boxes(), shown);
        QCOMPARE(List2()->count(), after);
    }

    // Into an empty list the editor starts clear and bound to nobody; Add then brings its
    // own defaults, and Close stores what was typed.
    void addIntoAnEmptyList() {
        Open2();
        // The table is empty at the start of a run, so opening binds nobody and the editor shows
        // blanks and zeros. After Add it is bound to slot 1, and the values typed next have
        // somewhere to go.
        QCOMPARE(EditIndex, -1);
        QCOMPARE(Editor(), u"||0|0|Ahead"_s);
        form2->AddButton()->click();
        QCOMPARE(Editor(), u"<NewPerson>|<Unknown>|0|0|Ahead"_s);
        Type(form2->NameBox(), u"Anna"_s);
        Type(form2->LocationBox(), u"Oslo"_s);
        Type(form2->HoursBox(), u"1"_s);
        Type(form2->MinutesBox(), u"30"_s);
        form2->BehindButton()->click();
        form2->CloseButton()->click();
        QCOMPARE(PeopleCount, 1);
        QCOMPARE(Stored(1), u"Anna|Oslo|1|30|Behind"_s);
    }

    // The last person takes the removed one's place; the editor is cleared and bound to
    // nobody, so Close writes nothing into anyone.
    void removeMovesTheLastIntoPlace() {
        SetPeople(u"ABCDE"_s);
        Open2();
        ClickLine(1);
        // Typed but not committed: the confirmation asks about B, the name in the table, and Bea
        // goes with the removed person.
        Type(form2->NameBox(), u"Bea"_s);
        form2->RemoveButton()->click();
        QCOMPARE(
            Boxes(),
            QStringList({u"confirmation: Are you sure you want to remove B from the list?"_s}));
        // E leaves slot 5 for slot 2 and the other people keep their places. Only one person
        // moves, so the order changes from ABCDE to AECD instead of closing up to ACDE.
        QCOMPARE(PeopleNames(), u"AECD"_s);
        QCOMPARE(Stored(2), u"E|City E|5|0|Ahead"_s);
        QCOMPARE(People[5].Name, u"E"_s); // the slot past the end keeps its copy
        QCOMPARE(Lines(List2()), QStringList({u"A"_s, u"E"_s, u"C"_s, u"D"_s}));
        QVERIFY(List2()->selectedItems().isEmpty());
        QCOMPARE(EditIndex, -1);
        QCOMPARE(Editor(), u"||0|0|Ahead"_s);

        // The box is disabled, so these keys have no effect. Close then has to skip its commit
        // while EditIndex is -1, or the cleared editor would overwrite the person who now stands
        // in slot 2.
        Type(form2->NameBox(), u"typed"_s);
        form2->CloseButton()->click();
        QCOMPARE(PeopleNames(), u"AECD"_s);
        QCOMPARE(Stored(2), u"E|City E|5|0|Ahead"_s);
    }

    void removeTheLastLine() {
        SetPeople(u"ABC"_s);
        Open2();
        // The removed person is the last one, so there is nobody to move into the gap and lowering
        // the count is enough.
        ClickLine(2);
        form2->RemoveButton()->click();
        QCOMPARE(PeopleNames(), u"AB"_s);
    }

    // Down to one person, Close leaves that person's values alone.
    void removeDownToOneThenClose() {
        SetPeople(u"AB"_s);
        Open2();
        ClickLine(1);
        form2->RemoveButton()->click();
        // The editor is blank after the removal. Close with a stale index would store empty texts
        // and zeros in the one person left, so slot 1 is compared in full.
        form2->CloseButton()->click();
        QCOMPARE(PeopleCount, 1);
        QCOMPARE(Stored(1), u"A|City A|1|0|Ahead"_s);
    }

    void removeRefused_data() {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no line selected")
            << false << u"error: Oops! You need to choose a person to remove."_s;
        QTest::newRow("answered No")
            << true << u"confirmation: Are you sure you want to remove B from the list?"_s;
    }
    void removeRefused() {
        QFETCH(bool, select);
        QFETCH(QString, shown);
        SetPeople(u"ABC"_s);
        Open2();
        // Makes the hook answer No in both rows. In the first it plays no part, because the
        // message about choosing a person comes before any question.
        SetConfirmAnswer(mrNo);
        if (select)
            ClickLine(1);
        else
            List2()->clearSelection();
        // Kept before the click, to prove that a refusal leaves the editor and its binding alone.
        // Clearing the selection does not move the current row, so in the first row the editor is
        // still bound to A while Remove, which goes by the selection, finds nobody.
        const QString editor = Editor();
        const int bound = EditIndex;
        form2->RemoveButton()->click();
        QCOMPARE(Boxes(), QStringList({shown}));
        QCOMPARE(PeopleNames(), u"ABC"_s);
        QCOMPARE(EditIndex, bound);
        QCOMPARE(Editor(), editor);
    }

    // The popup entries do what they say.
    void popupAddAndRemove() {
        SetPeople(u"AB"_s);
        Open2();
        auto* popup = form2->PopupMenu1;
        const QList<QAction*> entries = popup->actions();
        // The two separators count as entries, which puts Reorder List at 3, Import… at 5 and
        // Export… at 6. Other tests reach the entries by these positions, so a new entry further
        // up shifts them as well.
        QCOMPARE(entries.size(), 7);
        QCOMPARE(entries[0]->text(), u"Add"_s);
        QCOMPARE(entries[1]->text(), u"Remove"_s);
        QVERIFY(entries[2]->isSeparator());
        QCOMPARE(entries[3]->text(), u"Reorder List"_s);
        QVERIFY(entries[4]->isSeparator());
        QCOMPARE(entries[5]->text(), u"Import…"_s);
        QCOMPARE(entries[6]->text(), u"Export…"_s);

        entries[0]->trigger();
        QCOMPARE(PeopleNames(), u"AB<NewPerson>"_s);
        ClickLine(0);
        entries[1]->trigger();
        // A was in slot 1, and the last person, the one just added, takes that place; B stays in
        // slot 2.
        QCOMPARE(PeopleNames(), u"<NewPerson>B"_s);
        QVERIFY(form2->isVisible());
    }

    // A failed commit at Close keeps the window open with the clock stopped.
    void closeWithLettersInMinutes() {
        SetPeople(u"AB"_s);
        Open2();
        Type(form2->NameBox(), u"Anna"_s);
        Type(form2->HoursBox(), u"7"_s);
        Type(form2->MinutesBox(), u"half"_s);
        form2->CloseButton()->click();
        // Minutes come after hours in the commit: the name and the 7 hours are stored, then "half"
        // fails and the old 0 minutes remain.
        QCOMPARE(Boxes(), QStringList({u"error: 'half' is not a valid integer value"_s}));
        QVERIFY(form2->isVisible());
        // Close stops the clock before it commits, so after a failure the window stays open
        // without ticking.
        QVERIFY(!form2->Timer1->Enabled());
        QCOMPARE(Stored(1), u"Anna|City A|7|0|Ahead"_s);
    }

    // The close box and Esc commit nothing; the close box also stops the clock.
    void closeBoxCommitsNothing() {
        SetPeople(u"AB"_s);
        Open2();
        Type(form2->NameBox(), u"Anna"_s);
        // Esc does not close this window, unlike Time Preview, and it leaves the typed name
        // uncommitted.
        QTest::keyClick(form2->NameBox(), Qt::Key_Escape);
        QVERIFY(form2->isVisible());
        form2->close();
        QVERIFY(form2->isHidden());
        QCOMPARE(form2->result(), int(QDialog::Rejected));
        QVERIFY(!form2->Timer1->Enabled());
        QCOMPARE(Stored(1), u"A|City A|1|0|Ahead"_s);

        // The next opening shows the stored values again.
        Open2();
        // The same window object is shown again. It loads from the table at each opening, so the
        // abandoned Anna is gone from the editor and the clock runs anew.
        QCOMPARE(Editor(), u"A|City A|1|0|Ahead"_s);
        QVERIFY(form2->Timer1->Enabled());
    }

    void reorderFromListManagement_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void reorderFromListManagement() {
        QFETCH(bool, confirm);
        SetPeople(u"ABC"_s);
        Open2();
        ClickLine(1);
        // Left uncommitted before the reorder window opens. What becomes of this text is the
        // difference between the two rows.
        Type(form2->NameBox(), u"Bea"_s);
        WithModal([this] { form2->PopupMenu1->actions().at(3)->trigger(); },
                  [this, confirm] {
                      QVERIFY(form8->isVisible());
                      form8->PersonList()->setCurrentRow(2);
                      form8->UpButton()->click();
                      (confirm ? form8->OkButton() : form8->CancelButton())->click();
                  });
        if (confirm) {
            // C goes from row 2 to row 1 and B to the end. OK replaces the order in the table, so
            // List Management reads everything again and starts at the first person; the old
            // EditIndex of 2 would now point at C.
            QCOMPARE(PeopleNames(), u"ACB"_s);
            QCOMPARE(Lines(List2()), QStringList({u"A"_s, u"C"_s, u"B"_s}));
            QCOMPARE(List2()->currentRow(), 0);
            QCOMPARE(EditIndex, 1);
            QCOMPARE(Editor(), u"A|City A|1|0|Ahead"_s);
        } else {
            QCOMPARE(PeopleNames(), u"ABC"_s);
            QCOMPARE(List2()->currentRow(), 1);
            QCOMPARE(EditIndex, 2);
            QCOMPARE(form2->NameBox()->text(), u"Bea"_s);
        }
        form2->CloseButton()->click();
        // After OK the typed Bea is dropped and B stands in slot 3 under the stored name. After
        // Cancel the editor is still bound to slot 2, so Close commits Bea there.
        QCOMPARE(People[confirm ? 3 : 2].Name, confirm ? u"B"_s : u"Bea"_s);
    }

    // --- The arrows ---

    void arrowsStepTheBox_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("clicks"); // u: up, d: down, k: Up key, j: Down key
        QTest::addColumn<QString>("after");
        QTest::newRow("up") << u"3"_s << u"u"_s << u"4"_s;
        QTest::newRow("stops at the top") << u"23"_s << u"uuu"_s << u"24"_s;
        QTest::newRow("stops at the bottom") << u"1"_s << u"ddd"_s << u"0"_s;
        // The step is held to the range 0 to 24: one down from 30 lands on 24, not on 29.
        QTest::newRow("beyond the range comes back into it") << u"30"_s << u"d"_s << u"24"_s;
        // 10 goes to 11 and 12 by the Up key and back to 11 by the Down key, with the focus in the
        // box and not on the arrows.
        QTest::newRow("keys in the box") << u"10"_s << u"kkj"_s << u"11"_s;
        // 5 becomes 6, then the box is given text that is no number. The next step goes on from
        // the 6 the arrows wrote last and gives 7.
        QTest::newRow("no number: from the last written") << u"5"_s << u"u*u"_s << u"7"_s;
    }
    void arrowsStepTheBox() {
        QFETCH(QString, start);
        QFETCH(QString, clicks);
        QFETCH(QString, after);
        SetPeople(u"A"_s);
        Open2();
        auto* arrows = form2->HoursArrows();
        QLineEdit* box = form2->HoursBox();
        QCOMPARE(arrows->Associate(), box);
        box->setText(start);
        for (const QChar c : clicks) {
            // A click near the top edge hits the up half and one near the bottom edge the down
            // half; x is the middle of the control in both cases.
            if (c == u'u' || c == u'd')
                QTest::mouseClick(
                    arrows, Qt::LeftButton, {},
                    QPoint(arrows->width() / 2, c == u'u' ? 2 : arrows->height() - 2));
            else if (c == u'*')
                box->setText(u"any text"_s);
            else
                QTest::keyClick(box, c == u'k' ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(box->text(), after);
        QCOMPARE(People[1].DiffH, 1); // the arrows only write the box
    }

    void minuteArrowsRange() {
        SetPeople(u"A"_s);
        Open2();
        auto* arrows = form2->MinutesArrows();
        QCOMPARE(arrows->Associate(), form2->MinutesBox());
        // From 58 the first click gives 59 and the other two leave it there. Minutes stop at 59
        // and do not roll over to 0 or carry into the hours.
        form2->MinutesBox()->setText(u"58"_s);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
        QCOMPARE(form2->MinutesBox()->text(), u"59"_s);
    }

    // --- Reorder ---

    void moveCUpTwice_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("OK") << u"OK"_s << true;
        QTest::newRow("Cancel") << u"Cancel"_s << false;
        QTest::newRow("close box") << QString() << false;
    }
    void moveCUpTwice() {
        QFETCH(QString, ending);
        QFETCH(bool, confirmed);
        SetPeople(u"ABCD"_s);
        auto* list = form8->PersonList();
        // Starts at -1, which is neither Accepted nor Rejected, so a run in which exec does not
        // return its own result fails the comparison below.
        int result = -1;
        WithModal([&] { result = form8->exec(); },
                  [&] {
                      QCOMPARE(Lines(list), QStringList({u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
                      QVERIFY(list->selectedItems().isEmpty());
                      // Row 2 is C. Two clicks on Up work without selecting again because the
                      // selection moves along with the line, ending at row 0.
                      list->setCurrentRow(2);
                      form8->UpButton()->click();
                      form8->UpButton()->click();
                      QCOMPARE(Lines(list), QStringList({u"C"_s, u"A"_s, u"B"_s, u"D"_s}));
                      QCOMPARE(list->currentRow(), 0);
                      QCOMPARE(PeopleNames(), u"ABCD"_s); // only the copy moves
                      if (ending.isEmpty())
                          form8->close();
                      else
                          (ending == u"OK"_s ? form8->OkButton() : form8->CancelButton())->click();
                  });
        // The close box counts as Cancel: the result is Rejected and the table keeps ABCD.
        QCOMPARE(result, confirmed ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(PeopleNames(), confirmed ? u"CABD"_s : u"ABCD"_s);
        QCOMPARE(PeopleCount, 4);
        // Compared in full, since a whole person has to move with the name. C brings the 3 hours
        // ahead along into slot 1.
        QCOMPARE(Stored(1), confirmed ? u"C|City C|3|0|Ahead"_s : u"A|City A|1|0|Ahead"_s);

        // The next showing starts again from the table.
        form8->show();
        // The window drops its reordered copy when it is shown again. After Cancel it has to list
        // ABCD once more, not the order that was given up.
        QCOMPARE(Lines(list), confirmed ? QStringList({u"C"_s, u"A"_s, u"B"_s, u"D"_s})
                                        : QStringList({u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
        form8->close();
    }

    void arrowsAtTheEndsDoNothing_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("arrow");
        // Row -1 means that no line is current. The arrow has to leave it so, rather than treat -1
        // as a position next to row 0.
        QTest::newRow("up, nothing selected") << -1 << u"up"_s;
        QTest::newRow("down, nothing selected") << -1 << u"down"_s;
        QTest::newRow("up on the first line") << 0 << u"up"_s;
        QTest::newRow("down on the last line") << 2 << u"down"_s;
    }
    void arrowsAtTheEndsDoNothing() {
        QFETCH(int, line);
        QFETCH(QString, arrow);
        SetPeople(u"ABC"_s);
        form8->show();
        auto* list = form8->PersonList();
        list->setCurrentRow(line);
        (arrow == u"up"_s ? form8->UpButton() : form8->DownButton())->click();
        QCOMPARE(Lines(list), QStringList({u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(list->currentRow(), line);
        // OK still writes the list back, so this also shows that a refused move has not disturbed
        // the copy.
        form8->OkButton()->click();
        QCOMPARE(PeopleNames(), u"ABC"_s);
    }

    void moveDown() {
        SetPeople(u"ABC"_s);
        form8->show();
        auto* list = form8->PersonList();
        list->setCurrentRow(0);
        form8->DownButton()->click();
        // The moved line stays current, so a further click would go on moving A.
        QCOMPARE(list->currentRow(), 1);
        form8->OkButton()->click();
        QCOMPARE(PeopleNames(), u"BAC"_s);
    }

    // OK on an empty list writes the table back unchanged, and List Management then shows
    // a clear editor bound to nobody.
    void reorderAnEmptyList() {
        // Slot 1 lies past the end of an empty table. Writing back a list of no people must leave
        // it as it is and keep the count at 0.
        People[1].Name = u"left over"_s;
        Open2();
        WithModal([this] { form2->ReorderList1Click(); },
                  [this] {
                      QCOMPARE(form8->PersonList()->count(), 0);
                      form8->OkButton()->click();
                  });
        QCOMPARE(PeopleCount, 0);
        QCOMPARE(People[1].Name, u"left over"_s);
        QCOMPARE(EditIndex, -1);
        QCOMPARE(Editor(), u"||0|0|Ahead"_s);
    }

    // --- Time Preview ---

    void firstOpeningConvertsMidnightToday() {
        SetPeople(u"ABC"_s);
        Open9();
        auto* who = form9->PersonChoice();
        QCOMPARE(who->count(), 3);
        // Nobody is chosen at the start, so Calculate has no person to convert for until the user
        // picks one.
        QCOMPARE(who->currentIndex(), -1);
        // The opening writes today's date without a time, which reads back as midnight. That is
        // why C, 3 hours ahead, comes out at 3:00 and not at a time counted from 14:05.
        QCOMPARE(form9->YourTimeBox()->text(), u"5/03/2024"_s);
        QCOMPARE(LastEdited, 1);
        who->setCurrentIndex(2); // C, 3 hours ahead
        form9->CalculateButton()->click();
        QCOMPARE(form9->TheirTimeBox()->text(), u"3:00"_s);
        // LastEdited holds the box that changed last: 1 for your time, 2 for theirs. Calculate
        // converts from that box into the other one, and as the result is a change too, the next
        // press converts back.
        QCOMPARE(LastEdited, 2);
    }

    void convertsThereAndBack_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("ahead");
        QTest::addColumn<bool>("typedYours");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("converted");
        QTest::newRow("5 hours ahead, your time typed")
            << 5 << 0 << true << true << u"5/3/2024 10:00"_s << u"5/3/2024 15:00"_s;
        // For somebody 3:30 behind, 10:00 on their side is 13:30 on yours: the difference is taken
        // away when converting from their time and added when converting from yours.
        QTest::newRow("3:30 behind, their time typed")
            << 3 << 30 << false << false << u"5/3/2024 10:00"_s << u"5/3/2024 13:30"_s;
        // 23:30 and 2 hours pass midnight on the last day of the year, so day, month and year all
        // have to change.
        QTest::newRow("across midnight")
            << 2 << 0 << true << true << u"31/12/2024 23:30"_s << u"1/1/2025 1:30"_s;
    }
    void convertsThereAndBack() {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(bool, ahead);
        QFETCH(bool, typedYours);
        QFETCH(QString, typed);
        QFETCH(QString, converted);
        // The usual format of these tests shows hours and minutes alone. The converted text has to
        // carry its date, or the second conversion could not read it back.
        DFormat = DateAndTime;
        SetPeople(u"AB"_s);
        People[2].DiffH = hours;
        People[2].DiffM = minutes;
        People[2].Ahead = ahead;
        Open9();
        form9->PersonChoice()->setCurrentIndex(1);
        QLineEdit* from = typedYours ? form9->YourTimeBox() : form9->TheirTimeBox();
        QLineEdit* to = typedYours ? form9->TheirTimeBox() : form9->YourTimeBox();
        from->clear();
        // Typing into the box is what makes it the one edited last, and so decides the direction
        // of the conversion.
        QTest::keyClicks(from, typed);
        QTest::keyClick(from, Qt::Key_Return); // Calculate is the default button
        QCOMPARE(to->text(), converted);

        // Converts back from the result. Getting the typed text again shows that the two
        // directions undo each other.
        form9->CalculateButton()->click();
        QCOMPARE(from->text(), typed);
        // Writing the same text again is no change: the direction stays.
        QCOMPARE(LastEdited, typedYours ? 2 : 1);
    }

    // Told that the people changed while it is shown, Time Preview lists them afresh and keeps
    // the person chosen by name, so Calculate converts for the person the box shows; with
    // that person gone, nobody is chosen.
    void timePreviewFollowsTheNotice_data() {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("converted");
        // The new order puts B in slot 3, and with it the values of that slot. The choice has to
        // follow the name from index 1 to index 2: staying at 1 would select D, who is 4 in the
        // alphabet but 2 hours behind here.
        QTest::newRow("moved down") << u"ADBC"_s << u"B"_s << u"3:00"_s; // B now 3 hours ahead
        QTest::newRow("gone") << u"AC"_s << QString() << QString();
    }
    void timePreviewFollowsTheNotice() {
        QFETCH(QString, after);
        QFETCH(QString, chosen);
        QFETCH(QString, converted);
        SetPeople(u"ABC"_s);
        Open9();
        auto* who = form9->PersonChoice();
        who->setCurrentIndex(1);
        SetPeople(after);
        // Changing the table tells nobody by itself; this call is the notice that makes the open
        // window read it again.
        PeopleOwner().Changed();
        QStringList listed;
        for (int i = 0; i < who->count(); ++i)
            listed << who->itemText(i);
        QCOMPARE(listed.join(QString()), after);
        QCOMPARE(who->currentText(), chosen);
        if (chosen.isEmpty()) {
            QCOMPARE(who->currentIndex(), -1);
            // With nobody chosen there is nothing to convert, so the rest does not apply to this
            // row.
            return;
        }
        form9->CalculateButton()->click();
        QCOMPARE(form9->TheirTimeBox()->text(), converted);
    }

    // --- Time zones ---

    // A city found by typing sets the zone (and an unknown location); the difference
    // controls then stand for the zone's present difference.
    void chosenCityGivesTheZone() {
        SetPeople(u"AB"_s);
        // The placeholder counts as no location, so the chosen city may fill it in. Below it has
        // become Pune.
        People[2].Location = u"<Unknown>"_s;
        Open2();
        ClickLine(1);
        QTest::keyClicks(form2->ZoneSearchBox(), u"Pune"_s);
        QVERIFY(form2->ZoneMatchList()->count() > 0);
        // The row is short, cut at its end; the whole place and the zone are in its tooltip.
        QCOMPARE(form2->ZoneMatchList()->item(0)->text(), u"Pune, India \u2014 UTC+05:30"_s);
        QCOMPARE(form2->ZoneMatchList()->textElideMode(), Qt::ElideRight);
        QVERIFY(form2->ZoneMatchList()->item(0)->toolTip().startsWith(
            u"Pune, Maharashtra, India \u2014 Asia/Kolkata (UTC+05:30)"_s));
        // Return takes the first match. The zone lies 5:30 ahead, which turns 14:05 into 19:35,
        // and the difference boxes are filled with 5 and 30 but locked, as the zone now decides.
        QTest::keyClick(form2->ZoneSearchBox(), Qt::Key_Return);
        QVERIFY(form2->TimeZoneButton()->isChecked());
        QCOMPARE(form2->ZoneLabel()->text(), u"Asia/Kolkata"_s);
        QCOMPARE(Editor(), u"B|Pune|5|30|Ahead"_s);
        QCOMPARE(Their(), u"19:35"_s);
        QCOMPARE(form2->ZoneSummaryLabel()->text(), u"UTC+05:30, 5 h 30 min ahead of you"_s);
        QVERIFY(!form2->HoursBox()->isEnabled());

        form2->NameBox()->setText(u"Bo"_s); // the zone goes with the new name
        form2->CloseButton()->click();
        QCOMPARE(People[2].Zone, u"Asia/Kolkata"_s);
        // The zone is tied to a name as the team mark is. It has to be stored for Bo, because a
        // zone tied to the old name would no longer count as this person's own.
        QCOMPARE(People[2].ZoneFor, u"Bo"_s);
        QCOMPARE(People[2].Location, u"Pune"_s);
        QVERIFY(PersonZone(People[2]));
    }

    void searchThatFindsNothing() {
        SetPeople(u"A"_s);
        Open2();
        QTest::keyClicks(form2->ZoneSearchBox(), u"Xqzvjw"_s);
        // The message is a row of the match list itself, so Return has a row to act on and must
        // not take it for a place. The fixed difference stays chosen and no zone is stored.
        QCOMPARE(Lines(form2->ZoneMatchList()), QStringList(u"No place matches \"Xqzvjw\""_s));
        QTest::keyClick(form2->ZoneSearchBox(), Qt::Key_Return);
        QVERIFY(form2->FixedDifferenceButton()->isChecked());
        form2->CloseButton()->click();
        QVERIFY(People[1].Zone.isEmpty());
    }

    // What the editor does with a zone at commit: kept, given up, or left for its owner.
    void zoneAtCommit_data() {
        QTest::addColumn<QString>("zoneFor");
        QTest::addColumn<bool>("chooseFixed");
        QTest::addColumn<bool>("changeLocation");
        QTest::addColumn<QString>("zone");
        QTest::newRow("own zone, untouched") << u"B"_s << false << false << u"Europe/Oslo"_s;
        QTest::newRow("own zone, fixed chosen") << u"B"_s << true << false << QString();
        QTest::newRow("left behind, untouched") << u"Z"_s << false << false << u"Europe/Oslo"_s;
        // The zone is tied to Z while the slot belongs to B. It is shown as no zone of B's,
        // survives a commit that changes nothing, and is dropped as soon as B is edited.
        QTest::newRow("left behind, person changed") << u"Z"_s << false << true << QString();
    }
    void zoneAtCommit() {
        QFETCH(QString, zoneFor);
        QFETCH(bool, chooseFixed);
        QFETCH(bool, changeLocation);
        SetPeople(u"AB"_s);
        People[2].Zone = u"Europe/Oslo"_s;
        People[2].ZoneFor = zoneFor;
        Open2();
        ClickLine(1);
        // Only a zone tied to the person's present name switches the editor to its zone mode; one
        // left behind shows the fixed difference.
        QCOMPARE(form2->TimeZoneButton()->isChecked(), zoneFor == u"B"_s);
        if (chooseFixed)
            form2->FixedDifferenceButton()->click();
        if (changeLocation)
            form2->LocationBox()->setText(u"Elsewhere"_s);
        // Selecting the other person is what commits the editor into slot 2.
        ClickLine(0);
        QTEST(People[2].Zone, "zone");
        // The zone and the name it is tied to are cleared together or kept together, so one cannot
        // be left without the other.
        QCOMPARE(People[2].ZoneFor.isEmpty(), People[2].Zone.isEmpty());
    }

    // Time Preview for a zoned person says when the typed time is skipped on their side.
    void previewNotesASkippedTime() {
        DFormat = DateAndTime;
        SetPeople(u"A"_s);
        People[1].Zone = u"Europe/Oslo"_s;
        People[1].ZoneFor = u"A"_s;
        People[1].Location = u"Oslo"_s;
        Open9();
        form9->PersonChoice()->setCurrentIndex(0);
        QLineEdit* theirs = form9->TheirTimeBox();
        theirs->clear();
        // Clocks in Oslo go from 2:00 straight to 3:00 that night, so 2:30 stands for no moment.
        // The result box is emptied instead of showing a guess, and the note gives the reason.
        QTest::keyClicks(theirs, u"31/3/2024 2:30"_s);
        QTest::keyClick(theirs, Qt::Key_Return);
        QCOMPARE(form9->YourTimeBox()->text(), QString());
        QCOMPARE(form9->NoteLabel()->text(),
                 u"02:30 does not exist in Oslo on 31/03/2024; clocks jump from 02:00 to 03:00"_s);
        theirs->clear();
        QTest::keyClicks(theirs, u"15/7/2024 12:00"_s);
        QTest::keyClick(theirs, Qt::Key_Return);
        // In July Oslo is 2 hours ahead, so 12:00 is 10:00 here. The offset is that of the typed
        // date; the 1 hour of the pinned March day would give 11:00. The note of the failed try
        // has to be gone as well.
        QCOMPARE(form9->YourTimeBox()->text(), u"15/7/2024 10:00"_s);
        QCOMPARE(form9->NoteLabel()->text(), QString());
    }

    void unreadableTextFailsBothWays_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("firstWorks");
        QTest::newRow("time alone") << DateAndTime << u"10:00"_s << false;
        // The first conversion works, but the format puts the weekday in front of the result, and
        // the date reader does not take that back. So the second press fails, although the typed
        // text was fine.
        QTest::newRow("result not readable back")
            << u"dddd d/m/yyyy h:nn"_s << u"5/3/2024 10:00"_s << true;
    }
    void unreadableTextFailsBothWays() {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(bool, firstWorks);
        const QString failure = u"<Unable to calculate. Make sure you use a date and time>"_s;
        DFormat = format;
        SetPeople(u"A"_s);
        Open9();
        form9->PersonChoice()->setCurrentIndex(0);
        QLineEdit* yours = form9->YourTimeBox();
        QLineEdit* theirs = form9->TheirTimeBox();
        yours->setText(typed);
        form9->CalculateButton()->click();
        QCOMPARE(theirs->text() == failure, !firstWorks);
        // The first press wrote into their box, so this one reads from there. In the first row it
        // finds the failure text, in the second a date led by a weekday, and both end in the
        // failure text in your box.
        form9->CalculateButton()->click();
        QCOMPARE(yours->text(), failure);
        QVERIFY(Boxes().isEmpty());
    }

    // The failure text is wider than the box: it is shown from its start, and whole in the
    // box's tooltip and description until the box holds a result again.
    void failureTextReadWhole_data() {
        QTest::addColumn<bool>("fromYours");
        QTest::newRow("into their time") << true;
        QTest::newRow("into your time") << false;
    }
    void failureTextReadWhole() {
        QFETCH(bool, fromYours);
        const QString failure = u"<Unable to calculate. Make sure you use a date and time>"_s;
        DFormat = DateAndTime;
        SetPeople(u"A"_s);
        Open9();
        form9->PersonChoice()->setCurrentIndex(0);
        QLineEdit* source = fromYours ? form9->YourTimeBox() : form9->TheirTimeBox();
        QLineEdit* result = fromYours ? form9->TheirTimeBox() : form9->YourTimeBox();
        source->setText(u"10:00"_s);
        form9->CalculateButton()->click();
        QCOMPARE(result->text(), failure);
        // A line edit puts the cursor at the end of a text it is given and scrolls to it. Position
        // 0 shows the beginning, which is the part that says what went wrong.
        QCOMPARE(result->cursorPosition(), 0);
        QCOMPARE(result->toolTip(), failure);
        QCOMPARE(result->accessibleDescription(), failure);
        QCOMPARE(source->toolTip(), QString());

        // Editing the source makes it the last changed box again, so the second press converts in
        // the same direction and overwrites the failure text.
        source->setText(u"5/3/2024 10:00"_s);
        form9->CalculateButton()->click();
        QVERIFY(result->text() != failure);
        // The tip and the description have to go with the text they explain, or a good result
        // would still be announced as a failure.
        QCOMPARE(result->toolTip(), QString());
        QCOMPARE(result->accessibleDescription(), QString());
    }

    // Two people of one name are told apart by their places in the choice of person.
    void previewTellsApartTwoOfOneName() {
        SetPeople(u"ABC"_s);
        // The location remains City C, which is what tells the two apart. B has a name of its own
        // and is listed without a place.
        People[3].Name = u"A"_s;
        Open9();
        QStringList choice;
        for (int i = 0; i < form9->PersonChoice()->count(); ++i)
            choice << form9->PersonChoice()->itemText(i);
        QCOMPARE(choice, (QStringList{u"A in City A"_s, u"B"_s, u"A in City C"_s}));
    }

    // Writing the same date again at a reopening is no change of the box.
    void reopeningTheSameDayKeepsTheDirection() {
        SetPeople(u"A"_s);
        Open9();
        form9->TheirTimeBox()->setText(u"5/3/2024 9:00"_s);
        // Changing their box makes it the source of the next conversion.
        QCOMPARE(LastEdited, 2);
        form9->CloseButton()->click();
        QVERIFY(form9->isHidden());
        Open9();
        QCOMPARE(form9->PersonChoice()->currentIndex(), -1);
        QCOMPARE(form9->TheirTimeBox()->text(), u"5/3/2024 9:00"_s);
        // The opening writes the same date into your box once more. A line edit signals no change
        // for equal text, so the direction stays with the box the user edited. The choice of
        // person is reset, but the text in their box is not.
        QCOMPARE(LastEdited, 2);
    }

    void calculateWithoutAPerson() {
        SetPeople(u"A"_s);
        Open9();
        form9->TheirTimeBox()->setText(u"kept"_s);
        form9->CalculateButton()->click();
        // The check for a person comes before the conversion, so both boxes keep their text, even
        // "kept", which could not be read as a date.
        QCOMPARE(Boxes(), QStringList({u"information: Choose a person first."_s}));
        QCOMPARE(form9->YourTimeBox()->text(), u"5/03/2024"_s);
        QCOMPARE(form9->TheirTimeBox()->text(), u"kept"_s);
    }

    void escapeClosesTimePreview() {
        Open9();
        // The key goes to a box, not to the window, so the box has to let Esc through for the
        // window to close as rejected.
        QTest::keyClick(form9->YourTimeBox(), Qt::Key_Escape);
        QVERIFY(form9->isHidden());
        QCOMPARE(form9->result(), int(QDialog::Rejected));
    }

    // --- The rule behind Remove ---

    void removePersonMovesTheLast_data() {
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("left");
        // The last person fills the gap: with B gone, E moves from slot 5 to slot 2.
        QTest::newRow("B of five") << 2 << u"AECD"_s;
        QTest::newRow("the first") << 1 << u"EBCD"_s;
        // The removed person is the last one, so nobody moves.
        QTest::newRow("the last") << 5 << u"ABCD"_s;
    }
    void removePersonMovesTheLast() {
        QFETCH(int, removed);
        QFETCH(QString, left);
        SetPeople(u"ABCDE"_s);
        RemovePerson(removed);
        QCOMPARE(PeopleNames(), left);
    }

    // --- Import and export ---

    // The preview lists what OK would do, each skip with its reason; OK merges by name
    // (in any case), adds at the end and saves the people, Cancel changes nothing. What the
    // editor held is taken first, and shown afresh after the merge.
    void importShowsWhatChangesFirst_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void importShowsWhatChangesFirst() {
        QFETCH(bool, accept);
        SetPeople(u"AB"_s);
        Open2();
        // Typed and not yet committed when Import… is pressed. The import stores it first, so
        // Cancel leaves Bergen in the table, while OK replaces it with the file's Oslo.
        Type(form2->LocationBox(), u"Bergen"_s);
        // Four rows for four outcomes: "a" matches A whatever its case and is an update, Cleo is
        // new, the third has no name and the last a zone that does not exist. Row numbers count
        // the heading as row 1, so the nameless row is reported as row 4.
        ChooseTeamFile(u"people.csv"_s, "name,location,zone,work_from,work_to,work_days\n"
                                        "a,Oslo,Europe/Oslo,08:00,16:00,Mon-Thu\n"
                                        "Cleo,Lima,America/Lima,,,\n"
                                        ",Rome,Europe/Rome,,,\n"
                                        "Dan,Base,Mars/Base,,,\n");
        const TPreviewed seen = ImportThrough([accept](TImportPreview* preview) {
            (accept ? preview->OkButton() : preview->CancelButton())->click();
        });
        QCOMPARE(seen.Add, QStringList{u"Cleo in Lima, America/Lima"_s});
        QCOMPARE(seen.Update, QStringList{u"A in Oslo, Europe/Oslo, 08:00-16:00 Mon-Thu"_s});
        QCOMPARE(seen.Skip,
                 QStringList({u"row 4: no name"_s, u"row 5 (Dan): unknown zone 'Mars/Base'"_s}));
        QVERIFY(seen.CanApply);
        QVERIFY(Boxes().isEmpty());
        // What OK applies is in the store at once, for --list and whatever comes next.
        QCOMPARE(Store().ReadFile().contains(u"\"Name3\"=\"Cleo\""_s), accept);
        if (!accept) {
            QCOMPARE(PeopleNames(), u"AB"_s);
            QCOMPARE(Stored(1), u"A|Bergen|1|0|Ahead"_s);
            QCOMPARE(Editor(), u"A|Bergen|1|0|Ahead"_s);
            // Cancel ends here; what follows describes the merged list.
            return;
        }
        QCOMPARE(Lines(List2()), QStringList({u"A"_s, u"B"_s, u"Cleo"_s}));
        // The name keeps the case it has in the table although the file writes "a". 08:00 and
        // 16:00 are 480 and 960 minutes, and Monday to Thursday add up to 1 + 2 + 4 + 8 = 15.
        QCOMPARE(Kept(People[1]), u"A|Oslo|1|0|Ahead|Europe/Oslo|480-960/15"_s);
        // Lima is 5 hours behind, and the fixed difference is filled in beside the zone. The empty
        // hours in the file mean no hours of her own.
        QCOMPARE(Kept(People[3]), u"Cleo|Lima|5|0|Behind|America/Lima|"_s);
        QCOMPARE(List2()->currentRow(), 0);
        QCOMPARE(Editor(), u"A|Oslo|1|0|Ahead"_s);
        QVERIFY(form2->TimeZoneButton()->isChecked());
    }

    // A file without a usable row is previewed with its reasons, and only Cancel is offered.
    void importWithoutUsableRowsOffersOnlyCancel() {
        SetPeople(u"A"_s);
        Open2();
        // One entry lacks a name and the other both zone and offset. JSON has no heading, so the
        // rows count from 1 here, not from 2 as the people in a CSV file do.
        ChooseTeamFile(u"people.json"_s, R"([{"name": "", "zone": "UTC"}, {"name": "Bo"}])");
        const TPreviewed seen =
            ImportThrough([](TImportPreview* preview) { preview->CancelButton()->click(); });
        QVERIFY(!seen.CanApply);
        QVERIFY(seen.Add.isEmpty() && seen.Update.isEmpty());
        QCOMPARE(seen.Skip, QStringList({u"row 1: no name"_s, u"row 2 (Bo): no zone or offset"_s}));
        QCOMPARE(PeopleNames(), u"A"_s);
    }

    // People the file gives as they already are are counted, not listed to update; with
    // nothing to change, only Cancel is offered.
    void importCountsUnchangedPeople_data() {
        QTest::addColumn<QString>("location"); // B's in the file
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("updated");
        QTest::addColumn<bool>("canApply");
        QTest::newRow("all as they are")
            << u"City B"_s << u"To update (0), 2 unchanged:"_s << QString() << false;
        QTest::newRow("one moved")
            << u"Bergen"_s << u"To update (1), 1 unchanged:"_s << u"B in Bergen"_s << true;
    }
    void importCountsUnchangedPeople() {
        QFETCH(QString, location);
        SetPeople(u"AB"_s);
        std::vector<TPerson> inFile = TablePeople();
        // TablePeople gives a vector that counts from 0, so index 1 is B, who stands in slot 2 of
        // the table.
        inFile[1].Location = location;
        Open2();
        // The file is written from the table by the program's own writer, so whatever is not
        // changed above is read back as it is. In the first row that holds for both people and
        // nothing is left to apply.
        ChooseTeamFile(u"people.csv"_s, WriteTeamCsv(inFile, ReadClock()));
        QString label;
        const TPreviewed seen = ImportThrough([&label](TImportPreview* preview) {
            // The label is read while the preview is up, because the window is about to be closed
            // by Cancel.
            label = preview->UpdateLabel()->text();
            preview->CancelButton()->click();
        });
        QTEST(label, "label");
        // An entry goes on after a comma with the zone or difference. The part before it is enough
        // to tell who would be updated.
        QTEST(seen.Update.join(u'|').section(u',', 0, 0), "updated");
        QTEST(seen.CanApply, "canApply");
    }

    // A file that cannot be read or used is told in one box; no preview, nothing changes.
    void importRefusesFilesItCannotUse_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The null content makes ChooseTeamFile write nothing, so the chosen path leads to no
        // file.
        QTest::newRow("missing") << u"absent.csv"_s << QByteArray()
                                 << u"could not be opened: "_s + FileNotFoundText();
        // The heading alone would fit. With 1024 * 1024 bytes after it the file is 5 bytes over 1
        // MB, so the refusal sets in right above the limit.
        QTest::newRow("too large")
            << u"big.csv"_s << QByteArray("name\n") + QByteArray(1024 * 1024, 'x')
            << u"cannot be used: the file is larger than 1 MB"_s;
        QTest::newRow("no list") << u"people.json"_s << QByteArray(R"({"name": "Bo"})")
                                 << u"cannot be used: the file holds no list of people"_s;
        QTest::newRow("unknown extension") << u"people.txt"_s << QByteArray("name\nBo\n")
                                           << u"is not a .csv, .vcf or .json file"_s;
    }
    void importRefusesFilesItCannotUse() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        SetPeople(u"AB"_s);
        Open2();
        const QString path = ChooseTeamFile(name, content);
        // The function may be empty because no preview is expected to call it; the result then
        // keeps its empty lists.
        const TPreviewed seen = ImportThrough([](TImportPreview*) {});
        QVERIFY(!seen.CanApply && seen.Skip.isEmpty());
        QCOMPARE(Boxes(),
                 QStringList{u"error: Nothing was imported: '%1' %2."_s.arg(path, reason)});
        QCOMPARE(PeopleNames(), u"AB"_s);
        QCOMPARE(Lines(List2()), QStringList({u"A"_s, u"B"_s}));
    }

    // Export… writes everybody by the file's extension; the file imported into an empty
    // list gives the same people: zones, fixed differences and own hours.
    void exportThenImportGivesTheSameList_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("CSV") << u"people.csv"_s;
        QTest::newRow("vCard") << u"people.vcf"_s;
        QTest::newRow("JSON") << u"people.json"_s;
    }
    void exportThenImportGivesTheSameList() {
        QFETCH(QString, name);
        SetPeople(u"ABC"_s);
        // A quotation mark and a comma in one name: both have a meaning in the file formats and
        // have to be escaped on the way out and restored on the way in.
        People[1].Name = u"Anna \"Annie\", Berg"_s;
        People[1].DiffM = 30;
        People[2].Zone = u"Asia/Kolkata"_s;
        People[2].ZoneFor = People[2].Name;
        // SetPeople left B 2 hours behind, which does not fit the zone. This call brings the fixed
        // difference in line with it, 5:30 ahead, so that the state noted before the export is one
        // that an import can give back.
        UpdateFixedDifference(People[2], ReadClock());
        // Hours that run past midnight, from 1320 to 360 minutes, on days that do not lie next to
        // each other. An order of start before end must not be assumed on the way through the
        // file.
        SetOwnWorkHours(People[3], TWorkHours{22 * 60, 6 * 60, Monday | Sunday});
        QStringList before;
        for (int n = 1; n <= PeopleCount; ++n)
            before << Kept(People[n]);
        Open2();
        const QString path = teamFolder->filePath(name);
        form2->ChooseExportFile = [path] { return path; };
        form2->ExportButton()->click();
        QVERIFY(Boxes().isEmpty());

        form2->hide();
        // Lowering the count empties the list but leaves the old values in the slots. The import
        // has to write each person in full, as a field it skipped might be filled by such a
        // remnant.
        PeopleCount = 0;
        Open2();
        // With null content the exported file is chosen as it is, not written again.
        ChooseTeamFile(name, QByteArray());
        ImportThrough([](TImportPreview* preview) { preview->OkButton()->click(); });
        QStringList after;
        for (int n = 1; n <= PeopleCount; ++n)
            after << Kept(People[n]);
        QCOMPARE(after, before);
    }

    void exportFailureIsShown_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown extension")
            << u"people.txt"_s << u"is not a .csv, .vcf or .json file"_s;
        // The folder in the path does not exist, so the name has a good ending and the failure
        // comes from opening the file.
        QTest::newRow("no such folder") << u"absent/people.csv"_s << u"could not be written: "_s;
    }
    void exportFailureIsShown() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        SetPeople(u"A"_s);
        Open2();
        const QString path = teamFolder->filePath(name);
        form2->ChooseExportFile = [path] { return path; };
        // From the list's popup menu this time, as the button runs the same.
        form2->PopupMenu1->actions().at(6)->trigger();
        QCOMPARE(BoxTexts().size(), 1);
        const QString expected = u"The list was not exported: '%1' %2"_s.arg(path, reason);
        // The beginning is compared, since the reason after it may come from the system and differ
        // between platforms.
        QVERIFY2(BoxTexts().first().startsWith(expected), qPrintable(BoxTexts().first()));
        // A refused export must not leave an empty or half-written file behind.
        QVERIFY(!QFile::exists(path));
    }

    // --- Working hours in List Management ---

    void ownHoursEditedAndTiedToTheName() {
        SetPeople(u"AB"_s);
        Open2();
        QVERIFY(!form2->OwnHoursBox()->isChecked());
        QVERIFY(!form2->HoursFromChoice()->isEnabled());
        // The choices show the general planning hours while the person has none. They are locked
        // then, and count as the person's own only once the box is ticked.
        QCOMPARE(form2->HoursFromChoice()->currentText(), u"9:00"_s); // the planning hours
        form2->OwnHoursBox()->setChecked(true);
        // The hours run over midnight, 22:00 to 6:15, or 1320 to 375 minutes. Sunday is added to
        // the Monday to Friday that was ticked already, so the stored days are the two joined.
        form2->HoursFromChoice()->setCurrentIndex(form2->HoursFromChoice()->findText(u"22:00"_s));
        form2->HoursToChoice()->setCurrentIndex(form2->HoursToChoice()->findText(u"6:15"_s));
        form2->WorkDayBox(Sunday)->setChecked(true);
        Type(form2->NameBox(), u"Ann"_s);
        ClickLine(1);
        QCOMPARE(OwnWorkHours(People[1]),
                 (TWorkHours{22 * 60, 6 * 60 + 15, MondayToFriday | Sunday}));
        // Name and hours are committed together, and the hours are tied to the new name. Tied to
        // the old one they would no longer be taken for hers.
        QCOMPARE(People[1].WorkFor, u"Ann"_s);
        // The controls are the same for both people, so this shows that loading B did not pass
        // Ann's hours on to him.
        QCOMPARE(OwnWorkHours(People[2]), std::nullopt);
        // Back on Ann, the editor shows her hours; unticked, they go.
        ClickLine(0);
        QVERIFY(form2->OwnHoursBox()->isChecked());
        QCOMPARE(form2->HoursToChoice()->currentText(), u"6:15"_s);
        form2->OwnHoursBox()->setChecked(false);
        ClickLine(1);
        // Unticking removes the name the hours were tied to as well as the hours, so no half of
        // the pair stays behind.
        QVERIFY(!People[1].WorkFrom && People[1].WorkFor.isEmpty());
    }

    // Hours another version left at this slot for somebody else are not shown as the
    // person's, and stay until the person is changed.
    void hoursOfAnotherPersonKeptUntilEdited_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("kept");
        // This row types the same name over itself. The text is equal in the end, so the commit
        // finds no change and keeps the hours.
        QTest::newRow("untouched") << u"A"_s << true;
        QTest::newRow("renamed") << u"Ada"_s << false;
    }
    void hoursOfAnotherPersonKeptUntilEdited() {
        QFETCH(QString, newName);
        QFETCH(bool, kept);
        SetPeople(u"AB"_s);
        // From 0:00 to 6:00 on all days, tied to Zoe while A is in the slot. A start of 0 is a
        // real value here, midnight, and not a sign that there are no hours.
        People[1].WorkFrom = 0;
        People[1].WorkTo = 360;
        People[1].WorkDays = EveryDay;
        People[1].WorkFor = u"Zoe"_s;
        Open2();
        QVERIFY(!form2->OwnHoursBox()->isChecked());
        Type(form2->NameBox(), newName);
        ClickLine(1);
        // The hours and the name they belong to have to share one fate, so both are checked
        // against the same expectation.
        QCOMPARE(People[1].WorkFor == u"Zoe"_s, kept);
        QCOMPARE(People[1].WorkTo.has_value(), kept);
    }
};

// The main window opens the windows, rebuilds its list and People submenu afterwards, and
// the edits reach the store file at quit.
class TestListRebuild : public TGuiTestBase {
    Q_OBJECT

    FakeNotifyArea::Log tray;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm8> form8;
    std::unique_ptr<TForm9> form9;

    // Reads the texts as the menu holds them, so an & in a name is seen doubled, as in "Chen &&
    // Co".
    QStringList Submenu() const {
        QStringList texts;
        for (const QAction* item : Child<QMenu>(*form, "PeopleSubmenu")->actions())
            texts << item->text();
        return texts;
    }

    TDateTime PinnedNow() const override { return Pinned; }
    void InitTest() override {
        // Written before the main window is made, because it loads its list while it is being
        // built. The dword values are hexadecimal. Anna is 1 hour ahead and Ben, with Ahead2 at 0,
        // is 6 hours behind, so their lines read 15:05 and 8:05 at the pinned time.
        Store().WriteProgramKey(
            u"\"SavePos\"=dword:00000000\n\"OnTop\"=dword:00000000\n\"Tray\"=dword:00000001\n"
            "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n"
            "\"DelayM\"=dword:00000001\n\"DFormat\"=\"h:mm\"\n\"TotalPeople\"=dword:00000002\n"
            "\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n"
            "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"
            "\"Name2\"=\"Ben\"\n\"Location2\"=\"Lima\"\n\"DiffH2\"=dword:00000006\n"
            "\"DiffM2\"=dword:00000000\n\"Ahead2\"=dword:00000000\n"_s);
        // Cleared before the main window gets a notify area that reports into it, so the log holds
        // the events of this run.
        tray = {};
        form = std::make_unique<TForm1>(FakeNotifyArea::Make(tray));
        form2 = std::make_unique<TForm2>();
        form8 = std::make_unique<TForm8>();
        form9 = std::make_unique<TForm9>();
    }
    void CleanupTest() override {
        form9.reset();
        form8.reset();
        form2.reset();
        form.reset();
    }

private Q_SLOTS:
    // An empty main list says how to fill it, drawn in the list (no line of it), until
    // somebody is added.
    void emptyListShowsAHint() {
        auto* list = form->PeopleList();
        // Pixels drawn in the band across the middle of the list, where no line of one
        // person reaches.
        const auto inked = [list] {
            // The hint is painted and is no item, so counting lines would not find it. A picture
            // of the viewport is searched for pixels that differ from the background.
            const QImage image = list->viewport()->grab().toImage();
            // The background is taken from the lower left corner, where neither a single line nor
            // the hint in the middle reaches.
            const QColor base = image.pixelColor(1, image.height() - 2);
            int count = 0;
            // Thirteen rows of pixels around the middle. They are enough to meet the hint's text
            // and narrow enough to miss the line of one person at the top.
            for (int y = image.height() / 2 - 6; y <= image.height() / 2 + 6; ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) != base ? 1 : 0;
            return count;
        };
        WithModal([&] { form->ListButton()->click(); },
                  [&] {
                      for (int left = 2; left > 0; --left) {
                          // After a removal nobody is selected, so the first line has to be chosen
                          // again before the next one. Two rounds empty the list of Anna and Ben.
                          form2->PersonList()->setCurrentRow(0);
                          form2->RemoveButton()->click();
                      }
                      form2->CloseButton()->click();
                  });
        QCOMPARE(PeopleCount, 0);
        QCOMPARE(list->count(), 0);
        // Some margin over zero, so that a few stray pixels do not pass for a text.
        QVERIFY2(inked() > 20, "no hint in the empty list");
        QCOMPARE(EmptyListHint(), u"No people yet. Click List Management to add someone."_s);

        WithModal([&] { form->ListButton()->click(); },
                  [&] {
                      form2->AddButton()->click();
                      form2->CloseButton()->click();
                  });
        QCOMPARE(list->count(), 1);
        // With one person in the list the band has to be clear down to the last pixel, which shows
        // that the hint is not left behind under the line.
        QCOMPARE(inked(), 0);
    }

    // An import the command line hands over: merged at once, shown in the list and saved, so
    // the command's report holds whatever becomes of the program; refused while a window
    // waits for the user, once the program has begun to end (its last save may be behind
    // it), or when it is not an import. A refused import leaves the list and the store alone.
    void handedImportIsMergedAtOnce_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<TWhen>("when");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("lines");
        // Updates Ben through a name in lower case, adds Zoe and has one row without a name. Ben
        // at -05:00 then reads 9:05 instead of 8:05, and Zoe at +00:00 reads 14:05.
        const QByteArray import = ImportRequest(
            TTeamFormat::Csv, "name,location,offset\nben,Quito,-05:00\nZoe,Accra,+00:00\n"
                              ",Rome,+01:00\n");
        const QStringList before{u"Anna in Oslo = 15:05"_s, u"Ben in Lima = 8:05"_s};
        QTest::newRow("merged")
            << import << TWhen::Running
            << QByteArray("0\n1 added, 1 updated, 0 unchanged, 1 skipped\nrow 4: no name\n")
            << QStringList{u"Anna in Oslo = 15:05"_s, u"Ben in Quito = 9:05"_s,
                           u"Zoe in Accra = 14:05"_s};
        QTest::newRow("List Management open")
            << import << TWhen::WindowOpen
            << QByteArray("1\nOrbilo2 is running with a window open that waits for you; close "
                          "it and import again\n")
            << before;
        QTest::newRow("ending")
            << import << TWhen::Ending
            << QByteArray("1\nOrbilo2 is ending; nothing was imported, import again once it has "
                          "ended\n")
            << before;
        QTest::newRow("not an import")
            << QByteArray("show\n") << TWhen::Running
            << QByteArray("1\nthe running copy of Orbilo2 did not understand the import\n")
            << before;
    }
    void handedImportIsMergedAtOnce() {
        QFETCH(QByteArray, request);
        QFETCH(TWhen, when);
        QFETCH(QStringList, lines);
        QByteArray answer;
        if (when == TWhen::WindowOpen) {
            WithModal([this] { form->ListButton()->click(); },
                      [&] {
                          // Asked from inside the open window, so the answer is given while List
                          // Management waits for the user. It has to be a refusal, since a merge
                          // would change the table under the editor.
                          answer = AnswerImportRequest(request);
                          form2->CloseButton()->click();
                      });
        } else {
            // The program is told to end first and the import comes after that. The last save may
            // be done by then, so a merge would be reported but lost.
            if (when == TWhen::Ending)
                QVERIFY(EndsProgram([this] { form->QuitButton()->click(); }));
            answer = AnswerImportRequest(request);
        }
        QTEST(answer, "answer");
        QCOMPARE(Lines(form->PeopleList()), lines);
        const QString saved = Store().ReadFile();
        // Three lines are expected for the merged row alone, so the size tells whether the store
        // should hold Zoe and Ben's new place. In the refused rows both have to be absent.
        QCOMPARE(saved.contains(u"\"Name3\"=\"Zoe\""_s), lines.size() == 3);
        QCOMPARE(saved.contains(u"\"Location2\"=\"Quito\""_s), lines.size() == 3);
    }

    // An import handed over while the list is still loading waits for the whole list: the
    // command is told to ask again, and nothing is merged into half a list. Once the list is
    // up, the same request is taken.
    void handedImportWaitsForTheWholeList() {
        // 3c is hexadecimal for 60. That many people take the start-up through its event handling
        // more than once or twice before the list is complete.
        QString values = u"\"SavePos\"=dword:00000000\n\"DFormat\"=\"h:mm\"\n"
                         "\"TotalPeople\"=dword:0000003c\n"_s;
        for (int n = 1; n <= 60; ++n)
            values += u"\"Name%1\"=\"P%1\"\n\"Location%1\"=\"Here\"\n\"DiffH%1\"=dword:00000000\n"
                      "\"DiffM%1\"=dword:00000000\n\"Ahead%1\"=dword:00000001\n"_s.arg(n);
        form.reset();
        Store().WriteProgramKey(values);
        // Adds one person and moves the last one stored. P60 is the last to be loaded, so a merge
        // into a half-loaded list would take P60 for a new person.
        const QByteArray request =
            ImportRequest(TTeamFormat::Csv, "name,location,offset\nNew,Rome,+01:00\n"
                                            "P60,Bergen,+01:00\n");
        QList<std::optional<TImportOutcome>> outcomes;
        // Asked at every pass the start-up makes through the events, from the first on.
        QTimer asking;
        connect(&asking, &QTimer::timeout,
                [&] { outcomes << ReadImportAnswer(AnswerImportRequest(request)); });
        // A timer of 0 fires whenever events are handled. It is started before the main window is
        // made, because the loading, and the event handling within it, happens inside the
        // constructor.
        asking.start(0);
        form = std::make_unique<TForm1>(FakeNotifyArea::Make(tray));
        // Stopped as soon as the window is up, so that the request is not taken by the timer
        // before the checks below.
        asking.stop();
        // Without this the loop would pass with nothing to look at, had the start-up handled no
        // events.
        QVERIFY(!outcomes.isEmpty());
        for (const std::optional<TImportOutcome>& outcome : outcomes) {
            QVERIFY(outcome);
            QCOMPARE(outcome->Status, ImportNotYetStatus);
        }
        // The refusals have left no trace: the count is the stored one and P60 still has the old
        // location.
        QCOMPARE(PeopleCount, 60);
        QCOMPARE(People[60].Name, u"P60"_s);
        QCOMPARE(People[60].Location, u"Here"_s);

        const std::optional<TImportOutcome> taken = ReadImportAnswer(AnswerImportRequest(request));
        QVERIFY(taken);
        // The same bytes are accepted now. New is added as slot 61 and P60 is found by name and
        // moved to Bergen.
        QCOMPARE(taken->Text, u"1 added, 1 updated, 0 unchanged, 0 skipped\n"_s);
        QCOMPARE(PeopleCount, 61);
        QCOMPARE(People[61].Name, u"New"_s);
        QCOMPARE(People[60].Location, u"Bergen"_s);
    }

    void addingReachesListSubmenuAndStore_data() {
        QTest::addColumn<bool>("fromPopup");
        QTest::newRow("List Management button") << false;
        QTest::newRow("list's popup entry") << true;
    }
    void addingReachesListSubmenuAndStore() {
        QFETCH(bool, fromPopup);
        QStringList linesBeforeRefresh;
        WithModal(
            [&] {
                if (fromPopup)
                    Child<QMenu>(*form, "PopupMenu2")->actions().at(0)->trigger();
                else
                    form->ListButton()->click();
            },
            [&] {
                QVERIFY(form2->isVisible());
                form2->AddButton()->click();
                // The editor is bound to the new slot 3 after Add, so these values are committed
                // there by Close.
                form2->NameBox()->setText(u"Chen & Co"_s);
                form2->LocationBox()->setText(u"Perth"_s);
                form2->HoursBox()->setText(u"7"_s);
                form2->MinutesBox()->setText(u"30"_s);
                form2->CloseButton()->click();
            });
        auto* list = form->PeopleList();
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        // The lines are checked after the refresh that follows the rebuild: 7:30 ahead of 14:05 is
        // 21:35. The list shows a single &, while the submenu needs it doubled.
        QCOMPARE(lines, QStringList({u"Anna in Oslo = 15:05"_s, u"Ben in Lima = 8:05"_s,
                                     u"Chen & Co in Perth = 21:35"_s}));
        QCOMPARE(Submenu(), QStringList({u"Anna in Oslo... <Wait>"_s, u"Ben in Lima... <Wait>"_s,
                                         u"Chen && Co in Perth... <Wait>"_s}));

        // Minimised, the refresh finds an item for everybody.
        form->setWindowState(Qt::WindowMinimized);
        // Called by hand in place of waiting for the timer. In the minimised state the refresh
        // also writes the title and the submenu, and needs an item there for the person just
        // added.
        form->Timer2Timer(nullptr);
        form->Timer2Timer(nullptr);
        QCOMPARE(form->windowTitle(), u"Chen & Co in Perth: 21:35 - Orbilo"_s);
        QCOMPARE(Submenu().at(2), u"Chen && Co in Perth = 21:35"_s);

        QVERIFY(EndsProgram([this] { form->ExitItem()->trigger(); }));
        // Read after the program has ended, since the edits made in the windows are expected in
        // the file by then. The numbers are hexadecimal: 1e is 30 minutes.
        const QString saved = Store().ReadFile();
        QVERIFY(saved.contains(u"\"TotalPeople\"=dword:00000003"_s));
        QVERIFY(saved.contains(u"\"Name3\"=\"Chen & Co\""_s));
        QVERIFY(saved.contains(u"\"Location3\"=\"Perth\""_s));
        QVERIFY(saved.contains(u"\"DiffH3\"=dword:00000007"_s));
        QVERIFY(saved.contains(u"\"DiffM3\"=dword:0000001e"_s));
        QVERIFY(saved.contains(u"\"Ahead3\"=dword:00000001"_s));
    }

    // Each line reads the name and ": <Wait>" until the refresh right after replaces it;
    // with the window shown the submenu keeps its waiting captions.
    void removingShrinksTheSubmenu() {
        WithModal([this] { form->ListButton()->click(); },
                  [this] {
                      auto* list = form2->PersonList();
                      // Anna is in slot 1. Ben, the last person, takes that place, and so he is
                      // stored under number 1 below.
                      list->setCurrentRow(0);
                      form2->RemoveButton()->click();
                      form2->close(); // the close box: the result does not matter
                  });
        QCOMPARE(PeopleCount, 1);
        QCOMPARE(form->PeopleList()->count(), 1);
        QCOMPARE(form->PeopleList()->item(0)->text(), u"Ben in Lima = 8:05"_s);
        // The menu has to lose an item as well as change one; an item too many would stand for a
        // slot past the end.
        QCOMPARE(Submenu(), QStringList({u"Ben in Lima... <Wait>"_s}));

        QVERIFY(EndsProgram([this] { form->QuitButton()->click(); }));
        const QString saved = Store().ReadFile();
        QVERIFY(saved.contains(u"\"TotalPeople\"=dword:00000001"_s));
        QVERIFY(saved.contains(u"\"Name1\"=\"Ben\""_s));
        // Lowering the stored total is not enough: the values of the old second person have to be
        // taken out of the file too.
        QVERIFY(!saved.contains(u"\"Name2\""_s));
    }

    void reorderReachesTheStore() {
        WithModal([this] { form->ListButton()->click(); },
                  [this] {
                      // A modal window inside another: the outer function opens the reorder window
                      // from List Management and works it to its end, and only then closes List
                      // Management.
                      WithModal([this] { form2->ReorderList1Click(); },
                                [this] {
                                    auto* list = form8->PersonList();
                                    list->setCurrentRow(1);
                                    // Ben goes from row 1 to row 0. OK writes the order to the
                                    // table, and the main window picks it up once both windows are
                                    // closed.
                                    form8->UpButton()->click();
                                    form8->OkButton()->click();
                                });
                      form2->CloseButton()->click();
                  });
        QCOMPARE(form->PeopleList()->item(0)->text(), u"Ben in Lima = 8:05"_s);
        QVERIFY(EndsProgram([this] { form->QuitButton()->click(); }));
        QVERIFY(Store().ReadFile().contains(u"\"Name1\"=\"Ben\""_s));
    }

    void timePreviewEntries_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("entry");
        // The same window is reached from two menus, at entry 1 in the list's popup and at entry 3
        // in the tray menu.
        QTest::newRow("list's popup") << u"PopupMenu2"_s << 1;
        QTest::newRow("tray menu") << u"PopupMenu1"_s << 3;
    }
    void timePreviewEntries() {
        QFETCH(QString, menu);
        QFETCH(int, entry);
        bool shown = false;
        WithModal([&] { form->findChild<QMenu*>(menu)->actions().at(entry)->trigger(); },
                  [&] {
                      // Noted while the window is open and checked afterwards, as it is hidden by
                      // then. If the entry opened nothing, shown would stay false.
                      shown = form9->isVisible();
                      form9->CloseButton()->click();
                  });
        QVERIFY(shown);
        QVERIFY(form9->isHidden());
    }
};

ORBILO_GUI_TEST_MAIN(TestPeopleEditing, TestListRebuild)

#include "tst_peopleediting.moc"
