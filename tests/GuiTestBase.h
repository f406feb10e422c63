#pragma once

#include "Application.h"
#include "Clock.h"
#include "DateTime.h"
#include "FollowerOf.h"
#include "FormatSettings.h"
#include "GuiTestMain.h"
#include "MessageDlg.h"
#include "StoreFixture.h"
#include "Unit6.h"
#include "ZoneTestHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// A window's child of type T by its object name, for what a window makes in code and names
// no role for (its menus); controls are reached through the window's role accessors. A
// missing one means the window and the test disagree: the run stops with its name instead
// of crashing on a null pointer.
template <typename T> T* Child(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("%s has no child named %s", qPrintable(window.objectName()), name);
    return found;
}

// The window that is up as the window class the test expects, so that its role accessors
// can be used; another window stops the run with both names.
template <typename TWindow> TWindow* As(QWidget* window) {
    auto* typed = dynamic_cast<TWindow*>(window);
    if (window && !typed)
        qFatal("%s is not the window the test expects", qPrintable(window->objectName()));
    return typed;
}

// What every suite of the windows starts from and cleans up after. Qt Test runs the init()
// and cleanup() below around each test function; a suite adds its own steps through
// InitTest() and CleanupTest() and pins another instant through PinnedNow(), so it cannot
// leave out the shared ones.
class TGuiTestBase : public QObject {
    Q_OBJECT

protected:
    // The local date-time the clock is pinned to for each test.
    virtual TDateTime PinnedNow() const { return EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 0, 0); }
    // A suite's own set-up, run after the shared one.
    virtual void InitTest() {}
    // A suite's own clean-up, run first, so that its windows are gone before the shared one.
    virtual void CleanupTest() {}

    StoreFixture& Store() const { return *store_; }

    void SetConfirmAnswer(int answer) { confirmAnswer_ = answer; }
    // The message boxes shown so far, as "kind: text" and as their texts alone.
    QStringList Boxes() const {
        static const QString kinds[] = {QStringLiteral("warning"), QStringLiteral("error"),
                                        QStringLiteral("information"),
                                        QStringLiteral("confirmation")};
        QStringList shown;
        for (const TShownBox& box : boxes_)
            shown << kinds[int(box.type)] + QStringLiteral(": ") + box.text;
        return shown;
    }
    QStringList BoxTexts() const {
        QStringList shown;
        for (const TShownBox& box : boxes_)
            shown << box.text;
        return shown;
    }
    void ForgetBoxes() { boxes_.clear(); }

private Q_SLOTS:
    // The shared state as at program start, the fixed English regional settings, the clock
    // pinned at PinnedNow(), an empty store file folder of its own, and message boxes
    // answered here: a Yes/No box with the confirm answer (Yes unless set), any other with OK.
    void init() {
        ourZone_.emplace("UTC"); // a pinned local time is then the same instant everywhere
        ResetSharedState();
        UseLinkedFollower();
        FormatSettings = EnglishFormatSettings();
        PinNow(PinnedNow());
        store_ = std::make_unique<StoreFixture>();
        boxes_.clear();
        confirmAnswer_ = mrYes;
        SetMessageDlgHook([this](const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
            boxes_.push_back({type, text});
            return buttons.testFlag(mbYes) ? confirmAnswer_ : int(mrOk);
        });
        InitTest();
    }

    void cleanup() {
        CleanupTest();
        Application->SetMainForm(nullptr);
        SetMessageDlgHook({});
        PinNow(std::nullopt);
        store_.reset();
        ourZone_.reset();
    }

private:
    struct TShownBox {
        TMsgDlgType type;
        QString text;
    };

    std::unique_ptr<StoreFixture> store_;
    std::optional<TLocalZoneGuard> ourZone_;
    QList<TShownBox> boxes_;
    int confirmAnswer_ = mrYes;
};

// The lines of a list box, top to bottom.
inline QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Writes a file whole, as a team list a window follows.
inline void WriteWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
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

// Clicks a window's button, given by its role accessor (&TForm4::OkButton).
template <typename TWindow, typename TButton>
void Click(QWidget* window, TButton* (TWindow::*button)() const) {
    QVERIFY(window);
    (As<TWindow>(window)->*button)()->click();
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
