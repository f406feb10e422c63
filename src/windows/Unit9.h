#pragma once

#include "ProgramWindow.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TForm9;
}

// The box whose text changed last, which sets the direction of the next conversion:
// 1 "Your time", 2 "Their time", 0 before any change. Kept between openings.
extern int LastEdited;

// Time Preview: converts a date and time between the user's clock and a chosen person's.
// It changes nothing in People or the settings.
class TForm9 : public TProgramWindow<QDialog, TForm9> {
public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    // The controls by their roles.
    QComboBox* PersonChoice() const;
    QLineEdit* YourTimeBox() const;
    QLineEdit* TheirTimeBox() const;
    QPushButton* CalculateButton() const;
    QPushButton* CloseButton() const;
    QLabel* NoteLabel() const;

    // Handlers, named after the control and the event.
    void FormActivate();
    void Edit1Change();
    void Edit2Change();
    void Button1Click();

protected:
    void Opening() override { FormActivate(); }

private:
    std::unique_ptr<Ui::TForm9> ui;

    void FillPeople();
    void RefillPeople();
};

extern TForm9* Form9;
