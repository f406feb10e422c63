#include "Unit4.h"

#include "Application.h"
#include "Autostart.h"
#include "DialogLook.h"
#include "MessageDlg.h"
#include "TeamSource.h"
#include "Unit10.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "WorkHours.h"
#include "ui_Unit4.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <stdexcept>

TForm4* Form4 = nullptr;

// A control bound to the shared setting it shows.
struct TSettingControl {
    std::function<void()> Show; // the setting into the control
    std::function<void()> Keep; // the control into the setting
};

namespace {

// A form that names a setting its control cannot show, or none at all.
std::logic_error CannotShow(const QWidget* control, const QString& setting) {
    return std::logic_error(QStringLiteral("%1 cannot show the setting %2")
                                .arg(control->objectName(), setting)
                                .toStdString());
}

// A yes-or-no setting shows in a check box.
TSettingControl BindSetting(QWidget* control, const TStoredValue<bool>& value, bool& variable) {
    auto* box = qobject_cast<QAbstractButton*>(control);
    if (!box)
        throw CannotShow(control, value.Name);
    return {[box, &variable] { box->setChecked(variable); },
            [box, &variable] { variable = box->isChecked(); }};
}

// A number shows on a slider that offers its range.
TSettingControl BindSetting(QWidget* control, const TStoredValue<int>& value, int& variable) {
    auto* bar = qobject_cast<QAbstractSlider*>(control);
    if (!bar || !value.Range)
        throw CannotShow(control, value.Name);
    bar->setRange(value.Range->Min, value.Range->Max);
    return {[bar, &variable] { bar->setValue(variable); },
            [bar, &variable] { variable = bar->value(); }};
}

// Texts have windows or rules of their own: the date format, the team list.
template <typename T, typename V>
TSettingControl BindSetting(QWidget* control, const TStoredValue<T>& value, V&) {
    throw CannotShow(control, value.Name);
}

} // namespace

QString SecondsText(int seconds) {
    return QString::number(seconds) +
           (seconds > 1 ? QStringLiteral(" seconds") : QStringLiteral(" second"));
}

TForm4::TForm4(QWidget* parent)
    // No close box: the window is left through OK or Cancel.
    : TProgramWindow(Form4, this, parent, {DialogWithoutCloseBox, QPoint(205, 102)}),
      ui(std::make_unique<Ui::TForm4>()) {
    ui->setupUi(this);
    BindSettingControls();
    connect(DelayBar(), &QSlider::valueChanged, this, &TForm4::TrackBar1Change);
    connect(DelayMBar(), &QSlider::valueChanged, this, &TForm4::TrackBar2Change);
    connect(TrayBox(), &QCheckBox::toggled, this, &TForm4::CheckBox4Click);
    connect(OkButton(), &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(CancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(AboutButton(), &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(DateFormatButton(), &QPushButton::clicked, this, &TForm4::Button4Click);
    connect(UpdateNowButton(), &QPushButton::clicked, this, &TForm4::Button5Click);
    // "Update now" reads the list as typed; it is kept only on OK.
    connect(TeamListBox(), &QLineEdit::textChanged, this, [this](const QString& text) {
        UpdateNowButton()->setEnabled(!text.trimmed().isEmpty());
        ShowTeamStatusLine();
    });
    ExtrasCorner()->installEventFilter(this);
    // The corner stays in the corner, however wide the texts make the window.
    KeepAtRightEdge(ExtrasCorner());
    ExtrasCorner()->raise();
    hours_ = std::make_unique<TWorkHoursControls>(PlanFromChoice(), PlanToChoice(),
                                                  std::array{ui->DayBox1, ui->DayBox2, ui->DayBox3,
                                                             ui->DayBox4, ui->DayBox5, ui->DayBox6,
                                                             ui->DayBox7});
}

TForm4::~TForm4() = default;

void TForm4::BindSettingControls() {
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString name = control->property("setting").toString();
        if (name.isEmpty())
            continue;
        bool found = false;
        ForEachSetting([&](const auto& value, auto& variable) {
            if (found || value.Name != name)
                return;
            found = true;
            settingControls_.push_back(BindSetting(control, value, variable));
        });
        if (!found)
            throw CannotShow(control, name);
    }
}

TForm4::TChoice TForm4::Choice() const {
    return {OnTopBox()->isChecked(), SavePosBox()->isChecked(),      DelayBar()->value(),
            DelayMBar()->value(),    TrayBox()->isChecked(),         PeopleMenuBox()->isChecked(),
            hours_->Hours(),         TeamListBox()->text().trimmed()};
}

TSettingChanges TForm4::Apply() {
    for (const TSettingControl& control : settingControls_)
        control.Keep();
    const TChoice choice = Choice();
    TSettingChanges changes;
    if (DefaultWorkHours != choice.PlanningHours) {
        DefaultWorkHours = choice.PlanningHours;
        changes.PlanningHours = true;
    }
    if (TeamList != choice.TeamList) {
        TeamList = choice.TeamList;
        changes.TeamList = true;
    }
    return changes;
}

QComboBox* TForm4::PlanFromChoice() const {
    return ui->ComboBox1;
}

QComboBox* TForm4::PlanToChoice() const {
    return ui->ComboBox2;
}

QCheckBox* TForm4::DayBox(int bit) const {
    return hours_->DayBox(bit);
}

QCheckBox* TForm4::OnTopBox() const {
    return ui->CheckBox1;
}

QCheckBox* TForm4::SavePosBox() const {
    return ui->CheckBox2;
}

QSlider* TForm4::DelayBar() const {
    return ui->TrackBar1;
}

QLabel* TForm4::IntervalLabel() const {
    return ui->Label1;
}

QLabel* TForm4::DelayLabel() const {
    return ui->Label2;
}

QSlider* TForm4::DelayMBar() const {
    return ui->TrackBar2;
}

QLabel* TForm4::DelayMLabel() const {
    return ui->Label4;
}

QCheckBox* TForm4::TrayBox() const {
    return ui->CheckBox4;
}

QCheckBox* TForm4::PeopleMenuBox() const {
    return ui->CheckBox3;
}

QCheckBox* TForm4::AutostartBox() const {
    return ui->CheckBox5;
}

QPushButton* TForm4::OkButton() const {
    return ui->Button1;
}

QPushButton* TForm4::CancelButton() const {
    return ui->Button2;
}

QPushButton* TForm4::AboutButton() const {
    return ui->Button3;
}

QPushButton* TForm4::DateFormatButton() const {
    return ui->Button4;
}

QWidget* TForm4::ExtrasCorner() const {
    return ui->Shape1;
}

QLineEdit* TForm4::TeamListBox() const {
    return ui->Edit1;
}

QPushButton* TForm4::UpdateNowButton() const {
    return ui->Button5;
}

QLabel* TForm4::TeamStatusLabel() const {
    return ui->Label7;
}

void TForm4::ShowTeamStatus(const QString& source, const QString& status) {
    statusSource_ = source;
    teamStatus_ = status;
    ShowTeamStatusLine();
}

void TForm4::ShowTeamStatusLine() {
    const QString line = teamStatus_.isEmpty() || statusSource_ == TeamListBox()->text().trimmed()
                             ? teamStatus_
                             : QStringLiteral("For %1: %2").arg(statusSource_, teamStatus_);
    TeamStatusLabel()->setText(line);
    TeamStatusLabel()->setToolTip(line); // whole, should a long reason not fit
}

void TForm4::FormActivate() {
    // The bars keep their positions within their ranges; the variables stay as they are
    // until OK.
    for (const TSettingControl& control : settingControls_)
        control.Show();
    DelayLabel()->setText(SecondsText(DelayBar()->value()));
    DelayMLabel()->setText(SecondsText(DelayMBar()->value()));
    DateFormatButton()->setToolTip(DFormat);
    PeopleMenuBox()->setEnabled(Tray);
    hours_->Show(DefaultWorkHours);
    TeamListBox()->setText(TeamList);
    UpdateNowButton()->setEnabled(!TeamList.trimmed().isEmpty());
    ShowTeamStatusLine();
    AutostartBox()->setChecked(AutostartEnabled());
}

void TForm4::TrackBar1Change() {
    DelayLabel()->setText(SecondsText(DelayBar()->value()));
}

void TForm4::TrackBar2Change() {
    DelayMLabel()->setText(SecondsText(DelayMBar()->value()));
}

void TForm4::CheckBox4Click() {
    PeopleMenuBox()->setEnabled(TrayBox()->isChecked());
}

// Whether the typed team list may be followed, told in a box when not.
bool TForm4::TeamListCanBeFollowed() {
    const TTeamSource source = TeamSourceOf(TeamListBox()->text());
    if (source.Refused.isEmpty())
        return true;
    MessageDlg(QStringLiteral("The team list cannot be followed: %1.").arg(source.Refused),
               TMsgDlgType::mtError, mbOK);
    TeamListBox()->setFocus();
    return false;
}

void TForm4::Button1Click() {
    // Checked before anything is kept: an address with a password would be stored in the clear.
    if (!TeamListCanBeFollowed())
        return;
    // Applied here, as the only setting kept outside the store: a failure leaves the window
    // open with every choice in it, to try again or cancel.
    try {
        SetAutostart(AutostartBox()->isChecked());
    } catch (const std::exception& error) {
        Application->ShowException(error);
        return;
    }
    accept();
}

void TForm4::Button3Click() {
    MadeOnFirstUse(AboutBox, parentWidget())->exec();
}

void TForm4::Button4Click() {
    if (MadeOnFirstUse(OKRightDlg1, parentWidget())->exec() != QDialog::Accepted)
        return;
    // In force at once: Cancel on this window does not bring the old format back.
    DFormat = OKRightDlg1->FormatText();
    DateFormatButton()->setToolTip(DFormat);
}

void TForm4::Button5Click() {
    if (OnUpdateNow && TeamListCanBeFollowed())
        OnUpdateNow(TeamListBox()->text().trimmed());
}

void TForm4::Shape1MouseUp() {
    MadeOnFirstUse(Form10, parentWidget())->exec();
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    // Any button released over the invisible corner opens the extras.
    if (watched == ExtrasCorner() && event->type() == QEvent::MouseButtonRelease) {
        Shape1MouseUp();
        return true;
    }
    return TProgramWindow::eventFilter(watched, event);
}
