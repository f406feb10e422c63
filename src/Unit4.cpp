#include "Unit4.h"

#include "DialogLook.h"
#include "Unit10.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "ui_Unit4.h"

#include <QMouseEvent>

TForm4* Form4 = nullptr;

QString SecondsText(int seconds) {
    return QString::number(seconds) +
           (seconds > 1 ? QStringLiteral(" seconds") : QStringLiteral(" second"));
}

TForm4::TForm4(QWidget* parent) : TPlainDialog(parent), ui(std::make_unique<Ui::TForm4>()) {
    UseDialogLookWhenShown(this);
    ui->setupUi(this);
    // No system menu and no close box: the window is left through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    move(205, 102);
    connect(ui->TrackBar1, &QSlider::valueChanged, this, &TForm4::TrackBar1Change);
    connect(ui->TrackBar2, &QSlider::valueChanged, this, &TForm4::TrackBar2Change);
    connect(ui->CheckBox4, &QCheckBox::toggled, this, &TForm4::CheckBox4Click);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
    ui->Shape1->installEventFilter(this);
    if (!Form4)
        Form4 = this;
}

TForm4::~TForm4() {
    if (Form4 == this)
        Form4 = nullptr;
}

TForm4::TChoice TForm4::Choice() const {
    return {ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked(), ui->TrackBar1->value(),
            ui->TrackBar2->value(),     ui->CheckBox4->isChecked(), ui->CheckBox3->isChecked()};
}

void TForm4::showEvent(QShowEvent* event) {
    // Once per showing: coming back from a window opened here shows no new event.
    if (!event->spontaneous())
        FormActivate();
    TPlainDialog::showEvent(event);
}

void TForm4::FormActivate() {
    ui->CheckBox1->setChecked(OnTop);
    ui->CheckBox2->setChecked(SavePos);
    // The bars keep their positions within 1..60; the variables stay as they are until OK.
    ui->TrackBar1->setValue(Delay);
    ui->TrackBar2->setValue(DelayM);
    ui->Label2->setText(SecondsText(ui->TrackBar1->value()));
    ui->Label4->setText(SecondsText(ui->TrackBar2->value()));
    ui->Button4->setToolTip(DFormat);
    ui->CheckBox4->setChecked(Tray);
    ui->CheckBox3->setChecked(PeopleMenu);
    ui->CheckBox3->setEnabled(Tray);
}

void TForm4::TrackBar1Change() {
    ui->Label2->setText(SecondsText(ui->TrackBar1->value()));
}

void TForm4::TrackBar2Change() {
    ui->Label4->setText(SecondsText(ui->TrackBar2->value()));
}

void TForm4::CheckBox4Click() {
    ui->CheckBox3->setEnabled(ui->CheckBox4->isChecked());
}

void TForm4::Button3Click() {
    AboutBox->exec();
}

void TForm4::Button4Click() {
    if (OKRightDlg1->exec() != QDialog::Accepted)
        return;
    // In force at once: Cancel on this window does not bring the old format back.
    DFormat = OKRightDlg1->FormatText();
    ui->Button4->setToolTip(DFormat);
}

void TForm4::Shape1MouseUp() {
    Form10->exec();
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    // Any button released over the invisible corner opens the extras.
    if (watched == ui->Shape1 && event->type() == QEvent::MouseButtonRelease) {
        Shape1MouseUp();
        return true;
    }
    return TPlainDialog::eventFilter(watched, event);
}
