/*
 * Shows a small dialog with the program's version and icon; its contents are filled once at
 * construction, and its position is worked out again for each showing.
 */
#include "Unit5.h"

#include "DialogLook.h"
#include "ProgramInfo.h"
#include "ui_Unit5.h"

#include <QApplication>
#include <QShowEvent>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
    UseDialogLookWhenShown(this);
    ui->setupUi(this);
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(13);
    bold.setBold(true);
    ui->ProductName->setFont(bold);
    ui->lblVersion->setFont(bold);
    // No system menu and no close box: the box is left through OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Taken once, so the application's icon must be set before this box is built.
    ui->ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
    if (!AboutBox)
        AboutBox = this;
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::FormCreate() {
    ui->lblVersion->setText(ProgramVersion);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, such as a restore after minimising, and
    // leave the box where it is.
    if (!event->spontaneous())
        CentreOnScreen(this);
    QDialog::showEvent(event);
}
