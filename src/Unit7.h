#pragma once

#include "PlainDialog.h"

#include <memory>

class TTimer;

namespace Ui {
class TOKRightDlg1;
}

// The date format dialog: seven ready-made formats, the help text of the codes and a live
// example. Its opener takes the format box's text when it closes with OK.
class TOKRightDlg1 : public TPlainDialog {
public:
    explicit TOKRightDlg1(QWidget* parent = nullptr);
    ~TOKRightDlg1() override;

    QString FormatText() const;

    TTimer* Timer1;

    void FormCreate();
    void FormClose();
    void Timer1Timer(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    std::unique_ptr<Ui::TOKRightDlg1> ui;
};

// The help text of the format codes, one line each.
QString DateFormatHelpText();

extern TOKRightDlg1* OKRightDlg1;
