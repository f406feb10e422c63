#include "Application.h"
#include "Autostart.h"
#include "Clock.h"
#include "FakeNotifyArea.h"
#include "FormatDateTime.h"
#include "GuiTestBase.h"
#include "MessageDlg.h"
#include "TeamFollowing.h"
#include "Timer.h"
#include "TrayIcon.h"
#include "Unit1.h"
#include "Unit10.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<TIntRange>)

// The settings window and the windows reached from it, against the shared settings, a
// pinned clock, fixed English settings and a store file in a temporary folder.
class TestSettings : public TGuiTestBase {
    Q_OBJECT

    std::unique_ptr<TForm4> settings;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TOKRightDlg1> dateFormat;
    std::unique_ptr<TForm10> extras;

    FakeNotifyArea::Log tray;
    std::unique_ptr<TForm1> main;

    void StartMainWindow() {
        Store().WriteProgramKey(u"\"FirstRun\"=\"1/01/2024\"\n\"SavePos\"=dword:00000000\n"
                                "\"OnTop\"=dword:00000000\n\"Tray\"=dword:00000000\n"
                                "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n"
                                "\"DelayM\"=dword:00000002\n\"DFormat\"=\"h:mm\"\n"_s);
        main = std::make_unique<TForm1>(FakeNotifyArea::Make(tray));
    }
    QAction* PeopleEntry() const {
        return main->findChild<QMenu*>(u"PopupMenu1"_s)->actions().at(2);
    }
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opens the settings from the main window's Options button; act runs on them.
    void RunOptions(std::function<void()> act) {
        WhenModal([act = std::move(act)](QWidget*) { act(); });
        main->Button1Click();
    }

    // Shows the settings window modally; act runs on it once it is up.
    int RunSettings(std::function<void()> act) {
        WhenModal([act = std::move(act)](QWidget*) { act(); });
        return settings->exec();
    }

    // The shared settings the window shows in check boxes and on bars, by their stored names.
    static bool* Flag(const QString& name) {
        const QHash<QString, bool*> flags{{u"OnTop"_s, &OnTop},
                                          {u"SavePos"_s, &SavePos},
                                          {u"Tray"_s, &Tray},
                                          {u"PeopleMenu"_s, &PeopleMenu}};
        return flags.value(name);
    }
    static int* Number(const QString& name) {
        const QHash<QString, int*> numbers{{u"Delay"_s, &Delay}, {u"DelayM"_s, &DelayM}};
        return numbers.value(name);
    }
    static QVariant Setting(const QString& name) {
        return Flag(name) ? QVariant(*Flag(name)) : QVariant(*Number(name));
    }
    static void SetSetting(const QString& name, const QVariant& value) {
        if (Flag(name))
            *Flag(name) = value.toBool();
        else
            *Number(name) = value.toInt();
    }

    TDateTime PinnedNow() const override {
        return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    }
    void InitTest() override {
        Delay = 1;
        DelayM = 2;
        DFormat = u"c"_s;
        settings = std::make_unique<TForm4>();
        about = std::make_unique<TAboutBox>();
        dateFormat = std::make_unique<TOKRightDlg1>();
        extras = std::make_unique<TForm10>();
    }
    void CleanupTest() override {
        main.reset();
        extras.reset();
        dateFormat.reset();
        about.reset();
        settings.reset();
    }

private Q_SLOTS:
    // Each is fitted to its texts when first shown, and keeps that size.
    void dialogsFitTheirTextsWhenShown_data() {
        QTest::addColumn<QString>("dialog");
        for (const QString& name : {u"settings"_s, u"about"_s, u"date format"_s, u"extras"_s})
            QTest::newRow(qPrintable(name)) << name;
    }
    void dialogsFitTheirTextsWhenShown() {
        QFETCH(QString, dialog);
        const QHash<QString, QDialog*> dialogs = {{u"settings"_s, settings.get()},
                                                  {u"about"_s, about.get()},
                                                  {u"date format"_s, dateFormat.get()},
                                                  {u"extras"_s, extras.get()}};
        QDialog* window = dialogs.value(dialog);
        window->show();
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QLabel*>(child) && !qobject_cast<QCheckBox*>(child) &&
                !qobject_cast<QRadioButton*>(child))
                continue;
            QVERIFY2(child->width() >= child->sizeHint().width(), qPrintable(child->objectName()));
            QVERIFY2(child->mapTo(window, QPoint(child->width(), 0)).x() <= window->width(),
                     qPrintable(child->objectName()));
        }
        QCOMPARE(window->minimumSize(), window->size());
        QCOMPARE(window->maximumSize(), window->size());
        window->hide();
    }

    void secondsText() {
        QCOMPARE(SecondsText(1), u"1 second"_s);
        QCOMPARE(SecondsText(2), u"2 seconds"_s);
        QCOMPARE(SecondsText(60), u"60 seconds"_s);
    }

    // The bars hold 1..60; the variables keep stored values outside that until OK.
    void loadingLimitsBars_data() {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << 1 << u"1 second"_s;
        QTest::newRow("2") << 2 << 2 << u"2 seconds"_s;
        QTest::newRow("0") << 0 << 1 << u"1 second"_s;
        QTest::newRow("75") << 75 << 60 << u"60 seconds"_s;
    }
    void loadingLimitsBars() {
        QFETCH(int, delay);
        QFETCH(int, position);
        QFETCH(QString, text);
        Delay = delay;
        DelayM = delay;
        RunSettings([&] {
            QCOMPARE(settings->DelayBar()->value(), position);
            QCOMPARE(settings->DelayLabel()->text(), text);
            QCOMPARE(settings->DelayMLabel()->text(), text);
            Click(settings.get(), &TForm4::CancelButton);
        });
        QCOMPARE(Delay, delay);
        QCOMPARE(settings->Choice().Delay, position);
    }

    void loadingReadsEverySetting() {
        OnTop = true;
        Tray = false;
        PeopleMenu = true;
        DFormat = u"h:mm"_s;
        RunSettings([&] {
            QVERIFY(settings->OnTopBox()->isChecked());
            QVERIFY(!settings->SavePosBox()->isChecked());
            QVERIFY(!settings->TrayBox()->isChecked());
            QVERIFY(settings->PeopleMenuBox()->isChecked());
            QVERIFY(!settings->PeopleMenuBox()->isEnabled());
            QCOMPARE(settings->DateFormatButton()->toolTip(), u"h:mm"_s);
            Click(settings.get(), &TForm4::OkButton);
        });
    }

    void barsAndTrayBoxFollowTheUser() {
        Tray = true;
        PeopleMenu = true;
        const int result = RunSettings([&] {
            QSlider* bar = settings->DelayMBar();
            bar->setFocus();
            QTest::keyClick(bar, Qt::Key_End);
            QCOMPARE(settings->DelayMLabel()->text(), u"60 seconds"_s);
            QTest::keyClick(bar, Qt::Key_PageDown);
            QCOMPARE(bar->value(), 58);
            QTest::keyClick(bar, Qt::Key_Left);
            QCOMPARE(bar->value(), 57);
            settings->TrayBox()->click();
            QVERIFY(!settings->PeopleMenuBox()->isEnabled());
            QVERIFY(settings->PeopleMenuBox()->isChecked());
            Click(settings.get(), &TForm4::OkButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        const TForm4::TChoice choice = settings->Choice();
        QCOMPARE(choice.DelayM, 57);
        QVERIFY(!choice.Tray);
        QVERIFY(choice.PeopleMenu);
    }

    // Neither button is the default or the cancel button.
    void keysCloseNothingUnlessAButtonHasFocus() {
        const int result = RunSettings([&] {
            settings->DelayBar()->setFocus();
            QTest::keyClick(settings.get(), Qt::Key_Escape);
            QTest::keyClick(settings.get(), Qt::Key_Return);
            QVERIFY(settings->isVisible());
            settings->CancelButton()->setFocus();
            QTest::keyClick(settings.get(), Qt::Key_Return);
        });
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // A format chosen with OK is in force at once, even when the settings are cancelled.
    void dateFormatChosenStaysAfterCancel() {
        RunSettings([&] {
            WhenModal([](QWidget* dialog) {
                auto* box = As<TOKRightDlg1>(dialog)->FormatBox();
                QCOMPARE(box->currentText(), u"c"_s);
                box->setCurrentIndex(5);
                Click(dialog, &TOKRightDlg1::OkButton);
            });
            settings->DateFormatButton()->click();
            QCOMPARE(DFormat, u"h:mm"_s);
            QCOMPARE(settings->DateFormatButton()->toolTip(), u"h:mm"_s);

            WhenModal([](QWidget* dialog) {
                As<TOKRightDlg1>(dialog)->FormatBox()->setEditText(u"yyyy"_s);
                Click(dialog, &TOKRightDlg1::CancelButton);
            });
            settings->DateFormatButton()->click();
            QCOMPARE(DFormat, u"h:mm"_s);
            Click(settings.get(), &TForm4::CancelButton);
        });
        QCOMPARE(DFormat, u"h:mm"_s);
    }

    // What is typed is taken as typed, even the start of a preset; a preset picked from the
    // list is taken whole.
    void dateFormatTakesWhatIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("taken");
        QTest::newRow("start of a preset") << u"h:mm"_s << -1 << u"h:mm"_s;
        QTest::newRow("start of a preset in capitals") << u"HH:MM"_s << -1 << u"HH:MM"_s;
        QTest::newRow("start of another preset") << u"d/m/y"_s << -1 << u"d/m/y"_s;
        QTest::newRow("picked from the list") << QString() << 3 << u"h:mm:ssam/pm (d/m/y)"_s;
    }
    void dateFormatTakesWhatIsTyped() {
        QFETCH(QString, typed);
        QFETCH(int, preset);
        QFETCH(QString, taken);
        RunSettings([&] {
            WhenModal([&](QWidget* dialog) {
                QComboBox* box = As<TOKRightDlg1>(dialog)->FormatBox();
                QCOMPARE(box->count(), 7);
                if (preset >= 0) {
                    box->setCurrentIndex(preset);
                } else {
                    box->setFocus();
                    box->lineEdit()->selectAll();
                    QTest::keyClicks(box->lineEdit(), typed);
                    QTest::keyClick(box->lineEdit(), Qt::Key_Return); // the box takes it
                }
                QCOMPARE(box->currentText(), taken);
                Click(dialog, &TOKRightDlg1::OkButton);
            });
            settings->DateFormatButton()->click();
            Click(settings.get(), &TForm4::OkButton);
        });
        QCOMPARE(DFormat, taken);
        QCOMPARE(dateFormat->FormatBox()->itemText(5), u"h:mm"_s); // the presets stay
    }

    void emptyDateFormatGivesNoHint() {
        DFormat.clear();
        RunSettings([&] {
            QVERIFY(settings->DateFormatButton()->toolTip().isEmpty());
            Click(settings.get(), &TForm4::CancelButton);
        });
    }

    void aboutFromSettingsReturnsToIt() {
        RunSettings([&] {
            settings->OnTopBox()->setChecked(true);
            WhenModal([](QWidget* box) {
                QCOMPARE(As<TAboutBox>(box)->VersionLabel()->text(), u"2.3"_s);
                Click(box, &TAboutBox::OkButton);
            });
            settings->AboutButton()->click();
            QVERIFY(settings->OnTopBox()->isChecked());
            Click(settings.get(), &TForm4::CancelButton);
        });
    }

    // Any mouse button released over the invisible top right corner opens the extras.
    void cornerOpensExtras() {
        Store().WriteProgramKey(u"\"FirstRun\"=\"5/03/2024 14:07:09\"\n"_s);
        RunSettings([&] {
            QString shown;
            WhenModal([&](QWidget* window) {
                shown = As<TForm10>(window)->FirstRunLabel()->text();
                Click(window, &TForm10::CloseButton);
            });
            QWidget* corner = settings->ExtrasCorner();
            // As designed (280, 0, 25, 17 in a window 302 wide), from the right edge of the
            // window as fitted to its texts.
            QCOMPARE(corner->geometry(), QRect(settings->width() - 302 + 280, 0, 25, 17));
            QTest::mouseRelease(corner, Qt::RightButton, {}, QPoint(3, 3));
            QCOMPARE(shown, u"5/03/2024 14:07:09"_s);
            Click(settings.get(), &TForm4::CancelButton);
        });
    }

    // However wide the texts make the window, the corner stays in it, reaching 3 pixels past
    // the right edge, and a release at the window's top right pixel opens the extras.
    void cornerStaysInTheCorner_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("as designed") << QString() << 0;
        QTest::newRow("a longer text") << u"Update Interval while the list is shown"_s << 0;
        QTest::newRow("a much longer text")
            << u"Update Interval while the list is shown on this screen, in seconds"_s << 0;
        QTest::newRow("a larger font") << QString() << 16;
    }
    void cornerStaysInTheCorner() {
        QFETCH(QString, label);
        QFETCH(int, fontPixels);
        if (!label.isEmpty())
            settings->IntervalLabel()->setText(label);
        if (fontPixels > 0) {
            QFont font = settings->font();
            font.setPixelSize(fontPixels);
            settings->setFont(font);
        }
        bool opened = false;
        RunSettings([&] {
            if (!label.isEmpty() || fontPixels > 0)
                QVERIFY2(settings->width() > 302, "the window was not made wider");
            QWidget* corner = settings->ExtrasCorner();
            QCOMPARE(corner->size(), QSize(25, 17));
            QCOMPARE(corner->y(), 0);
            QCOMPARE(corner->geometry().right(), settings->width() - 1 + 3);
            const QPoint topRight(settings->width() - 1, 0);
            QCOMPARE(settings->childAt(topRight), corner);
            WhenModal([&](QWidget* window) {
                opened = window == extras.get();
                Click(window, &TForm10::CloseButton);
            });
            QTest::mouseRelease(corner, Qt::LeftButton, {},
                                corner->mapFrom(settings.get(), topRight));
            Click(settings.get(), &TForm4::CancelButton);
        });
        QVERIFY(opened);
    }

    void okAppliesEverySetting() {
        StartMainWindow();
        const QRect before = main->geometry();
        RunOptions([&] {
            settings->OnTopBox()->setChecked(true);
            settings->SavePosBox()->setChecked(true);
            settings->DelayBar()->setValue(5);
            settings->DelayMBar()->setValue(7);
            settings->TrayBox()->setChecked(true);
            settings->PeopleMenuBox()->setChecked(false);
            Click(settings.get(), &TForm4::OkButton);
        });
        QVERIFY(OnTop);
        QVERIFY(SavePos);
        QCOMPARE(Delay, 5);
        QCOMPARE(DelayM, 7);
        QVERIFY(Tray);
        QVERIFY(!PeopleMenu);
        QCOMPARE(main->Timer2->Interval(), 5000);
        QVERIFY(main->TrayIcon1->Active());
        QVERIFY(!PeopleEntry()->isEnabled());
        // Kept above other windows, still shown, where it was and as large.
        QVERIFY(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(main->isVisible());
        QCOMPARE(main->geometry(), before);
    }

    // Each control named after a setting shows it as the window opens; OK writes what the
    // control holds back into the setting and Cancel leaves it. A bar offers the setting's
    // range.
    void boundControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("before"); // unlike the store's and the other settings'
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<std::optional<TIntRange>>("range");
        const std::optional<TIntRange> none;
        QTest::newRow("OnTop") << u"CheckBox1"_s << QVariant(true) << QVariant(false) << none;
        QTest::newRow("SavePos") << u"CheckBox2"_s << QVariant(true) << QVariant(false) << none;
        QTest::newRow("Tray") << u"CheckBox4"_s << QVariant(true) << QVariant(false) << none;
        QTest::newRow("PeopleMenu") << u"CheckBox3"_s << QVariant(false) << QVariant(true) << none;
        QTest::newRow("Delay") << u"TrackBar1"_s << QVariant(37) << QVariant(12)
                               << Stored::Delay.Range;
        QTest::newRow("DelayM") << u"TrackBar2"_s << QVariant(45) << QVariant(8)
                                << Stored::DelayM.Range;
    }
    void boundControls() {
        QFETCH(QString, control);
        QFETCH(QVariant, before);
        QFETCH(QVariant, chosen);
        QFETCH(std::optional<TIntRange>, range);
        const QString setting = QString::fromLatin1(QTest::currentDataTag());
        StartMainWindow();
        SetSetting(setting, before);
        QWidget* shown = settings->findChild<QWidget*>(control);
        QVERIFY(shown);
        auto* bar = qobject_cast<QAbstractSlider*>(shown);
        const char* property = bar ? "value" : "checked";
        RunOptions([&] {
            QCOMPARE(shown->property(property), before);
            shown->setProperty(property, chosen);
            Click(settings.get(), &TForm4::OkButton);
        });
        QCOMPARE(Setting(setting), chosen);
        RunOptions([&] {
            QCOMPARE(shown->property(property), chosen);
            shown->setProperty(property, before);
            Click(settings.get(), &TForm4::CancelButton);
        });
        QCOMPARE(Setting(setting), chosen);
        if (range) {
            QCOMPARE(bar->minimum(), range->Min);
            QCOMPARE(bar->maximum(), range->Max);
        }
    }

    // Cancel changes no setting, yet the tray and the People entry follow the variables.
    void cancelStillAppliesTrayAndPeopleEntry() {
        StartMainWindow();
        Tray = true;
        PeopleMenu = false;
        RunOptions([&] {
            settings->DelayBar()->setValue(9);
            settings->PeopleMenuBox()->setChecked(true);
            Click(settings.get(), &TForm4::CancelButton);
        });
        QCOMPARE(Delay, 1);
        QVERIFY(!PeopleMenu);
        QCOMPARE(main->Timer2->Interval(), 1000);
        QVERIFY(main->TrayIcon1->Active());
        QVERIFY(!PeopleEntry()->isEnabled());
    }

    void okWhilePausedKeepsRefreshStopped() {
        StartMainWindow();
        main->Image1DblClick();
        RunOptions([&] {
            settings->DelayBar()->setValue(4);
            Click(settings.get(), &TForm4::OkButton);
        });
        QCOMPARE(main->Timer2->Interval(), 4000);
        QVERIFY(!main->Timer2->Enabled());
    }

    // The extras' terminate ends the program from inside the settings: nothing is saved
    // and the settings pending there are not applied.
    void extrasTerminateSavesNothing() {
        StartMainWindow();
        const QString stored = Store().ReadFile();
        People[1].Name = u"unsaved"_s;
        PeopleCount = 1;
        QVERIFY(EndsProgram([&] {
            RunOptions([&] {
                settings->DelayBar()->setValue(30);
                WhenModal([](QWidget* window) { Click(window, &TForm10::EndButton); });
                QTest::mouseRelease(settings->ExtrasCorner(), Qt::LeftButton);
            });
        }));
        QCOMPARE(Delay, 1);
        QCOMPARE(Store().ReadFile(), stored);
    }

    void dateFormatHelpText() {
        const QStringList lines = DateFormatHelpText().split(u'\n');
        QCOMPARE(lines.size(), 31);
        QCOMPARE(lines[0], u"Help with Date Formats:"_s);
        QCOMPARE(lines[2], u"c      Default"_s);
        QCOMPARE(lines[23], u"am/pm  Use 12h clock (am/pm displayed)"_s);
        QCOMPARE(lines[27], u"\"xx\"   Display literal string xx"_s);
        QCOMPARE(lines[30], u"  See Control Panel | Regional"_s);
    }

    // The live example is the format engine's text for whatever the box holds.
    void dateFormatExample_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("example");
        QTest::newRow("1") << 0 << u"Tue 5/3/24 2:07.9p"_s;
        QTest::newRow("2") << 1 << u"5/3/24 2:07:09p"_s;
        QTest::newRow("3") << 2 << u"5/3/24 14:07:09"_s;
        QTest::newRow("4") << 3 << u"2:07:09pm (5/3/24)"_s;
        QTest::newRow("5") << 4 << u"14:07:09 5/3/24"_s;
        QTest::newRow("6") << 5 << u"14:07"_s;
        QTest::newRow("7") << 6 << u"5/3/24 14:07"_s;
        QTest::newRow("emptied") << -1 << u"5/03/2024 14:07:09"_s;
    }
    void dateFormatExample() {
        QFETCH(int, preset);
        QFETCH(QString, example);
        WhenModal([&](QWidget* dialog) {
            QVERIFY(dateFormat->Timer1->Enabled());
            auto* box = As<TOKRightDlg1>(dialog)->FormatBox();
            if (preset < 0)
                box->setEditText(QString());
            else
                box->setCurrentIndex(preset);
            auto* label = As<TOKRightDlg1>(dialog)->ExampleLabel();
            const QString before = label->text();
            dateFormat->Timer1Timer(nullptr);
            QCOMPARE(label->text(), example);
            QVERIFY(label->text() != before);
            QCOMPARE(example, FormatDateTime(box->currentText(), Now()));
            Click(dialog, &TOKRightDlg1::OkButton);
        });
        QCOMPARE(dateFormat->exec(), int(QDialog::Accepted));
        QVERIFY(!dateFormat->Timer1->Enabled());
        QCOMPARE(dateFormat->FormatText().isEmpty(), preset < 0);
    }

    void extrasShowsUnknownWithoutRecord() {
        Store().WriteProgramKey(QString());
        WhenModal([](QWidget* window) {
            QCOMPARE(As<TForm10>(window)->FirstRunLabel()->text(), u"unknown"_s);
            QCOMPARE(window->focusWidget(), As<TForm10>(window)->CloseButton());
            Click(window, &TForm10::CloseButton);
        });
        extras->exec();
    }

    void extrasResetTellsOnlyWhenDeleted() {
        Store().WriteProgramKey(
            u"\"FirstRun\"=\"5/03/2024 14:07:09\"\n\"Delay\"=dword:00000003\n"_s);
        WhenModal([](QWidget* window) {
            Click(window, &TForm10::ForgetFirstRunButton);
            Click(window, &TForm10::ForgetFirstRunButton);
            Click(window, &TForm10::CloseButton);
        });
        extras->exec();
        QCOMPARE(BoxTexts(), QStringList({u"Successfully deleted the date from the registry."_s}));
        QVERIFY(!Store().ReadFile().contains(u"FirstRun"_s));
        QVERIFY(Store().ReadFile().contains(u"\"Delay\"=dword:00000003"_s));
    }

    // The start-at-log-in entry follows the box on OK, and the box shows whether it is there.
    void autostartFollowsTheBox() {
        SKIP_ON_WINDOWS("the XDG autostart .desktop entry");
        const QString entry = AutostartPath();
        RunSettings([&] {
            QVERIFY(!settings->AutostartBox()->isChecked());
            settings->AutostartBox()->click();
            Click(settings.get(), &TForm4::OkButton);
        });
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        const QString program =
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        QVERIFY(lines.contains(u"Exec="_s + program));
        QVERIFY(lines.contains(u"Name=Orbilo2"_s));
        QVERIFY(lines.contains(u"X-GNOME-Autostart-enabled=true"_s));
        QCOMPARE(lines.filter(u"Exec="_s).size(), 1);

        RunSettings([&] {
            QVERIFY(settings->AutostartBox()->isChecked());
            settings->AutostartBox()->click();
            Click(settings.get(), &TForm4::OkButton);
        });
        QVERIFY(!QFileInfo::exists(entry));
        RunSettings([&] {
            QVERIFY(!settings->AutostartBox()->isChecked());
            Click(settings.get(), &TForm4::CancelButton);
        });
        QVERIFY(Boxes().isEmpty());
    }

    void autostartCancelChangesNothing_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("absent, box checked") << false;
        QTest::newRow("present, box cleared") << true;
    }
    void autostartCancelChangesNothing() {
        QFETCH(bool, present);
        SKIP_ON_WINDOWS("the XDG autostart .desktop entry");
        if (present)
            SetAutostart(true);
        const QByteArray before = ReadAll(AutostartPath());
        RunSettings([&] {
            settings->AutostartBox()->click();
            Click(settings.get(), &TForm4::CancelButton);
        });
        QCOMPARE(QFileInfo::exists(AutostartPath()), present);
        QCOMPARE(ReadAll(AutostartPath()), before);
    }

    // The team list is kept on OK, trimmed; a text that cannot be followed is told, and the
    // window stays open with it. "Update now" is offered for any address typed.
    void teamListChosen_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed"); // <file>: a list in a temporary folder
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("box");
        QTest::newRow("a file") << QString() << u" <file> "_s << u"<file>"_s << QString();
        QTest::newRow("given up") << u"<file>"_s << QString() << QString() << QString();
        QTest::newRow("a password in the address")
            << u"<file>"_s << u"https://me:secret@example.org/team.json"_s << u"<file>"_s
            << u"error: The team list cannot be followed: the address holds a password, which "
               "would be stored in the clear."_s;
        QTest::newRow("another scheme")
            << QString() << u"ftp://example.org/team.csv"_s << QString()
            << u"error: The team list cannot be followed: only a file or an http or https "
               "address can be followed."_s;
    }
    void teamListChosen() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"team.csv"_s);
        QFile list(file);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("name,zone\nKenji,Asia/Tokyo\n");
        list.close();
        const auto placed = [&](QString text) { return text.replace(u"<file>"_s, file); };
        StartMainWindow();
        TeamList = placed(before);
        main->TeamFollowing().Start();
        RunOptions([&] {
            QCOMPARE(settings->TeamListBox()->text(), TeamList);
            QCOMPARE(settings->UpdateNowButton()->isEnabled(), !TeamList.isEmpty());
            QCOMPARE(settings->TeamStatusLabel()->text(),
                     TeamList.isEmpty() ? QString() : u"1 person, updated 5/03/2024 14:07"_s);
            settings->TeamListBox()->setText(placed(typed));
            QCOMPARE(settings->UpdateNowButton()->isEnabled(), !typed.isEmpty());
            Click(settings.get(), &TForm4::OkButton);
            if (!box.isEmpty()) {
                QVERIFY(settings->isVisible());
                Click(settings.get(), &TForm4::CancelButton);
            }
        });
        QFETCH(QString, after);
        QCOMPARE(TeamList, placed(after));
        QCOMPARE(Boxes(), box.isEmpty() ? QStringList() : QStringList{box});
        // Followed from OK on: the list's person is there, or stays the user's own.
        QCOMPARE(PeopleCount, before.isEmpty() && after.isEmpty() ? 0 : 1);
        QCOMPARE(TeamPeopleCount(), TeamList.isEmpty() ? 0 : 1);
    }

    // "Update now" reads the address as typed at once, and the status line names the list
    // it describes while the box holds another; the address is kept only on OK.
    void updateNowReadsTheTypedList_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("then OK") << true;
        QTest::newRow("then Cancel") << false;
    }
    void updateNowReadsTheTypedList() {
        QFETCH(bool, ok);
        QTemporaryDir dir;
        const auto write = [&](const QString& name, const QByteArray& text) {
            QFile list(dir.filePath(name));
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(text);
        };
        write(u"old.csv"_s, "name,zone\nKenji,Asia/Tokyo\n");
        write(u"new.csv"_s, "name,zone\nKenji,Asia/Tokyo\nLea,Europe/Paris\n");
        const QString old = dir.filePath(u"old.csv"_s);
        const QString typed = dir.filePath(u"new.csv"_s);
        StartMainWindow();
        TeamList = old;
        main->TeamFollowing().Start();
        RunOptions([&] {
            QLabel* status = settings->TeamStatusLabel();
            QCOMPARE(status->text(), u"1 person, updated 5/03/2024 14:07"_s);
            settings->TeamListBox()->setText(typed);
            QCOMPARE(status->text(), u"For %1: 1 person, updated 5/03/2024 14:07"_s.arg(old));
            QCOMPARE(status->toolTip(), status->text());
            QVERIFY(settings->UpdateNowButton()->isEnabled());
            settings->UpdateNowButton()->click();
            QTRY_COMPARE(status->text(), u"2 people, updated 5/03/2024 14:07"_s);
            QCOMPARE(TeamList, old);
            QCOMPARE(TeamPeopleCount(), 2);
            Click(settings.get(), ok ? &TForm4::OkButton : &TForm4::CancelButton);
        });
        QCOMPARE(TeamList, ok ? typed : old);
        QCOMPARE(main->TeamFollowing().Source(), TeamList);
        QTRY_COMPARE(TeamPeopleCount(), ok ? 2 : 1);
    }

    // A start-at-log-in change that cannot be made is told in the error box, and the window
    // stays open with the user's choices, to try again or cancel.
    void autostartFailureKeepsTheWindowOpen_data() {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QString>("error");
        // A file where the folder should be: no entry can be written in it.
        QTest::newRow("write") << u"autostart"_s << u"Could not write "_s;
        // A folder with something in it where the entry is: it is no entry (the box starts
        // unticked), and none can be written in its place.
        QTest::newRow("folder at the entry")
            << u"autostart/orbilo2.desktop/kept"_s << u"Could not write "_s;
    }
    void autostartFailureKeepsTheWindowOpen() {
        QFETCH(QString, inTheWay);
        QFETCH(QString, error);
        SKIP_ON_WINDOWS("the XDG autostart .desktop entry");
        const QString config = QFileInfo(QFileInfo(Store().Path()).absolutePath()).absolutePath();
        QFileInfo(config + u'/' + inTheWay).dir().mkpath(u"."_s);
        QFile blocker(config + u'/' + inTheWay);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const int result = RunSettings([&] {
            settings->AutostartBox()->click();
            settings->DelayBar()->setValue(7);
            Click(settings.get(), &TForm4::OkButton);
            QVERIFY(settings->isVisible());
            QCOMPARE(settings->DelayBar()->value(), 7);
            Click(settings.get(), &TForm4::CancelButton);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(Boxes().size(), 1);
        QVERIFY2(Boxes().at(0).startsWith(u"error: "_s + error), qPrintable(Boxes().at(0)));
        QVERIFY(QFileInfo::exists(config + u'/' + inTheWay));
    }
};

ORBILO_GUI_TEST_MAIN(TestSettings)

#include "tst_settings.moc"
