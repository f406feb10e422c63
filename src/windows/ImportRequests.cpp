/*
 * Turns the bytes of an import request into the bytes of an answer: 1 with a reason when it is
 * unreadable or cannot be taken now, else 0 with the merge report. The merge comes before
 * RebuildList(), so the list shows its result.
 */
#include "ImportRequests.h"

#include "Clock.h"
#include "TeamImport.h"
#include "Unit1.h"

#include <QApplication>

QByteArray AnswerImportRequest(const QByteArray& request) {
    const std::optional<TImportRequest> import = ReadImportRequest(request);
    if (!import)
        return ImportAnswer({1, QStringLiteral("the running copy of Orbilo2 did not "
                                               "understand the import\n")});
    if (!Form1 || QApplication::activeModalWidget())
        return ImportAnswer({1, QStringLiteral("Orbilo2 is running with a window open that "
                                               "waits for you; close it and import again\n")});
    const TTeamList list = ReadTeam(import->Format, import->Bytes);
    const QString report = MergeIntoTable(list, ReadClock());
    Form1->RebuildList();
    return ImportAnswer({0, report});
}
