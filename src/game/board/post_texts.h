#pragma once

#include <array>
#include <string>

#include "engine/io/json.h"
#include "game/board/relation_kinds.h"
#include "game/data/kinds.h"

namespace grelo {

struct OtherUserData;

/// The message keys of a post deleted by the game's operator, by the board's owner and by its writer.
using DeletedKeys = std::array<const char*, 3>;
/// The text that a deleted post shows in place of its own.
std::string deletedText(BBSStateKind state, const DeletedKeys& keys);

/// The message keys of the server's "text_error" 1 to 3, which say what in a refused text was wrong.
using TextErrorKeys = std::array<const char*, 3>;
/// Empty for any other value.
std::string textErrorMessage(const Json& reply, const TextErrorKeys& keys);

/// Who the writer `userId` is to the player; `writer` is that user's record, or a blank one.
BBSRelation relationOf(int userId, const OtherUserData& writer);

} // namespace grelo
