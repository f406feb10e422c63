#pragma once

#include "FollowerReader.h"
#include "TeamFollowing.h"

#include <memory>

// Tests read team lists with the follower itself, linked in, where the program loads it.
inline void UseLinkedFollower() {
    TTeamFollowing::SetReaderMaker([] { return std::make_unique<TFollowerReader>(); });
}

// The follower a following reads with, for its timeouts and its readings as they come.
inline TTeamFollower& FollowerOf(TTeamFollowing& following) {
    return static_cast<TFollowerReader&>(following.Reader()).Follower();
}
