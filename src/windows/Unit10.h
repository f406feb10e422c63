#pragma once

#include "ProgramWindow.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class TForm10;
}

// The hidden extras: end at once without saving, and forget the first run.
class TForm10 : public TProgramWindow<QDialog, TForm10> {
public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

    // The controls by their roles.
    QPushButton* EndButton() const;
    QPushButton* ForgetFirstRunButton() const;
    QPushButton* CloseButton() const;
    QLabel* FirstRunLabel() const;

    void FormActivate();
    void Button1Click();
    void Button2Click();

protected:
    void Opening() override { FormActivate(); }

private:
    std::unique_ptr<Ui::TForm10> ui;
};

extern TForm10* Form10;
