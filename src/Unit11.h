#pragma once

#include "Meeting.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace Ui {
class TForm11;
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
    };
    const TCell& Cell(int row, int column) const;

private:
    std::vector<const TPerson*> group_;
    std::vector<qint64> starts_;
    std::vector<TCell> cells_; // row by row
};

// Find a meeting time: a group, a day and a length; the grid of their hours and the best
// starts. It changes nothing in People or the settings.
class TForm11 : public QDialog {
public:
    explicit TForm11(QWidget* parent = nullptr);
    ~TForm11() override;

    // The controls by their roles.
    QCheckBox* AllPeopleBox() const;   // CheckBox1
    QListWidget* PeopleChoice() const; // ListBox1
    QDateEdit* DateBox() const;        // DateEdit1
    QComboBox* LengthChoice() const;   // ComboBox1
    QTableView* Grid() const;          // Grid1
    QListWidget* BestStarts() const;   // ListBox2
    QPushButton* CopyButton() const;   // Button1
    QPushButton* CloseButton() const;  // Button2

    TMeetingGrid* GridModel() const { return grid_; }
    // The start chosen in the grid, if any.
    std::optional<qint64> ChosenStart() const;
    // The ranked starts of the present plan, best first.
    const std::vector<TMeetingSlot>& Ranked() const { return ranked_; }

    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TForm11> ui;
    TMeetingGrid* grid_;
    std::vector<TMeetingSlot> ranked_;
    bool filling_ = false;

    int LengthMinutes() const;
    void FillPeople();
    void RememberChoice();
    void Replan();
    void ChooseColumn(int column);
    void ChooseBest(int row);
    void ShowChosen();
};

extern TForm11* Form11;
