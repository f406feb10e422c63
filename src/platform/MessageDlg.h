#pragma once

#include <QFlags>
#include <QString>
#include <functional>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

enum TMsgDlgBtn { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// Modal results, as dialogs and message boxes report them.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Shows a modal message box with the kind and buttons asked for and returns the modal
// result of the button pressed (closing the box counts as Cancel, or No, or OK: whichever
// of those the box has).
int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons);

// Tests answer message boxes through a hook instead of a real box. An empty hook restores
// the real boxes.
using MessageDlgHook = std::function<int(const QString&, TMsgDlgType, TMsgDlgButtons)>;
void SetMessageDlgHook(MessageDlgHook hook);
