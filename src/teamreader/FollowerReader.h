#pragma once

#include "TeamFollower.h"
#include "TeamSource.h"

// The team list's reader as the program uses it: the follower, each reading handed on.
class TFollowerReader : public TTeamReader {
public:
    TFollowerReader();

    void Follow(const QString& source, int everyMinutes) override;
    void ReadNow() override;
    bool Following() const override { return follower_.Following(); }
    // For tests: its timeouts and its readings as they come.
    TTeamFollower& Follower() { return follower_; }

private:
    TTeamFollower follower_;
};
