#pragma once

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// The lines of a list box, top to bottom.
inline QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Acts on the modal window that the next call opens, once it is up. A window the act
// leaves open (a failed check returns early) is cancelled, so a test never hangs.
inline void WhenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QPointer<QWidget> window = QApplication::activeModalWidget();
        act(window);
        if (auto* dialog = qobject_cast<QDialog*>(window.data()); dialog && dialog->isVisible())
            dialog->reject();
    });
}

// Runs open, which shows a modal window, and act inside it.
inline void WithModal(const std::function<void()>& open, const std::function<void()>& act) {
    WhenModal([&act](QWidget*) { act(); });
    open();
}

// Clicks a window's button, found by its name.
inline void Click(QWidget* window, const char* button) {
    QVERIFY(window);
    auto* found = window->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY(found);
    found->click();
}

// Runs action inside the application's event loop and tells whether the program ended
// that loop. (The application loop, not a local one: once the program has asked to end,
// only the application's exec() starts a loop again.)
inline bool EndsProgram(const std::function<void()>& action) {
    bool ended = true;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        ended = false;
        QCoreApplication::exit(1);
    });
    timeout.start(2000);
    QTimer::singleShot(0, action);
    QCoreApplication::exec();
    return ended;
}
