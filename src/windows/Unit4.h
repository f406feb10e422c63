#pragma once

#include "PlainDialog.h"
#include "ProgramWindow.h"
#include "StoredValues.h"
#include "WorkHours.h"
#include "WorkHoursControls.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace Ui {
class TForm4;
}

// What OK changed that the main window acts on, beyond the shared settings themselves.
struct TSettingChanges {
    bool PlanningHours = false;
    bool TeamList = false;
};

struct TSettingControl;

// The settings window. It loads its controls from the shared settings each time it is
// shown; when it closes with OK, the main window has it write them back and applies them.
// A control whose "setting" property names a stored setting (Unit4.ui) shows that setting.
class TForm4 : public TProgramWindow<TPlainDialog, TForm4> {
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    // The controls by their roles.
    QLabel* IntervalLabel() const;
    QCheckBox* OnTopBox() const;
    QCheckBox* SavePosBox() const;
    QSlider* DelayBar() const;
    QLabel* DelayLabel() const;
    QSlider* DelayMBar() const;
    QLabel* DelayMLabel() const;
    QCheckBox* TrayBox() const;
    QCheckBox* PeopleMenuBox() const;
    QCheckBox* AutostartBox() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;
    QPushButton* AboutButton() const;
    QPushButton* DateFormatButton() const;
    QWidget* ExtrasCorner() const;
    QLineEdit* TeamListBox() const;       // Edit1
    QPushButton* UpdateNowButton() const; // Button5
    QLabel* TeamStatusLabel() const;      // Label7

    struct TChoice {
        bool OnTop = Stored::OnTop.Default;
        bool SavePos = Stored::SavePos.Default;
        int Delay = Stored::Delay.Default;
        int DelayM = Stored::DelayM.Default;
        bool Tray = Stored::Tray.Default;
        bool PeopleMenu = Stored::PeopleMenu.Default;
        TWorkHours PlanningHours = StandardWorkHours;
        QString TeamList; // trimmed
    };
    QComboBox* PlanFromChoice() const; // ComboBox1
    QComboBox* PlanToChoice() const;   // ComboBox2
    QCheckBox* DayBox(int bit) const;  // DayBox1 (Monday = 1) .. DayBox7 (Sunday = 64)
    // The values the controls hold now.
    TChoice Choice() const;
    // Writes the values the controls hold into the shared settings, as OK keeps them.
    TSettingChanges Apply();

    void FormActivate();
    void TrackBar1Change();
    void TrackBar2Change();
    void CheckBox4Click();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Shape1MouseUp();
    void Button5Click();

    // The team list's status line, kept up to date while the window is open: the status of
    // the list at source, which the line names when the box holds another address.
    void ShowTeamStatus(const QString& source, const QString& status);
    // Reads the team list at the address typed, now, without keeping it; set by whoever
    // follows the list.
    std::function<void(const QString& source)> OnUpdateNow;

protected:
    void Opening() override { FormActivate(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindSettingControls();
    bool TeamListCanBeFollowed();
    void ShowTeamStatusLine();

    std::unique_ptr<Ui::TForm4> ui;
    std::unique_ptr<TWorkHoursControls> hours_;
    std::vector<TSettingControl> settingControls_;
    QString statusSource_; // the address the team status describes
    QString teamStatus_;
};

// "1 second", "2 seconds".
QString SecondsText(int seconds);

extern TForm4* Form4;
