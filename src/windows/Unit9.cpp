/*
 * Converts a typed date and time in either direction between two boxes. A change in a box records
 * it in LastEdited, and Button1Click() reads the box recorded there and writes the other. Writing
 * a new result is a change of text too, so the next click converts back unless the user edits the
 * first box again.
 */
#include "Unit9.h"

#include "Clock.h"
#include "DateParse.h"
#include "MessageDlg.h"
#include "PeopleOwner.h"
#include "ShownTexts.h"
#include "Unit6.h"
#include "ZonePreview.h"
#include "ui_Unit9.h"

TForm9* Form9 = nullptr;
int LastEdited = 0;

namespace {

QString FailureText() {
    return QStringLiteral("<Unable to calculate. Make sure you use a date and time>");
}

// The failure text is wider than the box: while the box holds it, its tooltip and what a
// screen reader says give it whole.
void DescribeFailure(QLineEdit* box, const QString& text) {
    const QString whole = text == FailureText() ? text : QString();
    box->setToolTip(whole);
    box->setAccessibleDescription(whole);
}

} // namespace

TForm9::TForm9(QWidget* parent)
    : TProgramWindow(Form9, this, parent, {DialogWithCloseBox, QPoint(200, 104)}),
      ui(std::make_unique<Ui::TForm9>()) {
    ui->setupUi(this);

    connect(YourTimeBox(), &QLineEdit::textChanged, this, &TForm9::Edit1Change);
    connect(TheirTimeBox(), &QLineEdit::textChanged, this, &TForm9::Edit2Change);
    for (QLineEdit* box : {YourTimeBox(), TheirTimeBox()})
        connect(box, &QLineEdit::textChanged, this,
                [box](const QString& text) { DescribeFailure(box, text); });
    connect(CalculateButton(), &QPushButton::clicked, this, &TForm9::Button1Click);
    connect(CloseButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(&PeopleOwner(), &TPeopleOwner::PeopleChanged, this, &TForm9::RefillPeople);
}

TForm9::~TForm9() = default;

QComboBox* TForm9::PersonChoice() const {
    return ui->ComboBox1;
}

QLineEdit* TForm9::YourTimeBox() const {
    return ui->Edit1;
}

QLineEdit* TForm9::TheirTimeBox() const {
    return ui->Edit2;
}

QPushButton* TForm9::CalculateButton() const {
    return ui->Button1;
}

QPushButton* TForm9::CloseButton() const {
    return ui->Button2;
}

QLabel* TForm9::NoteLabel() const {
    return ui->Label4;
}

void TForm9::FormActivate() {
    FillPeople();
    // Filling an empty combo box can select its first entry; nobody is to be chosen until the user
    // does it.
    PersonChoice()->setCurrentIndex(-1);
    // Sets LastEdited to 1 only when the date differs from the text already there, as textChanged
    // stays silent otherwise.
    YourTimeBox()->setText(DateToStr(Now()));
    NoteLabel()->clear();
    PersonChoice()->setFocus();
}

void TForm9::FillPeople() {
    PersonChoice()->clear();
    PersonChoice()->addItems(EverybodyByDistinctName());
}

// The choice is a place in the table: when the people change while the window is shown, the
// person chosen stays chosen by name, or nobody is. Each opening fills it anyway.
void TForm9::RefillPeople() {
    if (!isVisible())
        return;
    // Read before FillPeople() clears the box. findText() gives -1 for a name that is gone.
    const int chosen = PersonChoice()->currentIndex();
    const QString name = chosen >= 0 ? PersonChoice()->itemText(chosen) : QString();
    FillPeople();
    PersonChoice()->setCurrentIndex(chosen >= 0 ? PersonChoice()->findText(name) : -1);
}

void TForm9::Edit1Change() {
    LastEdited = 1;
}

void TForm9::Edit2Change() {
    LastEdited = 2;
}

void TForm9::Button1Click() {
    // Places in the box count from 0, People from 1: the first name gives 1, and no choice, -1,
    // gives 0 and the message. The box must therefore list people in table order.
    const int n = PersonChoice()->currentIndex() + 1;
    if (n < 1 || n > PeopleCount) {
        MessageDlg(QStringLiteral("Choose a person first."), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const TPerson& person = People[n];
    const double offset = PersonOffset(person);
    const bool fromYours = LastEdited == 1;
    QLineEdit* source = fromYours ? YourTimeBox() : TheirTimeBox();
    QLineEdit* result = fromYours ? TheirTimeBox() : YourTimeBox();
    // Only the zone branch writes a note, so an earlier one would otherwise stay beside this
    // result.
    NoteLabel()->clear();
    try {
        if (PersonZone(person)) {
            const TPreviewResult preview = ZonedPreview(source->text(), person, fromYours);
            result->setText(preview.Text);
            NoteLabel()->setText(preview.Note);
        } else {
            // The sign follows the direction: an offset of 2 is passed as 2 from your time and as
            // -2 from theirs.
            result->setText(ShiftedTimeText(source->text(), fromYours ? offset : -offset));
        }
    } catch (const std::exception&) {
        result->setText(FailureText());
        // Read from its start: the end alone says nothing.
        result->setCursorPosition(0);
    }
}
