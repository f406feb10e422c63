#include "Unit10.h"

#include "DialogLook.h"
#include "StoreIO.h"
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/MessageDlg.h"
#include "platform/Registry.h"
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
    QString firstRun;
    try {
        TRegistry reg;
        if (reg.OpenKey(ProgramKey, false))
            firstRun = reg.ReadString(FirstRunValue);
    } catch (const Exception&) {
    }
    ui->Label4->setText(firstRun.isEmpty() ? QStringLiteral("unknown") : firstRun);
    ui->Label4->adjustSize();
}

void TForm10::Button1Click() {
    Application->Terminate();
}

void TForm10::Button2Click() {
    TRegistry reg;
    reg.OpenKey(ProgramKey, true);
    if (!reg.DeleteValue(FirstRunValue))
        return;
    // Success is reported only once the store file really lost the value.
    reg.CloseKey();
    MessageDlg(QStringLiteral("Successfully deleted the date from the registry."),
               TMsgDlgType::mtInformation, mbOK);
}
