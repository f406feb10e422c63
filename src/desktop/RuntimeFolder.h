#pragma once

#include <QString>
#include <optional>

// Where this user's copies meet, chosen per system (RuntimeFolderUnix.cpp, RuntimeFolderPipe.cpp).

// The user as the system tells users apart, so that two users' channels never meet.
QString ChannelUserName();

// The folder the channel's sockets live in: a private folder of this user's, or nothing with
// the reasons in problem when there is none. An empty folder where the channel needs none.
std::optional<QString> ChannelFolder(QString* problem);

// The address a copy listens on for the channel named serverName; empty, with the reason in
// problem, when there is no usable place for it.
QString ChannelAddress(const QString& serverName, QString* problem);
