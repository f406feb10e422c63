/*
 * Lets the user reorder the people on a working copy. A showing copies People into ReorderPeople
 * and lists the names; the two arrow handlers swap neighbours in that copy and redraw. Only
 * Button1 writes the copy back to People, so rejecting the dialog leaves the shared order as it
 * was.
 */
#include "Unit8.h"

#include "DialogLook.h"
#include "ui_Unit8.h"

#include <QShowEvent>
#include <utility>

TForm8* Form8 = nullptr;
TPeopleTable ReorderPeople;

TForm8::TForm8(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm8>()) {
    UseDialogLookWhenShown(this);
    ui->setupUi(this);
    // The first instance takes the global pointer; the destructor clears it only if it still
    // points to that instance.
    if (!Form8)
        Form8 = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    move(200, 104);

    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TForm8::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TForm8::SpeedButton2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TForm8::~TForm8() {
    if (Form8 == this)
        Form8 = nullptr;
}

void TForm8::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored;
    // reloading then would discard moves not yet accepted.
    if (!event->spontaneous())
        FormShow();
}

void TForm8::FormShow() {
    ReorderPeople = People;
    RefillList();
    ui->ListBox1->setFocus();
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
    const QListWidgetItem* item = ui->ListBox1->currentItem();
    if (!item || !item->isSelected())
        return;
    const int line = ui->ListBox1->row(item);
    const int target = line + delta;
    if (target < 0 || target >= PeopleCount)
        return;
    // Rows count from 0 and table entries from 1: moving row 2 up swaps entries 3 and 2.
    std::swap(ReorderPeople[line + 1], ReorderPeople[target + 1]);
    RefillList();
    // Refilling lost the selection; selecting the moved row again lets repeated clicks carry the
    // same person on.
    ui->ListBox1->setCurrentRow(target);
}

void TForm8::RefillList() {
    ui->ListBox1->clear();
    for (int n = 1; n <= PeopleCount; ++n)
        ui->ListBox1->addItem(ReorderPeople[n].Name);
}
