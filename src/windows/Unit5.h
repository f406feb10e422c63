#pragma once

#include "DialogLook.h"
#include "ProgramWindow.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class TAboutBox;
}

// The program's name, version and copyright.
class TAboutBox : public TProgramWindow<QDialog, TAboutBox> {
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // The controls by their roles.
    QLabel* VersionLabel() const;
    QPushButton* OkButton() const;

    void FormCreate();

protected:
    // The box comes up in the middle of the screen, wherever it was last.
    void Opening() override { CentreOnScreen(this); }

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

extern TAboutBox* AboutBox;
