#include "Unit10.h"

#include "Application.h"
#include "Exceptions.h"
#include "FirstRun.h"
#include "MessageDlg.h"
#include "Registry.h"
#include "ui_Unit10.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(QWidget* parent)
    : TProgramWindow(Form10, this, parent, {{}, QPoint(200, 104)}),
      ui(std::make_unique<Ui::TForm10>()) {
    ui->setupUi(this);
    connect(EndButton(), &QPushButton::clicked, this, &TForm10::Button1Click);
    connect(ForgetFirstRunButton(), &QPushButton::clicked, this, &TForm10::Button2Click);
    connect(CloseButton(), &QPushButton::clicked, this, &QDialog::accept);
}

TForm10::~TForm10() = default;

QPushButton* TForm10::EndButton() const {
    return ui->Button1;
}

QPushButton* TForm10::ForgetFirstRunButton() const {
    return ui->Button2;
}

QPushButton* TForm10::CloseButton() const {
    return ui->Button3;
}

QLabel* TForm10::FirstRunLabel() const {
    return ui->Label4;
}

void TForm10::FormActivate() {
    CloseButton()->setFocus();
    // The first-run record is the text the first start wrote; a damaged or missing one
    // reads as unknown.
    const QString firstRun = FirstRunRecord();
    FirstRunLabel()->setText(firstRun.isEmpty() ? QStringLiteral("unknown") : firstRun);
    FirstRunLabel()->adjustSize();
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
