#include "RuntimeFolder.h"

// A named pipe has a name of its own, in a space Windows keeps per session: no folder.

QString ChannelUserName() {
    return qEnvironmentVariable("USERNAME");
}

std::optional<QString> ChannelFolder(QString*) {
    return QString();
}

QString ChannelAddress(const QString& serverName, QString*) {
    return serverName;
}
