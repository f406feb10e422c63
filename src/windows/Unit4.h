#pragma once

#include "PlainDialog.h"
#include "ProgramWindow.h"
#include "StoredValues.h"
#include "WorkHours.h"
#include "WorkHoursControls.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace Ui {
class TForm4;
}

// The settings window. It loads its controls from the shared settings each time it is
// shown; the main window reads them back and applies them when it closes with OK.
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

    void FormActivate();
    void TrackBar1Change();
    void TrackBar2Change();
    void CheckBox4Click();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Shape1MouseUp();
    void Button5Click();

    // The team list's status line, kept up to date while the window is open.
    void ShowTeamStatus(const QString& status);
    // Reads the team list again; set by whoever follows it.
    std::function<void()> OnUpdateNow;

protected:
    void Opening() override { FormActivate(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TForm4> ui;
    std::unique_ptr<TWorkHoursControls> hours_;
};

// "1 second", "2 seconds".
QString SecondsText(int seconds);

extern TForm4* Form4;
