/*
 * Shows a modal message box, or hands the whole call to the hook when one is set and returns its
 * answer unchanged. One table serves both directions: it turns the flags asked for into buttons,
 * and the button pressed back into a modal result.
 */
#include "MessageDlg.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Constructed at the first call, so a hook set during another file's static initialisation still
// finds it ready.
MessageDlgHook& Hook() {
    static MessageDlgHook hook;
    return hook;
}

struct ButtonInfo {
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
    int result;
};

constexpr ButtonInfo Buttons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
};

QString Caption(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirm");
    }
    return {};
}

QMessageBox::Icon BoxIcon(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void SetMessageDlgHook(MessageDlgHook hook) {
    Hook() = std::move(hook);
}

int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons) {
    if (Hook())
        return Hook()(message, type, buttons);

    QMessageBox box(BoxIcon(type), Caption(type), message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Messages carry names, file texts and servers' words: never read as markup.
    box.setTextFormat(Qt::PlainText);
    for (const ButtonInfo& info : Buttons)
        if (buttons.testFlag(info.button))
            box.addButton(info.standard);
    // An exact match: Yes with No is 0x3, while adding Cancel makes 0xB and leaves Escape to Qt,
    // which picks the button with the reject role.
    if (buttons == TMsgDlgButtons(mbYes | mbNo))
        box.setEscapeButton(QMessageBox::No);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonInfo& info : Buttons)
        if (info.standard == pressed)
            return info.result;
    // Reached when no row matches, as when the box ends without a clicked button and
    // standardButton() gives NoButton.
    return mrCancel;
}
