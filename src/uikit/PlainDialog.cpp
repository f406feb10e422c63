/*
 * Handles Enter and Escape itself and passes other keys to QDialog, whose own handling would click
 * a default button or reject.
 */
#include "PlainDialog.h"

#include <QKeyEvent>
#include <QPushButton>

void TPlainDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
