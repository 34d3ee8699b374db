/*
 * Keeps the ticker's texts and counts on the device how often the limited ones have been shown.
 * setData replaces the list, rewind finds the first text to show, and advance counts the present
 * one and moves on. The counts live in the game data and are saved whenever they change.
 */
#include "game/notices/telop.h"

#include <algorithm>

#include "game/data/app_game_data.h"
#include "game/net/command.h"
#include "game/ui/config_file_setting.h"

namespace grelo {
namespace {

constexpr int unlimited = -1;

TelopSetting* countOf(const TelopInfo& entry) {
    auto& counts = AppFunc::getGameData().m_telopSettings;
    const auto found = std::ranges::find(counts, entry.id, &TelopSetting::id);
    return found == counts.end() ? nullptr : &*found;
}

bool isSpent(const TelopInfo& entry) {
    if (entry.num == unlimited) return false;
    const TelopSetting* shown = countOf(entry);
    return !shown || shown->num >= entry.num;
}

void startCounting(const std::vector<TelopInfo>& list) {
    auto& counts = AppFunc::getGameData().m_telopSettings;
    const std::size_t known = counts.size();
    for (const TelopInfo& entry : list) {
        if (entry.num != unlimited && !countOf(entry)) counts.push_back({.id = entry.id});
    }
    if (counts.size() != known) ConfigFileSetting::setTelopSetting();
}

} // namespace

void Telop::setData(const Json& reply) {
    index = 0;
    list.clear();
    setTelopInfo(list, reply["telop"]);
    // isSpent takes a limited text without a counter as used up, so the counters must exist before
    // the clean-up below, or a new text would be dropped unseen.
    startCounting(list);
    std::erase_if(list, isSpent);

    const std::string maintText = reply["maint"].asText("");
    if (!maintText.empty()) list = {{.id = maintenanceId, .text = maintText, .num = unlimited}};
}

void Telop::requestList() {
    command("telop.list").onRefusal([] {}).send(bind(&Telop::setData));
}

std::string Telop::rewind() {
    const auto first =
        std::ranges::find_if(list, [](const auto& entry) { return !entry.text.empty() && !isSpent(entry); });
    if (first == list.end()) return "";
    index = static_cast<std::size_t>(first - list.begin());
    return first->text;
}

std::string Telop::advance() {
    if (index >= list.size()) return "";
    if (TelopSetting* shown = countOf(list[index])) {
        ++shown->num;
        ConfigFileSetting::setTelopSetting();
    }
    // When the text is dropped, the next one moves up into its place.
    if (std::erase_if(list, isSpent) == 0) ++index;
    if (index >= list.size()) index = 0;
    return list.empty() ? "" : list[index].text;
}

} // namespace grelo
