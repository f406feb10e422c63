#pragma once

#include <QByteArray>

// The running program's answer to an import that `orbilo2 --import` hands it: the file is
// merged into the list at once (no preview: the command asked for it), the list is shown
// afresh and saved at once, so the command's report holds whatever becomes of the program.
// While one of its windows waits for the user the import is refused, as a change to the list
// under an open editor would be lost or confuse it; so it is once the program has begun to
// end. While the list is still loading the command is told to ask again.
QByteArray AnswerImportRequest(const QByteArray& request);
