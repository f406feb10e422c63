#pragma once

#include <QByteArray>

// The running program's answer to an import that `orbilo2 --import` hands it: the file is
// merged into the list at once (no preview: the command asked for it), the list is shown
// afresh and saved at the program's usual times. While one of its windows waits for the user
// the import is refused, as a change to the list under an open editor would be lost or
// confuse it.
QByteArray AnswerImportRequest(const QByteArray& request);
