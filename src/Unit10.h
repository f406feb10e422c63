#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm10;
}

// The hidden extras: end at once without saving, and forget the first run.
class TForm10 : public QDialog {
public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

    void FormActivate();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TForm10> ui;
};

extern TForm10* Form10;
