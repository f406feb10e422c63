/*
 * Passes calls on to the follower and its readings back to OnRead.
 */
#include "FollowerReader.h"

TFollowerReader::TFollowerReader() {
    QObject::connect(&follower_, &TTeamFollower::Read, [this](const TTeamReading& reading) {
        if (OnRead)
            OnRead(reading);
    });
}

void TFollowerReader::Follow(const QString& source, int everyMinutes) {
    // A file is read and reported before this returns, so OnRead must be set first.
    follower_.Follow(source, everyMinutes);
}

void TFollowerReader::ReadNow() {
    follower_.ReadNow();
}
