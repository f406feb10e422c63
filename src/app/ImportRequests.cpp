#include "ImportRequests.h"

#include "Clock.h"
#include "CopyChannel.h"
#include "PeopleOwner.h"
#include "StoreIO.h"
#include "TeamImport.h"

#include <QApplication>

using namespace Qt::StringLiterals;

QByteArray AnswerImportRequest(const QByteArray& request) {
    const std::optional<TImportRequest> import = ReadImportRequest(request);
    if (!import)
        return ImportAnswer({1, u"the running copy of Orbilo2 did not understand the import\n"_s});
    // Merged into a list half loaded, people would land on slots still to be filled.
    if (PeopleOwner().State() == TPeopleOwner::TState::Loading)
        return ImportAnswer({ImportNotYetStatus, u"Orbilo2 is still starting on this store; "
                                                 "nothing was imported, import again\n"_s});
    // Its last save may be behind it already: what it took now would be lost.
    if (PeopleOwner().State() == TPeopleOwner::TState::Ending)
        return ImportAnswer({1, u"Orbilo2 is ending; nothing was imported, import again once "
                                "it has ended\n"_s});
    if (QApplication::activeModalWidget())
        return ImportAnswer({1, u"Orbilo2 is running with a window open that waits for you; "
                                "close it and import again\n"_s});
    const TTeamList list = ReadTeam(import->Format, import->Bytes);
    const QString report = MergeIntoTable(list, ReadClock());
    // Shown before it is saved: a save that fails still leaves the list showing the import.
    PeopleOwner().Changed();
    if (const QString problem = SavePeopleNow(); !problem.isEmpty())
        return ImportAnswer({1, report + u"The running Orbilo2 shows the import, but could "
                                         "not save it: %1\n"_s.arg(problem)});
    return ImportAnswer({0, report});
}
