/*
 * Builds the about box once, in the constructor: fonts, icon and version text go onto the form's
 * controls, and OK closes it through accept().
 */
#include "Unit5.h"

#include "ProgramInfo.h"
#include "ui_Unit5.h"

#include <QApplication>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent)
    // No close box: the box is left through OK.
    : TProgramWindow(AboutBox, this, parent, {DialogWithoutCloseBox, std::nullopt}),
      ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(13);
    bold.setBold(true);
    ui->ProductName->setFont(bold);
    VersionLabel()->setFont(bold);
    ui->ProgramIcon->setPixmap(
        QApplication::windowIcon().pixmap(QSize(32, 32), ui->ProgramIcon->devicePixelRatioF()));
    connect(OkButton(), &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

// Defined here because unique_ptr needs the complete Ui::TAboutBox to delete it, and the header
// only declares that class.
TAboutBox::~TAboutBox() = default;

QLabel* TAboutBox::VersionLabel() const {
    return ui->lblVersion;
}

QPushButton* TAboutBox::OkButton() const {
    return ui->Button1;
}

void TAboutBox::FormCreate() {
    VersionLabel()->setText(ProgramVersion);
}
