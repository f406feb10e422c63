#pragma once

#include "CitySearch.h"
#include "PlainDialog.h"
#include "ProgramWindow.h"
#include "Unit6.h"
#include "WorkHoursControls.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class TTimer;
class TUpDown;

namespace Ui {
class TForm2;
}

// The slot of People that the editor shows and commits into, or -1 when it is bound to none.
extern int EditIndex;

// List Management: adds, edits and removes people in the shared table, in place. Whatever
// was committed stays, however the window is closed; the table is saved at quit. Esc does
// not close it, so what was typed is not dropped by a stray key.
class TForm2 : public TProgramWindow<TPlainDialog, TForm2> {
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // The controls by their roles.
    QListWidget* PersonList() const;
    QPushButton* AddButton() const;
    QPushButton* RemoveButton() const;
    QPushButton* ImportButton() const; // Button4
    QPushButton* ExportButton() const; // Button5
    QPushButton* CloseButton() const;
    QLineEdit* NameBox() const;
    QLineEdit* LocationBox() const;
    QLineEdit* HoursBox() const;
    QLineEdit* MinutesBox() const;
    TUpDown* HoursArrows() const;
    TUpDown* MinutesArrows() const;
    QRadioButton* AheadButton() const;
    QRadioButton* BehindButton() const;
    QLabel* TheirTimeLabel() const;
    QLabel* LocalTimeLabel() const;
    QRadioButton* FixedDifferenceButton() const;
    QRadioButton* TimeZoneButton() const;
    QLineEdit* ZoneSearchBox() const;
    QListWidget* ZoneMatchList() const;
    QLabel* ZoneLabel() const;
    QLabel* ZoneSummaryLabel() const;
    QCheckBox* OwnHoursBox() const;       // CheckBox1
    QComboBox* HoursFromChoice() const;   // ComboBox1
    QComboBox* HoursToChoice() const;     // ComboBox2
    QCheckBox* WorkDayBox(int bit) const; // DayBox1 (Monday = 1) .. DayBox7 (Sunday = 64)

    TTimer* Timer1;
    QMenu* PopupMenu1;

    // The files Import… reads and Export… writes, asked of the user; an empty name when
    // the user chose none. Tests answer here instead of a file dialog.
    std::function<QString()> ChooseImportFile;
    std::function<QString()> ChooseExportFile;

    // Handlers, named after the control and the event.
    void FormActivate();
    void ListBox1Click();
    void Button2Click();
    void Button3Click();
    void Button1Click();
    void Edit3Change();
    void Timer1Timer();
    void ReorderList1Click();
    void Edit5Change();          // the zone search
    void ListBox2Click(int row); // a place chosen from the search's matches
    void Add1Click();
    void Remove1Click();
    void Button4Click(); // Import…
    void Button5Click(); // Export…
    void Import1Click();
    void Export1Click();

protected:
    void Opening() override { FormActivate(); }
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> ui;
    std::unique_ptr<TWorkHoursControls> hours_;
    std::function<void()> selectionStep_; // ListBox1Click, its failure shown in an error box
    bool leftButtonDown_ = false;         // a left press on the list, until its release
    bool pressedOnLine_ = false;          // that press was on a line

    TCitySearch citySearch_;    // reads its table at the first search
    QList<TCityMatch> matches_; // the places the search list shows, in its order
    QString chosenZone_;        // the zone the editor holds for the person
    // The tips of what is locked for a team person, as they are for anybody else.
    std::vector<std::pair<QWidget*, QString>> ownTips_;

    void ShowZoneChoice();
    // The working hours the editor holds: the person's own, or none.
    std::optional<TWorkHours> EditedHours() const;
    void ShowHours(const TPerson& person);
    void ShowHoursChoice();
    TPerson EditedPerson() const;
    void ShowFirstPerson();
    // Takes what the editor holds into its person, so that an import or export sees it.
    void CommitEdited();
    QString AskImportFile();
    QString AskExportFile();
    void LoadPerson(int n);
    void CommitPerson(int n);
    void ClearEditor();
    // The editor bound to a person (or nobody); a team person's fields are locked and they
    // cannot be removed here, which Remove and each locked field say.
    void LockEditor(bool bound, bool teamPerson);
    void RefillList();
    void SelectLine(int line);
    int SelectedLine() const;
};

extern TForm2* Form2;
