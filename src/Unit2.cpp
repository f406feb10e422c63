/*
 * Edits the shared list of people: a list box picks a person, text boxes hold a working copy, and
 * a clock shows the local time beside the edited person's time. EditIndex ties the boxes to an
 * entry of People, and their text gets there only through CommitPerson, which runs when a line is
 * chosen, a person is added or the window is closed by its button. Lines count from 0 and people
 * from 1, so line + 1 is the person. Selections made by the code block the list's signals, so they
 * never start a commit by themselves.
 */
#include "Unit2.h"

#include "Application.h"
#include "Clock.h"
#include "Conversions.h"
#include "FormatDateTime.h"
#include "MessageDlg.h"
#include "PeopleEditing.h"
#include "Timer.h"
#include "Unit6.h"
#include "Unit8.h"
#include "ui_Unit2.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <limits>

TForm2* Form2 = nullptr;
// One-based place in People of the person the editor is bound to. It is 0 before the first binding
// and -1 after ClearEditor; callers commit only when it is above 0.
int EditIndex = 0;

namespace {

constexpr int SecondMs = 1000;
constexpr int LabelGap = 8; // between a time label and whatever stands right of it
const QString NoTimeText = QStringLiteral("<Their time>");

} // namespace

TForm2::TForm2(QWidget* parent)
    : TProgramWindow(Form2, this, parent), ui(std::make_unique<Ui::TForm2>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    move(205, 108);
    // The times take the room up to the next control, so a long format is not cut short.
    const auto reachTo = [](QLabel* label, int right) {
        // Both numbers must count from the label's own parent: a label at x 60 reaching to 200
        // becomes 132 wide.
        label->resize(right - label->x() - LabelGap, label->height());
    };
    reachTo(TheirTimeLabel(), ui->GroupBox1->width());
    reachTo(LocalTimeLabel(), CloseButton()->x());
    // A stored name or location of any length goes through the editor whole.
    for (QLineEdit* box : {NameBox(), LocationBox(), HoursBox(), MinutesBox()})
        box->setMaxLength(std::numeric_limits<int>::max());
    HoursArrows()->SetAssociate(HoursBox());
    MinutesArrows()->SetAssociate(MinutesBox());

    Timer1 = new TTimer(this, SecondMs, false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->OnTimer = [this](QObject*) { Timer1Timer(); };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui->Add1);
    PopupMenu1->addAction(ui->Remove1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(ui->ReorderList1);

    // A failed commit shows its error box and leaves the window as the handler left it.
    const auto reporting = [this](void (TForm2::*handler)()) {
        // The handler pointer is copied into the returned lambda, which outlives this call.
        // Catching here also keeps exceptions from passing through Qt's signal delivery, which
        // does not support them.
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& error) {
                Application->ShowException(error);
            }
        };
    };
    QListWidget* list = PersonList();
    // The left button selects on press and runs the selection step at its release, so a
    // click on the line already selected runs it too; the keyboard and the right button run
    // it as the selection changes.
    list->viewport()->installEventFilter(this);
    // Wrapped like the slots, because the event filter calls it directly.
    selectionStep_ = reporting(&TForm2::ListBox1Click);
    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        // While the left button is held, the event filter runs the step at release; running it
        // here as well would commit and load twice for one click.
        if (!leftButtonDown_)
            selectionStep_();
    });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        PopupMenu1->exec(list->viewport()->mapToGlobal(at));
    });
    connect(AddButton(), &QPushButton::clicked, this, reporting(&TForm2::Button2Click));
    connect(RemoveButton(), &QPushButton::clicked, this, reporting(&TForm2::Button3Click));
    connect(CloseButton(), &QPushButton::clicked, this, reporting(&TForm2::Button1Click));
    connect(NameBox(), &QLineEdit::textChanged, this, &TForm2::Edit3Change);
    connect(ui->Add1, &QAction::triggered, this, reporting(&TForm2::Add1Click));
    connect(ui->Remove1, &QAction::triggered, this, reporting(&TForm2::Remove1Click));
    connect(ui->ReorderList1, &QAction::triggered, this, reporting(&TForm2::ReorderList1Click));
}

// Defined here, where ui_Unit2.h makes Ui::TForm2 a complete type that can be deleted.
TForm2::~TForm2() = default;

QListWidget* TForm2::PersonList() const {
    return ui->ListBox1;
}

QPushButton* TForm2::AddButton() const {
    return ui->Button2;
}

QPushButton* TForm2::RemoveButton() const {
    return ui->Button3;
}

QPushButton* TForm2::CloseButton() const {
    return ui->Button1;
}

QLineEdit* TForm2::NameBox() const {
    return ui->Edit3;
}

QLineEdit* TForm2::LocationBox() const {
    return ui->Edit4;
}

QLineEdit* TForm2::HoursBox() const {
    return ui->Edit1;
}

QLineEdit* TForm2::MinutesBox() const {
    return ui->Edit2;
}

TUpDown* TForm2::HoursArrows() const {
    return ui->UpDown1;
}

TUpDown* TForm2::MinutesArrows() const {
    return ui->UpDown2;
}

QRadioButton* TForm2::AheadButton() const {
    return ui->RadioButton1;
}

QRadioButton* TForm2::BehindButton() const {
    return ui->RadioButton2;
}

QLabel* TForm2::TheirTimeLabel() const {
    return ui->Label9;
}

QLabel* TForm2::LocalTimeLabel() const {
    return ui->Label10;
}

// Closing by the close box commits nothing, and the clock stops with the window.
void TForm2::hideEvent(QHideEvent* event) {
    Timer1->SetEnabled(false);
    TProgramWindow::hideEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // The type first: a dying list sends its last events through here too.
    const QEvent::Type type = event->type();
    // Qt reports the second press of a double click as MouseButtonDblClick. It has to count as a
    // press, or the release that follows would find leftButtonDown_ false and be ignored.
    const bool button = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                        type == QEvent::MouseButtonRelease;
    if (button && watched == PersonList()->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && type != QEvent::MouseButtonRelease) {
            leftButtonDown_ = true;
            // Where the press landed decides, so a click on the empty area below the lines does
            // not commit and reload the person.
            pressedOnLine_ = PersonList()->indexAt(mouse->position().toPoint()).isValid();
        } else if (mouse->button() == Qt::LeftButton && leftButtonDown_) {
            leftButtonDown_ = false;
            if (pressedOnLine_)
                selectionStep_();
        }
    }
    return TProgramWindow::eventFilter(watched, event);
}

void TForm2::FormActivate() {
    Timer1->SetEnabled(true);
    ShowFirstPerson();
    PersonList()->setFocus();
}

void TForm2::ShowFirstPerson() {
    RefillList();
    if (PeopleCount == 0) {
        ClearEditor();
        return;
    }
    EditIndex = 1;
    // Selecting comes before loading: filling the name box fires Edit3Change, which copies the
    // text to whichever line is selected.
    SelectLine(0);
    LoadPerson(1);
}

void TForm2::ListBox1Click() {
    const int line = SelectedLine();
    if (line < 0)
        return;
    // Saves the person being left before EditIndex moves on. If a box holds no number this throws,
    // and the editor stays bound to the old person with the typed text intact.
    if (EditIndex > 0)
        CommitPerson(EditIndex);
    EditIndex = line + 1;
    LoadPerson(EditIndex);
}

void TForm2::Button2Click() {
    // The result is the new person's one-based place, or 0 when the list is full.
    const int added = AddPerson();
    if (added == 0) {
        MessageDlg(QStringLiteral("Hmmm. You're not allowed more than 100 people in your list. "
                                  "Sorry :)"),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    PersonList()->addItem(People[added].Name);
    SelectLine(added - 1);
    // Binds the editor to the new person, so what is typed for it is kept.
    ListBox1Click();
}

void TForm2::Button3Click() {
    const int line = SelectedLine();
    if (line < 0) {
        MessageDlg(QStringLiteral("Oops! You need to choose a person to remove."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    const int n = line + 1;
    if (MessageDlg(QStringLiteral("Are you sure you want to remove ") + People[n].Name +
                       QStringLiteral(" from the list?"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // After a removal the old EditIndex could name a different person. ClearEditor sets it to -1,
    // so the next selection does not write the removed person's text over someone else.
    RemovePerson(n);
    RefillList();
    ClearEditor();
}

void TForm2::Button1Click() {
    Timer1->SetEnabled(false);
    // A box without a number throws before accept, so the window stays open.
    if (EditIndex > 0)
        CommitPerson(EditIndex);
    accept();
}

// Keeps the selected line in step with the name box while typing; People gets the name only at the
// commit. With no line selected, as after a removal, it does nothing.
void TForm2::Edit3Change() {
    const int line = SelectedLine();
    if (line >= 0)
        PersonList()->item(line)->setText(NameBox()->text());
}

// Works from the boxes and not from People, so the preview follows typing before it is committed.
// An empty box leaves the last time showing, while text that is no number, such as a lone minus
// sign, shows NoTimeText.
void TForm2::Timer1Timer() {
    LocalTimeLabel()->setText(FormatDateTime(DFormat, Now()));
    const QString hours = HoursBox()->text();
    const QString minutes = MinutesBox()->text();
    if (hours.isEmpty() || minutes.isEmpty())
        return;
    try {
        TPerson edited;
        edited.DiffH = StrToInt(hours);
        edited.DiffM = StrToInt(minutes);
        edited.Ahead = AheadButton()->isChecked();
        TheirTimeLabel()->setText(FormatDateTime(DFormat, Now() + PersonOffset(edited)));
    } catch (const std::exception&) {
        TheirTimeLabel()->setText(NoTimeText);
    }
}

void TForm2::ReorderList1Click() {
    // An accepted reorder starts again at the first person, since EditIndex may no longer point at
    // the one in the editor.
    if (Form8->exec() == QDialog::Accepted)
        ShowFirstPerson();
}

void TForm2::Add1Click() {
    Button2Click();
}

void TForm2::Remove1Click() {
    Button3Click();
}

void TForm2::LoadPerson(int n) {
    const TPerson& person = People[n];
    NameBox()->setText(person.Name);
    LocationBox()->setText(person.Location);
    HoursBox()->setText(IntToStr(person.DiffH));
    MinutesBox()->setText(IntToStr(person.DiffM));
    (person.Ahead ? AheadButton() : BehindButton())->setChecked(true);
}

// Stops at the first box that holds no number: the fields before it are written already.
void TForm2::CommitPerson(int n) {
    TPerson& person = People[n];
    person.Name = NameBox()->text();
    person.Location = LocationBox()->text();
    person.DiffH = StrToInt(HoursBox()->text());
    // With hours "5" and minutes "x", Name, Location and DiffH are already new when this throws,
    // while DiffM and Ahead keep their old values.
    person.DiffM = StrToInt(MinutesBox()->text());
    person.Ahead = AheadButton()->isChecked();
}

void TForm2::ClearEditor() {
    EditIndex = -1;
    NameBox()->clear();
    LocationBox()->clear();
    HoursBox()->setText(QStringLiteral("0"));
    MinutesBox()->setText(QStringLiteral("0"));
    AheadButton()->setChecked(true);
}

// Leaves no line selected, so callers go on to select one or clear the editor. The blocked signals
// keep clear() from running the selection step halfway through.
void TForm2::RefillList() {
    const QSignalBlocker quiet(PersonList());
    PersonList()->clear();
    for (int n = 1; n <= PeopleCount; ++n)
        PersonList()->addItem(People[n].Name);
}

void TForm2::SelectLine(int line) {
    const QSignalBlocker quiet(PersonList());
    PersonList()->setCurrentRow(line);
}

// An item can be current without being selected, so both are checked; -1 means nobody is chosen.
int TForm2::SelectedLine() const {
    const QListWidgetItem* item = PersonList()->currentItem();
    return item && item->isSelected() ? PersonList()->row(item) : -1;
}
