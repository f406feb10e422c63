/*
 * Converts a date and time between the user's own time, in Edit1, and the chosen person's, in
 * Edit2. The change handlers record in LastEdited which box was typed in last, and Button1Click
 * reads that box, shifts it by the person's offset and writes the other. A showing refills the
 * names from People and puts the current time in Edit1.
 */
#include "Unit9.h"

#include "Clock.h"
#include "DateParse.h"
#include "DialogLook.h"
#include "MessageDlg.h"
#include "PeopleEditing.h"
#include "Unit6.h"
#include "ui_Unit9.h"

#include <QShowEvent>

TForm9* Form9 = nullptr;
int LastEdited = 0;

TForm9::TForm9(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm9>()) {
    UseDialogLookWhenShown(this);
    ui->setupUi(this);
    if (!Form9)
        Form9 = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    move(200, 104);

    connect(ui->Edit1, &QLineEdit::textChanged, this, &TForm9::Edit1Change);
    connect(ui->Edit2, &QLineEdit::textChanged, this, &TForm9::Edit2Change);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TForm9::~TForm9() {
    if (Form9 == this)
        Form9 = nullptr;
}

void TForm9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Skips showings by the window system, such as a restore, which would otherwise wipe what was
    // typed.
    if (!event->spontaneous())
        FormActivate();
}

void TForm9::FormActivate() {
    ui->ComboBox1->clear();
    // Filled in table order, so that Button1Click can turn a row into a table index by adding 1.
    for (int n = 1; n <= PeopleCount; ++n)
        ui->ComboBox1->addItem(People[n].Name);
    // A combo box selects its first item by itself when filled. With -1 nobody is chosen, and
    // Button1Click gets n = 0 and asks for a person.
    ui->ComboBox1->setCurrentIndex(-1);
    ui->Edit1->setText(DateToStr(Now()));
    ui->ComboBox1->setFocus();
}

void TForm9::Edit1Change() {
    LastEdited = 1;
}

void TForm9::Edit2Change() {
    LastEdited = 2;
}

void TForm9::Button1Click() {
    const int n = ui->ComboBox1->currentIndex() + 1;
    if (n < 1 || n > PeopleCount) {
        MessageDlg(QStringLiteral("Choose a person first."), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // In days, positive when the person is ahead: two hours ahead is 2/24, added going from Edit1
    // to Edit2 and subtracted going back.
    const double offset = PersonOffset(People[n]);
    const bool fromYours = LastEdited == 1;
    QLineEdit* source = fromYours ? ui->Edit1 : ui->Edit2;
    QLineEdit* result = fromYours ? ui->Edit2 : ui->Edit1;
    try {
        result->setText(ShiftedTimeText(source->text(), fromYours ? offset : -offset));
    } catch (const std::exception&) {
        // The failure is told in the result box, so the typed text stays there to be corrected.
        result->setText(QStringLiteral("<Unable to calculate. Make sure you use a date and time>"));
    }
}
