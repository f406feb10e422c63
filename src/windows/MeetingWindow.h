#pragma once

#include "Meeting.h"
#include "SingleWindow.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace Ui {
class TMeetingWindow;
}

// The chosen people by the half-hours of our day: each cell the person's own hour, what it
// is for them (working, awake, night) and their date where it is not ours. Worked out once
// for each choice, so that painting and scrolling only read it.
class TMeetingGrid : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetPlan(std::vector<const TPerson*> group, std::vector<qint64> starts);
    const std::vector<const TPerson*>& Group() const { return group_; }
    const std::vector<qint64>& Starts() const { return starts_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    struct TCell {
        qint64 Wall = 0; // the person's wall minute
        THourKind Kind = THourKind::Night;
        bool OtherDate = false; // not our date at that instant
        bool Shown = true;      // false: the person's time cannot be shown, Wall means nothing
    };
    const TCell& Cell(int row, int column) const;

private:
    std::vector<const TPerson*> group_;
    std::vector<qint64> starts_;
    std::vector<TCell> cells_; // row by row
};

// Find a meeting time: a group, a day and a length; the grid of their hours and the best
// starts. It changes nothing in People or the settings.
class TMeetingWindow : public TSingleWindow<QDialog, TMeetingWindow> {
public:
    explicit TMeetingWindow(QWidget* parent = nullptr);
    ~TMeetingWindow() override;

    // The controls by their roles.
    QCheckBox* AllPeopleBox() const;
    QListWidget* PeopleChoice() const;
    QDateEdit* DateBox() const;
    QComboBox* LengthChoice() const;
    QTableView* Grid() const;
    QListWidget* BestStarts() const;
    // What is said of the start chosen, elided to its room (the whole text in its tooltip).
    QLabel* ChosenLabel() const;
    // Said instead of a plan when our clocks skip the day chosen; hidden otherwise.
    QLabel* DayNote() const;
    QPushButton* CopyButton() const;
    QPushButton* CloseButton() const;

    TMeetingGrid* GridModel() const { return grid_; }
    // The start chosen in the grid, if any.
    std::optional<qint64> ChosenStart() const;
    // The ranked starts of the present plan, best first.
    const std::vector<TMeetingSlot>& Ranked() const { return ranked_; }

    void FormShow();
    void CopyClick();

protected:
    void Opening() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TMeetingWindow> ui;
    TMeetingGrid* grid_;
    std::vector<TMeetingSlot> ranked_;
    QString chosenText_; // the chosen start's whole text, which the label may elide
    bool filling_ = false;

    void FitOnScreen();
    void ElideChosen();

    int LengthMinutes() const;
    void FillPeople();
    void RefillPeople();
    void RememberChoice();
    void Replan();
    void ChooseColumn(int column);
    void ChooseBest(int row);
    void ShowChosen();
};

extern TMeetingWindow* MeetingWindow;
