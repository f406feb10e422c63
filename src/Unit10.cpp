#include "Unit10.h"

#include "Application.h"
#include "DialogLook.h"
#include "Exceptions.h"
#include "FirstRun.h"
#include "MessageDlg.h"
#include "Registry.h"
#include "ui_Unit10.h"

#include <QShowEvent>

TForm10* Form10 = nullptr;

TForm10::TForm10(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm10>()) {
    UseDialogLookWhenShown(this);
    ui->setupUi(this);
    move(200, 104);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm10::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm10::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &QDialog::accept);
    if (!Form10)
        Form10 = this;
}

TForm10::~TForm10() {
    if (Form10 == this)
        Form10 = nullptr;
}

void TForm10::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormActivate();
    QDialog::showEvent(event);
}

void TForm10::FormActivate() {
    ui->Button3->setFocus();
    // The first-run record is the text the first start wrote; a damaged or missing one
    // reads as unknown.
    const QString firstRun = FirstRunRecord();
    ui->Label4->setText(firstRun.isEmpty() ? QStringLiteral("unknown") : firstRun);
    ui->Label4->adjustSize();
}

void TForm10::Button1Click() {
    Application->Terminate();
}

void TForm10::Button2Click() {
    // Success is reported only once the store file really lost the value.
    if (!ForgetFirstRun())
        return;
    MessageDlg(QStringLiteral("Successfully deleted the date from the registry."),
               TMsgDlgType::mtInformation, mbOK);
}
