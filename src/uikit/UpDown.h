#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QTimer;

// A pair of arrows bound to an edit box. A click on an arrow steps the number in the box by
// one within Min..Max, stopping at either end, and writes the new number into the box; Up
// and Down in the box do the same. The box itself accepts any text: when it holds no number
// the arrows step from the last number they wrote.
class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)

public:
    explicit TUpDown(QWidget* parent = nullptr);

    QLineEdit* Associate() const { return box_; }
    void SetAssociate(QLineEdit* box);
    int Min() const { return min_; }
    void SetMin(int value) { min_ = value; }
    int Max() const { return max_; }
    void SetMax(int value) { max_ = value; }

    QSize sizeHint() const override { return {12, 21}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Arrow { None, Up, Down };

    void Step(int delta);
    void Repeat();
    QRect ArrowRect(Arrow arrow) const;

    QPointer<QLineEdit> box_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    Arrow pressed_ = Arrow::None;
    QTimer* repeat_; // runs only while an arrow is held down
};
