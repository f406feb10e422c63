/*
 * Declares a dialog that reaches its widgets through a Ui object it owns.
 */
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutBox;
}

// The program's name, version and copyright.
class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    // Has to be defined where Ui::TAboutBox is complete, as unique_ptr needs that to delete it.
    ~TAboutBox() override;

    void FormCreate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

extern TAboutBox* AboutBox;
