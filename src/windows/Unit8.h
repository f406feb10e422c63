#pragma once

#include "ProgramWindow.h"
#include "Unit6.h"

#include <QDialog>
#include <memory>

class QListWidget;
class QPushButton;
class QToolButton;

namespace Ui {
class TForm8;
}

// The working copy the Reorder dialog moves people in, taken whole at every showing.
extern TPeopleTable ReorderPeople;

// Reorder List: moves people up and down in a copy of the table; OK writes the copy back,
// Cancel and the close box leave People as it was.
class TForm8 : public TProgramWindow<QDialog, TForm8> {
public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;

    // The controls by their roles.
    QListWidget* PersonList() const;
    QToolButton* UpButton() const;
    QToolButton* DownButton() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    // Handlers, named after the control and the event.
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button1Click();

protected:
    void Opening() override { FormShow(); }

private:
    std::unique_ptr<Ui::TForm8> ui;

    void RefillList();
    // Swaps the selected person with the one delta lines away and keeps it selected.
    void MoveSelected(int delta);
};

extern TForm8* Form8;
