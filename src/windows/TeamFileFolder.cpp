#include "TeamFileFolder.h"

#include "TeamSource.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder that holds the file, when both the name and the folder are there.
QString FolderOf(const QString& file) {
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    return info.dir().exists() ? info.absolutePath() : QString();
}

} // namespace

QString TeamFileFolder(const QString& lastChosenFile, const QString& followedList,
                       const QString& documents) {
    for (const QString& file : {lastChosenFile, TeamSourceOf(followedList).Path})
        if (const QString folder = FolderOf(file); !folder.isEmpty())
            return folder;
    return documents;
}
