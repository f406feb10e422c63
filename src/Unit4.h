#pragma once

#include "PlainDialog.h"
#include "StoredValues.h"

#include <memory>

namespace Ui {
class TForm4;
}

// The settings window. It loads its controls from the shared settings each time it is
// shown; the main window reads them back and applies them when it closes with OK.
class TForm4 : public TPlainDialog {
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    struct TChoice {
        bool OnTop = Stored::OnTop.Default;
        bool SavePos = Stored::SavePos.Default;
        int Delay = Stored::Delay.Default;
        int DelayM = Stored::DelayM.Default;
        bool Tray = Stored::Tray.Default;
        bool PeopleMenu = Stored::PeopleMenu.Default;
    };
    // The values the controls hold now.
    TChoice Choice() const;

    void FormActivate();
    void TrackBar1Change();
    void TrackBar2Change();
    void CheckBox4Click();
    void Button3Click();
    void Button4Click();
    void Shape1MouseUp();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TForm4> ui;
};

// "1 second", "2 seconds".
QString SecondsText(int seconds);

extern TForm4* Form4;
