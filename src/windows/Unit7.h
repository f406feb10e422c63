#pragma once

#include "PlainDialog.h"
#include "ProgramWindow.h"

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TTimer;

namespace Ui {
class TOKRightDlg1;
}

// The date format dialog: seven ready-made formats, the help text of the codes and a live
// example. Its opener takes the format box's text when it closes with OK.
class TOKRightDlg1 : public TProgramWindow<TPlainDialog, TOKRightDlg1> {
public:
    explicit TOKRightDlg1(QWidget* parent = nullptr);
    ~TOKRightDlg1() override;

    // The controls by their roles.
    QComboBox* FormatBox() const;
    QLabel* ExampleLabel() const;
    QPlainTextEdit* HelpMemo() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    QString FormatText() const;

    TTimer* Timer1;

    void FormCreate();
    void FormClose();
    void Timer1Timer(QObject* sender);

protected:
    void Opening() override;
    void done(int result) override;

private:
    std::unique_ptr<Ui::TOKRightDlg1> ui;
};

// The help text of the format codes, one line each.
QString DateFormatHelpText();

extern TOKRightDlg1* OKRightDlg1;
