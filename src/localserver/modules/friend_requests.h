#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// How many friends a user may have.
int friendCapacity(Call& call, UserId user);
bool hasAsked(Call& call, UserId sender, UserId receiver);
/// Forgets a request between the two, either way.
void forgetRequestsBetween(Call& call, UserId one, UserId other);

/// The "status" block of the friend screens: counts of friends, requests and proposals, and the couple.
Json friendStatusBlock(Call& call, UserId user);
/// One user as the search and request lists show them, with that user's own counts, as the caller sees them.
Json friendRow(Call& call, UserId user);

/// What a user has written about themselves, and the stance on marriage that they state.
struct Greeting {
    std::string comment;
    int colour = 0;
    int stance = 2;
};

Greeting greetingOf(Call& call, UserId user);
void setGreeting(Call& call, UserId user, const Greeting& greeting);

} // namespace grelo::server
