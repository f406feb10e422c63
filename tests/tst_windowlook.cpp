#include "AppIcon.h"
#include "DialogLook.h"
#include "FakeNotifyArea.h"
#include "GuiTestBase.h"
#include "ImportPreview.h"
#include "MeetingWindow.h"
#include "PeopleRows.h"
#include "Unit1.h"
#include "Unit10.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A control whose text must show whole.
bool ShowsText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().isEmpty();
    return qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget) ||
           qobject_cast<const QGroupBox*>(widget);
}

// A picture, a line or a shape drawn under or around the controls: the design lets
// controls lie on those.
bool IsDecoration(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().isEmpty();
    const QMetaObject* kind = widget->metaObject();
    return (kind == &QFrame::staticMetaObject || kind == &QWidget::staticMetaObject) &&
           widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// The height of a label's text of several lines; 0 for any other control.
int LinesHeight(const QWidget* control) {
    const auto* label = qobject_cast<const QLabel*>(control);
    return label && label->text().contains(u'\n') ? label->sizeHint().height() : 0;
}

QString Describe(const QRect& r) {
    return u"(%1,%2 %3x%4)"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every text that is cut, every control outside its container and every two that overlap.
QStringList LookProblems(QWidget* window) {
    QStringList problems;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(window) || !ShowsText(control))
            continue;
        const QString name = control->objectName();
        const QRect place = control->geometry();
        // As wide as its size hint (a group box: its title), as high as its lines of text.
        const QSize need = qobject_cast<QGroupBox*>(control)
                               ? QSize(control->minimumSizeHint().width(), 0)
                               : QSize(control->sizeHint().width(), control->fontMetrics().height())
                                     .expandedTo(QSize(0, LinesHeight(control)));
        if (need.width() > place.width() || need.height() > place.height())
            problems << u"%1 %2 is cut: its text needs %3x%4"_s.arg(name, Describe(place))
                            .arg(need.width())
                            .arg(need.height());
        QWidget* container = control->parentWidget();
        if (!container->rect().contains(place))
            problems << u"%1 %2 is not inside %3 (%4x%5)"_s
                            .arg(name, Describe(place), container->objectName())
                            .arg(container->width())
                            .arg(container->height());
        for (QWidget* other : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == control || other->isWindow() || !other->isVisibleTo(window) ||
                IsDecoration(other))
                continue;
            if (place.intersects(other->geometry()))
                problems << u"%1 %2 overlaps %3 %4"_s.arg(
                    name, Describe(place), other->objectName(), Describe(other->geometry()));
        }
    }
    return problems;
}

} // namespace

// Every window under the fonts and the scale the run was given (CTest runs this suite with a
// DejaVu-only font configuration, at 1.5 times and at twice the scale): no text is cut,
// every control lies inside its container and none overlaps another.
class TestWindowLook : public TGuiTestBase {
    Q_OBJECT

    FakeNotifyArea::Log tray;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> people;
    std::unique_ptr<TForm4> settings;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TOKRightDlg1> dateFormat;
    std::unique_ptr<TForm8> reorder;
    std::unique_ptr<TForm9> preview;
    std::unique_ptr<TForm10> extras;
    std::unique_ptr<TMeetingWindow> meeting;

    QWidget* Window(const QString& name) const {
        const QHash<QString, QWidget*> windows = {{u"main"_s, main.get()},
                                                  {u"people"_s, people.get()},
                                                  {u"settings"_s, settings.get()},
                                                  {u"about"_s, about.get()},
                                                  {u"date format"_s, dateFormat.get()},
                                                  {u"reorder"_s, reorder.get()},
                                                  {u"time preview"_s, preview.get()},
                                                  {u"extras"_s, extras.get()},
                                                  {u"meeting"_s, meeting.get()},
                                                  // made by List Management, as its child
                                                  {u"import preview"_s, ImportPreview}};
        return windows.value(name);
    }

    void InitTest() override {
        Store().WriteProgramKey(
            u"\"FirstRun\"=\"1/01/2024\"\n\"SavePos\"=dword:00000000\n\"Tray\"=dword:00000001\n"
            "\"DFormat\"=\"h:mm\"\n\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Anna\"\n"
            "\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n\"DiffM1\"=dword:00000000\n"
            "\"Ahead1\"=dword:00000001\n"_s);
        main = std::make_unique<TForm1>(FakeNotifyArea::Make(tray));
        people = std::make_unique<TForm2>();
        settings = std::make_unique<TForm4>();
        about = std::make_unique<TAboutBox>();
        dateFormat = std::make_unique<TOKRightDlg1>();
        reorder = std::make_unique<TForm8>();
        preview = std::make_unique<TForm9>();
        extras = std::make_unique<TForm10>();
        meeting = std::make_unique<TMeetingWindow>();
    }
    void CleanupTest() override {
        meeting.reset();
        extras.reset();
        preview.reset();
        reorder.reset();
        dateFormat.reset();
        about.reset();
        settings.reset();
        people.reset();
        main.reset();
    }

private Q_SLOTS:
    void initTestCase() { QApplication::setWindowIcon(AppIcon()); }

    // The run's fonts and scale are the ones asked for: otherwise the checks below would
    // pass on whatever the machine has.
    void runsUnderTheGivenFontAndScale() {
        const QString family = qEnvironmentVariable("ORBILO_TEST_FONT_FAMILY");
        if (!family.isEmpty())
            QCOMPARE(QFontInfo(main->font()).family(), family);
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
        if (!scale.isEmpty())
            QCOMPARE(main->devicePixelRatioF(), scale.toDouble());
    }

    void everyTextShowsWhole_data() {
        QTest::addColumn<QString>("window");
        for (const QString& name :
             {u"main"_s, u"people"_s, u"settings"_s, u"about"_s, u"date format"_s, u"reorder"_s,
              u"time preview"_s, u"extras"_s, u"meeting"_s, u"import preview"_s})
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyTextShowsWhole() {
        QFETCH(QString, window);
        QWidget* shown = Window(window);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QStringList problems = LookProblems(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
        // Nor when the window is made as small as it lets itself be.
        shown->resize(shown->minimumSize());
        problems = LookProblems(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(u"at the least size: "_s + problems.join(u"\n"_s)));
        shown->hide();
    }

    // On the screen the run gives (CTest: 1280 x 800, at the run's scale), each window opens
    // with its frame inside the screen's available area and every button inside the window.
    void windowsFitTheScreen_data() {
        QTest::addColumn<QString>("window");
        for (const QString& name : {u"settings"_s, u"people"_s, u"reorder"_s, u"time preview"_s,
                                    u"date format"_s, u"extras"_s, u"about"_s, u"import preview"_s})
            QTest::newRow(qPrintable(name)) << name;
    }
    void windowsFitTheScreen() {
        QFETCH(QString, window);
        QWidget* shown = Window(window);
        if (qEnvironmentVariable("QT_QPA_PLATFORM").contains(u"configfile="_s)) {
            const QSizeF pixels =
                QSizeF(shown->screen()->geometry().size()) * shown->devicePixelRatioF();
            QVERIFY2(qAbs(pixels.width() - 1280) < 2 && qAbs(pixels.height() - 800) < 2,
                     "not the screen of 1280 x 800 the run asks for");
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QRect area = shown->screen()->availableGeometry();
        const QRect frame = shown->frameGeometry();
        QVERIFY2(area.contains(frame),
                 qPrintable(u"%1 on %2"_s.arg(Describe(frame), Describe(area))));
        // A window laid out larger than the screen scrolls: its buttons are reached there.
        const auto* scroller = shown->findChild<QScrollArea*>();
        QWidget* laidOut = scroller ? scroller->widget() : shown;
        if (scroller)
            QVERIFY(shown->rect().contains(scroller->geometry()));
        for (const QPushButton* button : shown->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(shown))
                continue;
            const QRect place(button->mapTo(laidOut, QPoint(0, 0)), button->size());
            QVERIFY2(laidOut->rect().contains(place),
                     qPrintable(button->objectName() + u" "_s + Describe(place)));
        }
        shown->hide();
    }

    // A dialog laid out wider and higher than its screen scrolls inside the screen's free area,
    // with every control where it was laid out and the keyboard order kept; a second fitting
    // makes no second scroll area, and a dialog that fits is left alone.
    void tooLargeDialogScrolls() {
        QWidget fits;
        fits.resize(200, 100);
        ScrollWhenLargerThanScreen(&fits);
        QCOMPARE(LaidOutOn(&fits), &fits);

        QWidget dialog;
        const QSize room = dialog.screen()->availableGeometry().size();
        dialog.resize(room.width() + 400, room.height() + 300);
        auto* first = new QPushButton(u"First"_s, &dialog);
        auto* second = new QPushButton(u"Second"_s, &dialog);
        auto* third = new QPushButton(u"Third"_s, &dialog);
        first->move(10, 10);
        second->move(room.width() + 300, 10);
        third->move(10, room.height() + 250);
        third->hide();
        QWidget::setTabOrder(second, first);
        ScrollWhenLargerThanScreen(&dialog);
        ScrollWhenLargerThanScreen(&dialog);
        QCOMPARE(dialog.findChildren<QScrollArea*>().size(), 1);
        QWidget* laidOut = LaidOutOn(&dialog);
        QVERIFY(laidOut != &dialog);
        QCOMPARE(laidOut->size(), QSize(room.width() + 400, room.height() + 300));
        QVERIFY(dialog.width() <= room.width() && dialog.height() <= room.height());
        for (QPushButton* button : {first, second, third})
            QCOMPARE(button->parentWidget(), laidOut);
        QCOMPARE(second->pos(), QPoint(room.width() + 300, 10));
        QVERIFY(third->isHidden() && !first->isHidden());
        QCOMPARE(second->nextInFocusChain(), first);
    }

    // On a small window laid out by hand: a caption too narrow for its text pushes the value
    // beside it along, a check box too narrow for its text widens its group box and the
    // window, a title too high pushes the row below it down, and what lies elsewhere stays.
    void fittingMovesNeighboursAndGrowsContainers() {
        QWidget window;
        UseDialogFont(&window);
        auto* caption = new QLabel(u"Their time:"_s, &window);
        caption->setGeometry(8, 8, 20, 13);
        auto* value = new QLabel(u"6:59"_s, &window);
        // Room for the value in any font, so that only its place changes.
        const int valueWidth = value->sizeHint().width() + 4;
        value->setGeometry(32, 8, valueWidth, 13);
        // Beside the caption, but far enough off to stay clear of the value moved.
        auto* aside = new QLabel(u"far"_s, &window);
        const QRect asidePlace(8 + caption->sizeHint().width() + 4 + valueWidth + 20, 8, 40, 13);
        aside->setGeometry(asidePlace);
        window.resize(asidePlace.right() + 1 + 10, 150);
        auto* box = new QGroupBox(u"Behaviour"_s, &window);
        box->setGeometry(8, 30, 100, 50);
        auto* check = new QCheckBox(u"Show people on popup menu"_s, box);
        check->setGeometry(8, 20, 60, 17);
        auto* title = new QLabel(u"Big"_s, box);
        title->setGeometry(8, 40, 30, 4);
        auto* under = new QPushButton(u"OK"_s, &window);
        under->setGeometry(8, 88, 75, 25);

        FitToTexts(&window);

        QCOMPARE(caption->width(), caption->sizeHint().width());
        QCOMPARE(value->geometry(), QRect(caption->geometry().right() + 1 + 4, 8, valueWidth, 13));
        QCOMPARE(aside->geometry(), asidePlace);
        QCOMPARE(check->width(), check->sizeHint().width());
        QCOMPARE(title->height(), title->fontMetrics().height());
        QCOMPARE(box->pos(), QPoint(8, 30));
        QCOMPARE(box->width(), check->geometry().right() + 1 + 8); // the room kept: at most 8
        QCOMPARE(box->height(), title->geometry().bottom() + 1 + 6);
        QCOMPARE(under->pos(), QPoint(8, box->geometry().bottom() + 1 + 8));
        QVERIFY(window.width() >= box->geometry().right() + 1 + 4);
        QVERIFY(window.height() >= under->geometry().bottom() + 1 + 4);
        QStringList problems = LookProblems(&window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));

        // Fitted once, it stays as it is: a second fit moves and grows nothing.
        const QSize fitted = window.size();
        QList<QRect> places;
        for (QWidget* child : window.findChildren<QWidget*>())
            places << child->geometry();
        FitToTexts(&window);
        QCOMPARE(window.size(), fitted);
        QList<QRect> again;
        for (QWidget* child : window.findChildren<QWidget*>())
            again << child->geometry();
        QCOMPARE(again, places);
    }

    // A label of several lines laid out with room for one (the About box's credits under a
    // taller face) grows to hold them all, and the button below it moves down with it.
    void fittingHoldsEveryLine() {
        QWidget window;
        UseDialogFont(&window);
        auto* credits =
            new QLabel(u"City search data: GeoNames,\nCC BY 4.0 (geonames.org)"_s, &window);
        credits->setGeometry(8, 8, 200, credits->fontMetrics().height());
        auto* under = new QPushButton(u"OK"_s, &window);
        under->setGeometry(8, credits->geometry().bottom() + 5, 75, 25);
        window.resize(220, under->geometry().bottom() + 9);

        FitToTexts(&window);

        QCOMPARE(credits->height(), credits->sizeHint().height());
        QCOMPARE(under->y(), credits->geometry().bottom() + 5);
        QVERIFY(window.height() >= under->geometry().bottom() + 1 + 4);
        const QStringList problems = LookProblems(&window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    }

    // The clock picture comes from the icon's own image for the screen's pixel ratio (the
    // 64-pixel one at twice the scale), not a smaller one stretched.
    void clockPictureIsDrawnForTheScale() {
        const auto* picture = main->ClockPicture();
        const QPixmap shown = picture->pixmap();
        const qreal ratio = main->devicePixelRatioF();
        QCOMPARE(shown.devicePixelRatio(), ratio);
        const int side = qRound(32 * ratio);
        QCOMPARE(shown.size(), QSize(side, side));
        QVERIFY2(AppIconSizes().contains(side), "no image drawn for this scale");
        QImage drawn = QPixmap(u":/orbilo2-%1.png"_s.arg(side)).toImage();
        drawn.setDevicePixelRatio(ratio);
        const QImage image = shown.toImage();
        QCOMPARE(image.format(), drawn.format());
        QCOMPARE(image, drawn);
    }

    // The team mark stands just after its line's text, in view, even where the lines share
    // the size of a first line far wider than the list.
    void teamMarkFollowsItsText() {
        QListWidget list;
        list.setUniformItemSizes(true);
        list.resize(300, 120);
        list.setItemDelegate(new TTeamMarkDelegate(&list));
        list.addItem(QString(80, u'W'));
        list.addItem(NameLine(u"Ann in Oslo"_s, true));
        list.addItem(NameLine(u"Ann in Oslo"_s, false));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        const QRgb base = list.palette().color(QPalette::Base).rgb();
        const qreal scale = image.devicePixelRatio();
        // The last column of a line that holds anything drawn, in the visible part.
        const auto inkEnd = [&](int row) {
            const QRect line = QTransform::fromScale(scale, scale)
                                   .mapRect(list.visualItemRect(list.item(row)))
                                   .intersected(image.rect());
            for (int x = line.right(); x >= line.left(); --x)
                for (int y = line.top(); y <= line.bottom(); ++y)
                    if (image.pixel(x, y) != base)
                        return qRound(x / scale);
            return -1;
        };
        const int text = inkEnd(2);
        const int marked = inkEnd(1);
        const int side = list.fontMetrics().ascent();
        QVERIFY2(marked > text + side / 2 && marked < text + side * 3,
                 qPrintable(u"text ends at %1, the marked line at %2"_s.arg(text).arg(marked)));
    }

    // A person's tooltip in the main list reads well (ReadableContrast) whatever text colour
    // the style gives tooltips: here a style that, as Qt's Windows style does under Wine,
    // polishes them light grey on white. Judged by the tooltip's palette and by its pixels.
    void toolTipsReadWell_data() {
        QTest::addColumn<QColor>("styleText");
        QTest::addColumn<QColor>("styleBase");
        QTest::newRow("the style's own colours") << QColor() << QColor();
        QTest::newRow("light grey on white") << QColor(0xae, 0xae, 0xae) << QColor(Qt::white);
        QTest::newRow("dark grey on black") << QColor(0x40, 0x40, 0x40) << QColor(Qt::black);
    }
    void toolTipsReadWell() {
        QFETCH(QColor, styleText);
        QFETCH(QColor, styleBase);
        class TTipColours : public QProxyStyle {
        public:
            TTipColours(const QColor& text, const QColor& base)
                : QProxyStyle(QStyleFactory::create(u"Fusion"_s)), text_(text), base_(base) {}
            void polish(QWidget* widget) override {
                QProxyStyle::polish(widget);
                if (!text_.isValid() || !widget->inherits("QTipLabel"))
                    return;
                QPalette colours = widget->palette();
                colours.setColor(QPalette::All, QPalette::ToolTipText, text_);
                colours.setColor(QPalette::All, QPalette::ToolTipBase, base_);
                widget->setPalette(colours);
            }
            using QProxyStyle::polish;

        private:
            QColor text_, base_;
        };
        const QString before = QApplication::style()->name();
        QApplication::setStyle(new TTipColours(styleText, styleBase));
        const auto restore = qScopeGuard([&] {
            QToolTip::hideText();
            QApplication::setStyle(before);
        });

        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QWidget* lines = main->PeopleList()->viewport();
        const QPoint over =
            main->PeopleList()->visualItemRect(main->PeopleList()->item(0)).center();
        QHelpEvent ask(QEvent::ToolTip, over, lines->mapToGlobal(over));
        QApplication::sendEvent(lines, &ask);
        const auto shownTip = []() -> QWidget* {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->inherits("QTipLabel") && window->isVisible())
                    return window;
            return nullptr;
        };
        QTRY_VERIFY(shownTip());
        QWidget* tip = shownTip();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const double contrast =
                ContrastRatio(tip->palette().color(group, QPalette::ToolTipText),
                              tip->palette().color(group, QPalette::ToolTipBase));
            QVERIFY2(contrast >= ReadableContrast, qPrintable(u"%1:1"_s.arg(contrast)));
        }
        // As drawn: the strongest ink against the background at the tooltip's edge.
        const QImage image = tip->grab().toImage();
        const QColor background = image.pixelColor(image.width() / 2, 2);
        double strongest = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                strongest = std::max(strongest, ContrastRatio(image.pixelColor(x, y), background));
        QVERIFY2(strongest >= ReadableContrast, qPrintable(u"%1:1"_s.arg(strongest)));
    }

    // The tray menu's entries each have an accelerator of their own, Find a meeting time too
    // (Time Preview keeps its designed text without one).
    void trayMenuAcceleratorsDiffer() {
        QHash<QString, QString> taken;
        for (const QAction* entry : main->PopupMenu1->actions()) {
            if (entry->isSeparator())
                continue;
            const QString key = QKeySequence::mnemonic(entry->text()).toString();
            if (entry->objectName() == u"FindMeeting2"_s)
                QVERIFY2(!key.isEmpty(), "Find a meeting time has no accelerator");
            if (key.isEmpty())
                continue;
            QVERIFY2(!taken.contains(key), qPrintable(u"%1 is taken by %2 and %3"_s.arg(
                                               key, taken.value(key), entry->text())));
            taken.insert(key, entry->text());
        }
    }

    // Find a meeting time with ten people of long names across zones, on a day when clocks
    // change, opened from the main window on a 1280x800 screen at the run's scale: the
    // window stands inside the screen's available area with every control inside it, and
    // the long texts are elided, whole in their tooltips.
    void meetingWindowFitsTheScreen() {
        const struct {
            const char* name;
            const char* location;
            const char* zone; // none: a fixed difference, three and a half hours ahead
        } ten[] = {
            {"Maria da Conceição Albuquerque", "São Paulo, Brazil", "America/Sao_Paulo"},
            {"Aroha Te Whaiti-Henderson", "Auckland, New Zealand", "Pacific/Auckland"},
            {"Venkata Subramanian Raghunathan", "Kolkata, India", "Asia/Kolkata"},
            {"Elizabeth Montgomery-Fairweather", "New York, USA", "America/New_York"},
            {"Tuilagi Faleolo Sapolu-Leota", "Apia, Samoa", "Pacific/Apia"},
            {"Prabhakar Shrestha Bhattarai", "Kathmandu, Nepal", "Asia/Kathmandu"},
            {"Ingrid Solveig Haugland-Berg", "Oslo, Norway", "Europe/Oslo"},
            {"Guadalupe Hernández Villanueva", "Los Angeles, USA", "America/Los_Angeles"},
            {"Hiroshi Takahashi-Yamamoto", "Tokyo, Japan", "Asia/Tokyo"},
            {"Kwabena Owusu-Ansah Mensah", "Field office, somewhere east", nullptr},
        };
        PeopleCount = 0;
        for (const auto& person : ten) {
            TPerson& slot = People[++PeopleCount];
            slot = TPerson(QString::fromUtf8(person.name), 3, 30,
                           QString::fromUtf8(person.location), true);
            if (person.zone) {
                slot.Zone = QString::fromLatin1(person.zone);
                slot.ZoneFor = slot.Name;
            }
        }
        // Europe's clocks go forward on Sunday 28 March 2027.
        PinNow(EncodeDate(2027, 3, 28) + EncodeTime(10, 0, 0, 0));
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        meeting.reset();
        meeting = std::make_unique<TMeetingWindow>(main.get());
        meeting->show();
        QVERIFY(QTest::qWaitForWindowExposed(meeting.get()));
        QCoreApplication::processEvents();
        QCOMPARE(meeting->DateBox()->date(), QDate(2027, 3, 28));
        QCOMPARE(meeting->GridModel()->rowCount(), 10);

        const QRect area = meeting->screen()->availableGeometry();
        const QRect frame = meeting->frameGeometry();
        QVERIFY2(area.contains(frame),
                 qPrintable(u"the window %1 is not inside the screen's %2"_s.arg(Describe(frame),
                                                                                 Describe(area))));
        const QRect inside = meeting->rect();
        int buttons = 0;
        for (QWidget* control : meeting->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisibleTo(meeting.get()))
                continue;
            buttons += qobject_cast<QPushButton*>(control) ? 1 : 0;
            const QRect place = control->geometry();
            QVERIFY2(!place.isEmpty() && inside.contains(place),
                     qPrintable(u"%1 %2 is not inside the window %3"_s.arg(
                         control->objectName(), Describe(place), Describe(inside))));
        }
        QCOMPARE(buttons, 2);

        // The chosen start's text is elided to its room, the whole of it in the tooltip.
        const QLabel* chosen = meeting->ChosenLabel();
        QVERIFY(chosen->accessibleName().contains(u"outside: "_s));
        QVERIFY(chosen->fontMetrics().horizontalAdvance(chosen->text()) <=
                chosen->contentsRect().width());
        if (chosen->text() != chosen->accessibleName())
            QCOMPARE(chosen->toolTip(), chosen->accessibleName());
        for (int row = 0; row < meeting->BestStarts()->count(); ++row) {
            const QListWidgetItem* best = meeting->BestStarts()->item(row);
            QCOMPARE(best->toolTip(), best->text());
            QVERIFY(meeting->BestStarts()->visualItemRect(best).right() <
                    meeting->BestStarts()->viewport()->width());
        }
    }
};

ORBILO_GUI_TEST_MAIN(TestWindowLook)

#include "tst_windowlook.moc"
