/*
 * Names the stored fields of the help, board, tip, picture and phrase records, one `describe` for
 * each type. A name changed here no longer matches data written under the old one.
 */
#include "game/data/master/text_records.h"

#include "engine/io/fields.h"

namespace grelo {

void AppHelp::describe(Fields& f) {
    // The chapter id goes by two spellings, unlike the other fields.
    f("id", id)({"chapter_id", "chapterId"}, chapterId)("title", title)("text", text);
}

void AppHelpChapter::describe(Fields& f) {
    f("id", id)("title", title);
}

void AppBBSGenre::describe(Fields& f) {
    f("genre", genre)("name", name);
}

void AppTips::describe(Fields& f) {
    f("id", id)("text", text)("level", level, 1);
}

void TransitionImageInfo::describe(Fields& f) {
    f("id", id, -1);
}

void AppFixedPhraseCategory::describe(Fields& f) {
    f("id", id)("name", name);
}

void AppFixedPhraseSubCategory::describe(Fields& f) {
    f("id", id)("cid", cid)("name", name);
}

void AppFixedPhrase::describe(Fields& f) {
    f("id", id)("scid", scid)("scene", scene)("text", text);
}

} // namespace grelo
