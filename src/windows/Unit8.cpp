/*
 * Moves people about in ReorderPeople, a copy that FormShow() takes from People. The arrow buttons
 * swap neighbours in the copy and rebuild the list from it; OK assigns the whole copy back before
 * closing.
 */
#include "Unit8.h"

#include "PeopleRows.h"
#include "ui_Unit8.h"

#include <utility>

TForm8* Form8 = nullptr;
TPeopleTable ReorderPeople;

TForm8::TForm8(QWidget* parent)
    : TProgramWindow(Form8, this, parent, {DialogWithCloseBox, QPoint(200, 104)}),
      ui(std::make_unique<Ui::TForm8>()) {
    ui->setupUi(this);
    // setItemDelegate() takes no ownership; the list deletes the delegate as its parent.
    PersonList()->setItemDelegate(new TTeamMarkDelegate(PersonList()));

    connect(UpButton(), &QToolButton::clicked, this, &TForm8::SpeedButton1Click);
    connect(DownButton(), &QToolButton::clicked, this, &TForm8::SpeedButton2Click);
    connect(OkButton(), &QPushButton::clicked, this, &TForm8::Button1Click);
    connect(CancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

TForm8::~TForm8() = default;

QListWidget* TForm8::PersonList() const {
    return ui->ListBox1;
}

QToolButton* TForm8::UpButton() const {
    return ui->SpeedButton1;
}

QToolButton* TForm8::DownButton() const {
    return ui->SpeedButton2;
}

QPushButton* TForm8::OkButton() const {
    return ui->Button1;
}

QPushButton* TForm8::CancelButton() const {
    return ui->Button2;
}

void TForm8::FormShow() {
    ReorderPeople = People;
    RefillList();
    PersonList()->setFocus();
}

void TForm8::SpeedButton1Click() {
    MoveSelected(-1);
}

void TForm8::SpeedButton2Click() {
    MoveSelected(1);
}

void TForm8::Button1Click() {
    People = ReorderPeople;
    accept();
}

void TForm8::MoveSelected(int delta) {
    const QListWidgetItem* item = PersonList()->currentItem();
    if (!item || !item->isSelected())
        return;
    const int line = PersonList()->row(item);
    const int target = line + delta;
    // The first person cannot go up nor the last one down.
    if (target < 0 || target >= PeopleCount)
        return;
    std::swap(ReorderPeople[line + 1], ReorderPeople[target + 1]);
    // This deletes the list's items, so item must not be used afterwards and the selection is set
    // again by line.
    RefillList();
    PersonList()->setCurrentRow(target);
}

void TForm8::RefillList() {
    PersonList()->clear();
    for (int n = 1; n <= PeopleCount; ++n)
        PersonList()->addItem(NameLine(ReorderPeople[n].Name, IsTeamPerson(ReorderPeople[n])));
}
