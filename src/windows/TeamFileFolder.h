#pragma once

#include <QString>

// The folder Import… and Export… open in: the folder of the team file chosen last in this
// run, else the folder of the followed team list when that is a local file, else the user's
// Documents folder. Each is taken only while it exists. Never the working folder: started
// from a shortcut, that is the program's own folder, where a user may not be allowed to
// write and whose uninstaller would leave an exported file behind.
QString TeamFileFolder(const QString& lastChosenFile, const QString& followedList,
                       const QString& documents);
