/*
 * Checks that a post's kind picks its buttons, that a state other than None leaves at most the
 * profile button, and that a good value of 1 takes the good button away.
 */
#include <gtest/gtest.h>

#include "game/board/common/thread_posts.h"

namespace grelo {
namespace {

using S = BBSStateKind;

// Every kind, state and good mark that a post of the common board's thread can have.
TEST(ThreadPosts, EveryPostOffersItsActions) {
    // Kinds 0 and 1 have actions; 2 and -1 lie outside them and must give none. Fields left out of
    // an initializer keep their defaults.
    const struct {
        int kind;
        S state;
        int good;
        PostActions actions;
    } cases[] = {
        {0, S::None, 0, {.remove = true}},
        {0, S::None, 1, {.remove = true}},
        {0, S::Manager, 0, {}},
        {0, S::Owner, 0, {}},
        {0, S::Author, 0, {}},
        {1, S::None, 0, {.profile = true, .good = true, .report = true}},
        {1, S::None, 1, {.profile = true, .report = true}},
        {1, S::Manager, 0, {.profile = true}},
        {1, S::Owner, 1, {.profile = true}},
        {1, S::Author, 0, {.profile = true}},
        {2, S::None, 0, {}},
        {-1, S::None, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(postActions(c.kind, c.state, c.good), c.actions)
            << "kind " << c.kind << ", state " << static_cast<int>(c.state) << ", good " << c.good;
    }
}

} // namespace
} // namespace grelo
