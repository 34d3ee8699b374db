/*
 * Plays a list of scripted outings against the local server, each in a session of its own, and
 * serves two uses. Recording keeps the first reply to each command together with the outing that
 * sent it, and stores the result in a file for later runs. The mishap check plays just one outing
 * with the given command struck, while a Witness follows the calls and frames and breaks off the
 * script once the effect is seen. The session must then get back to the farm, and the faults and
 * messages that were seen decide the verdict. The outing's index links the two uses: a command
 * must be struck in an outing that sends it.
 */
#include "robustness/first_week.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/root_wiring.h"
#include "drive/failure.h"
#include "drive/find_farm.h"
#include "drive/script.h"
#include "engine/base/fault.h"
#include "engine/input/touches.h"
#include "engine/io/strings.h"
#include "engine/net/http_client.h"
#include "game/ui/app_manager.h"
#include "game/ui/windows/mini_message_window.h"
#include "support/folders.h"

namespace grelo {
namespace {

using server::Mishap;

// An outing is known elsewhere by its place in `week`, which is also the number stored in the
// record. The order matters too: a command sent in several outings is recorded in the earliest.
struct Outing {
    const char* name;
    // The raw strings need the delimiter "steps", because a quoted node name such as
    // "FriendUserPopup/CloseButton(GUI2DSprite)" ends in the two characters that would close a
    // plain raw string.
    const char* script;
};

/// A newcomer's first day, from the title to the first level-up, and then what the week brings, each part played by
/// a prepared player who has what it needs.
constexpr Outing week[] = {
    {"the first day", R"steps(
    include common/newcomer.steps
    include common/register.steps
    wait scene MainFarm
    include common/first-quests.steps
)steps"},
    {"friends, their cards and requests", R"steps(
    player farmer
    include common/farm.steps
    tap menuBtn
    tap MENU/marriageBtn
    wait scene Friend
    wait sent friend.list
    wait idle
    tap FriendList/base1
    wait sent user.get_contact
    wait tappable FriendUserPopup/avatarGoodBtn
    tap FriendUserPopup/avatarGoodBtn
    wait sent user.good
    wait idle
    tap "FriendUserPopup/CloseButton(GUI2DSprite)"
    wait idle
    tap FriendList/confirmBtn
    wait sent friend.request_list type=0 p=0
    wait idle
    tap FriendApplyReply/bulkSelectBtn
    tap FriendApplyReply/multipleApprovalBtn
    wait idle
    tap FriendApplyRequest/yesBtn
    wait sent friend.reply_request_multiple
    wait scene Friend
    wait node FriendList/confirmBtn
    wait idle
    tap FriendList/searchBtn
    wait sent friend.search
    wait idle
    tap FriendSearch/base0
    wait sent user.get_contact
    wait idle
    tap FriendUserPopup/thirdBtn
    wait tappable FriendApply/yesBtn
    tap FriendApply/yesBtn
    wait sent friend.request
    wait idle
)steps"},
    {"a present", R"steps(
    player new
    server set friend 41 100
    server set hold crop_a 4 3
    include common/farm.steps
    tap menuBtn
    tap MENU/marriageBtn
    wait scene Friend
    wait sent friend.list
    wait idle
    tap FriendList/presentIcon1
    wait sent user.get_item id=1
    wait idle
    tap FriendPresent/cell0
    wait tappable FriendPresentConfirm/yesBtn
    tap FriendPresentConfirm/yesBtn
    wait node FriendList/base0
    wait idle
)steps"},
    {"a proposal", R"steps(
    player farmer
    server set klevel 10
    server set friend 42 900
    include common/farm.steps
    tap FarmRightGUI/friendList
    tap ActionMenuFriendList/face42
    wait idle
    wait no node transitionImage
    tap FarmUpGUI/profile
    wait scene myHome
    wait idle
    tap propApplyBtn
    wait tappable ProposeInvite/yesBtn
    tap ProposeInvite/yesBtn
    wait sent friend.propose tuid=42
    wait node showGUI
    wait frames 40
    wait text ProposeInvite#638
    wait idle
    tap propApplyConfirmBtn
    wait tappable ProposeInviteConfirm/yesBtn
    tap ProposeInviteConfirm/yesBtn
    wait sent friend.cancel_proposal tuid=42
    wait text ProposeInviteConfirm#509
    wait idle
)steps"},
    {"a wedding", R"steps(
    include common/proposal-from-42.steps
    tap ProposeRequest/yesBtn
    wait scene Friend
    wait sent friend.list
    wait node ProposeShow/skipBtn
    wait frames 120
    wait tappable ProposeResult/farmBtn
    tap ProposeResult/farmBtn
    wait tappable SNSPop/endBtn
    tap SNSPop/endBtn
    wait scene MainFarm
    wait idle
)steps"},
    {"the couple room's chat and anniversary", R"steps(
    player married
    include common/farm.steps
    tap menuBtn
    tap MENU/livingChatBtn
    wait scene Living
    wait sent couple.chat log=1
    wait tappable LivingChatFirstPop/endBtn
    tap LivingChatFirstPop/endBtn
    wait idle
    tap writeBtn
    type "hi there"
    wait sent couple.chat log=1 "message=hi there"
    wait idle
    clock +259200
    tap updateBtn
    wait sent couple.chat log=1
    wait tappable weddingAnniversaryPresentBtn
    wait frames 20
    tap weddingAnniversaryPresentBtn
    wait sent couple.anniversary_present
    wait idle
    wait idle
)steps"},
    {"the couple's history", R"steps(
    player married
    include common/farm.steps
    tap menuBtn
    tap MENU/coupleFarmBtn
    wait idle
    tap coupleLog
    wait scene Living
    wait sent couple.history p=0
    wait idle
    tap CoupleLog/nextBtn
    wait sent couple.history p=1
    wait idle
    tap CoupleLog/farmBtn
    wait scene MainFarm
    wait idle
)steps"},
    {"a board thread", R"steps(
    player farmer
    include common/farm.steps
    tap menuBtn
    tap MENU/bbsBtn
    wait scene BBS
    wait idle
    tap BBSMain/listBase1
    wait tappable BBSMainListPop/replyListBtn
    wait idle
    tap BBSMainListPop/replyListBtn
    wait sent board.topic
    wait idle
    tap BBSReply/writeBtn
    type 你好
    wait sent board.post_reply
    wait idle
)steps"},
    {"a topic of the common board", R"steps(
    player married
    include common/farm.steps
    tap FarmUpGUI/mybbs
    tap FarmUpGUI/bbsThread
    wait scene BBS
    wait sent board.topic_list mode=2
    wait idle
    tap BBSALLFirstList/createBtn
    wait tappable BBSAllCreate/yesBtn
    tap BBSAllCreate/listBtn2
    tap BBSAllCreate/titleBG/frame
    type 一起來種南瓜吧
    wait idle
    tap BBSAllCreate/yesBtn
    wait sent board.post_topic
    wait sent board.topic f=1
    wait no node BBSAllCreate/GUI
    wait idle
)steps"},
    {"the notice box", R"steps(
    player farmer
    include common/farm.steps
    server set notice 2
    tap menuBtn
    tap MENU/noticeBtn
    wait scene Notice
    wait sent notice.list
    wait idle
    wait seconds 1
    tap notice1
    wait sent notice.text id=2 list=1
    wait tappable NoticeDetail/endBtn
    wait idle
    tap NoticeDetail/endBtn
    wait idle
)steps"},
    {"the quests and their history", R"steps(
    player farmer
    server set quest 5 running
    include common/farm.steps
    server set quest 7 cleared
    tap FarmUpGUI/quest
    wait sent quest.list
    wait idle
    tap historyTab
    wait idle
)steps"},
    {"a match-making lesson", R"steps(
    player farmer
    server set tutorial_tasks 2 3
    include common/farm.steps
    tap menuBtn
    tap MENU/marriageBtn
    wait scene Tutorial
    wait tappable TutoCommonPopup/yesBtn
    wait idle
    tap TutoCommonPopup/yesBtn
    wait tappable TutoFriendList/base1
    tap TutoFriendList/base1
    wait tappable TutoFriendListPopup/fourthBtn
    wait idle
    tap TutoFriendListPopup/fourthBtn
    wait tappable TutoCommonPopup/yesBtn
    wait idle
    tap TutoCommonPopup/yesBtn
    wait tappable TutoFriendPresent/cell0
    wait idle
    tap TutoFriendPresent/cell0
    wait tappable TutoFriendPresentConfirm/yesBtn
    wait idle
    tap TutoFriendPresentConfirm/yesBtn
    wait tappable TutoCommonPopup/yesBtn
    wait idle
    tap TutoCommonPopup/yesBtn
    wait tappable TutoFriendList/backBtn
    wait idle
    tap TutoFriendList/backBtn
    wait sent quest.report id=2
    wait scene MainFarm
    wait idle
)steps"},
    {"a ranking and its prizes, rules and result", R"steps(
    player farmer
    include common/farm.steps
    tap menuBtn
    tap MENU/rankingBtn
    wait scene Ranking
    wait idle
    tap RankingList/cell5/listBase
    wait sent ranking.ranking rid=11 disp=0
    wait idle
    tap RankingRank/tab1
    wait sent ranking.ranking rid=11 disp=1
    wait idle
    tap RankingRank/prizeBtn
    wait sent ranking.reward rid=11
    wait idle
    tap RankingPrize/backBtn
    wait sent ranking.ranking rid=11 disp=0
    wait idle
    tap RankingRank/ruleBtn
    wait sent ranking.rule rid=11
    wait idle
    tap RankingRule/backBtn
    wait idle
    tap RankingRank/resultBtn
    wait node RankingResult/SNSBtn
    wait idle
)steps"},
    {"a contest's votes and voters", R"steps(
    player veteran
    include common/farm.steps
    tap menuBtn
    tap MENU/rankingBtn
    wait scene Ranking
    wait idle
    tap RankingList/cell1/listBase
    wait sent contest.get_entrant id=201 disp=0
    wait idle
    tap card1/listVoteBtn
    wait sent contest.vote id=201
    wait idle
    tap RankingVote/voterBtn
    wait sent contest.get_voter id=201 p=0 sort_kind=0
    wait idle
)steps"},
    {"a gacha draw", R"steps(
    player farmer
    include common/farm.steps
    tap menuBtn
    tap MENU/gachaBtn
    wait scene Gacha
    wait sent gacha.get_gacha
    wait idle
    tap TabLimited
    wait idle
    tap gachaBtn0
    wait node GachaConfirm/yesBtn_0
    wait idle
    tap GachaConfirm/yesBtn_0
    wait sent gacha.exec
    wait node GachaResult/receiveBtn
    wait idle
    tap GachaResult/receiveBtn
    wait sent gacha.commit
    wait scene myHome
    wait sent present.list gift=1
    wait idle
)steps"},
    {"the shop, the gold and the sweepstakes", R"steps(
    player farmer
    server set sale 3
    include common/farm.steps
    tap FarmUpGUI/shop
    wait scene Shop
    wait sent shop.get_product
    wait idle
    tap ShopMain/nochargeBtn
    wait idle
    tap ShopGoodsList/tab1
    wait idle
    tap ShopGoodsList/listBase2
    wait idle
    tap ShopGoodsBuyConfirm/yesBtn
    wait sent shop.buy
    wait idle
    tap ShopGoodsBuyResult/endBtn
    wait idle
    tap ShopGoodsList/backBtn
    wait idle
    tap ShopMain/goldBtn
    wait sent billing.get_item
    wait idle
    tap ShopGold/listBase1
    wait idle
    tap ShopGoldBuyConfirm/yesBtn
    wait sent billing.verify
    wait idle
    wait seconds 3
    tap ShopGoldBuyConfirm/endBtn
    wait idle
    tap ShopGold/backBtn
    wait idle
    tap ShopMain/sweepstakesBtn
    wait scene Sweepstakes
    wait sent sweep.list
    wait idle
)steps"},
    {"a sweepstakes entry", R"steps(
    player farmer
    server set give money 20000
    include common/farm.steps
    tap FarmUpGUI/shop
    wait scene Shop
    wait idle
    tap ShopMain/sweepstakesBtn
    wait scene Sweepstakes
    wait sent sweep.list
    wait node SweepstakesMain/GUI/listParent/card0/listApplyBtn
    wait idle
    tap SweepstakesMain/GUI/listParent/card0/listApplyBtn
    wait tappable SweepstakesConfirm/multipleApplyBtn
    wait idle
    tap SweepstakesConfirm/applyBtn
    wait sent sweep.apply id=1 num=1
    wait idle
)steps"},
    {"the developers' page", R"steps(
    player farmer
    include common/farm.steps
    scene Debug
    wait sent debug.get_status
    wait idle
    tap DebugMain/GUI/backBtn
    wait scene Title
)steps"},
};

/// Game seconds for which the day goes on after a mishap that the game has taken in silence.
constexpr double aftermath = 10;

// `outing` must be a valid index into `week`; it is not checked here. The outing's name goes to
// the script player along with its steps.
void playOuting(drive::Session& session, int outing) {
    std::istringstream script(week[outing].script);
    drive::ScriptPlayer(session, shotsFolder()).play(script, week[outing].name, journeysFolder());
}

// Any one of three windows counts: the error window, the network error window or the small message
// window. While the manager or the small window does not exist, the answer is no, so this can be
// asked in any frame, even during a start.
bool showsMessage() {
    if (!AppManager::isActiveObject() || !appManager().miniMesWnd) return false;
    const AppManager& root = appManager();
    return root.isActiveErrorWnd() || root.isActiveNetworkErrorWnd() || root.miniMesWnd->node().activeSelf();
}

/// Watches each frame of a day with a mishap in it.
class Witness {
public:
    /// Not a `std::exception`, so that it passes through the script.
    struct SeenEnough {};

    // Only stores the name. The hooks are set by the two methods below, so that the witness can be
    // made before the session whose start function uses it.
    explicit Witness(std::string api) : api_(std::move(api)) {}

    /// For each start of the game, since a prepared player restarts it.
    void watchCalls() {
        http().observe([this](const HttpCall& call) {
            // The whole field must match, name and value, so a command whose name merely begins
            // alike is not taken for this one. Calls without a form are passed over.
            const HttpFields::value_type name{"api", api_};
            if (!struckAt && call.form && std::ranges::count(*call.form, name) > 0) struckAt = world().time();
        });
    }
    // The session then runs its frames through this object, which must therefore outlive it.
    void watchFrames(drive::Session& session) {
        session.runFrame = [this] { watchFrame(); };
    }

    // World time at which the command was first sent. While it is empty, no message counts as an
    // answer to the mishap and the script is not broken off.
    std::optional<double> struckAt;
    // Set only between the strike and the end of the script. A message that appears during the
    // later search for the farm does not set it.
    bool told = false;
    /// Whether the script is to be broken off once the mishap has had its effect.
    bool interrupts = true;
    // The first batch of faults that no message has followed yet. A message in the same frame or
    // in any later one empties it, also during the search for the farm.
    std::vector<std::string> untoldFaults;

private:
    std::string api_;

    // Stands in for the session's own frame function, so it has to run the world's frame itself.
    // The look at the windows and the faults comes after that and sees what this frame has done.
    void watchFrame() {
        world().runFrame();
        const bool shows = showsMessage();
        // takeFaults() is called in each frame, even if the batch is already filled. Faults that
        // come while an earlier batch waits for its message are dropped, and the earliest is the
        // one reported.
        if (const auto faults = takeFaults(); untoldFaults.empty()) untoldFaults = faults;
        if (shows) untoldFaults.clear();
        if (!struckAt || !interrupts) return;
        told |= shows;
        const bool answered = http().inFlight() == 0;
        // Being told is enough to stop. Otherwise every call must have ended and the aftermath
        // must be over: struck at 12.5, a silent game is left at the first frame past 22.5. A
        // stalled call keeps the script going, since its time-out may still bring a message.
        if (told || (answered && world().time() > *struckAt + aftermath)) throw SeenEnough();
    }
};

} // namespace

namespace {

// The name is fixed and lies beside the folder of the shots, so that other processes and later
// runs find the same record.
std::filesystem::path recordFile() {
    return shotsFolder().parent_path() / "first-week.json";
}

/// The record of an earlier run of this same program.
std::optional<std::vector<WeekCommand>> readRecord() {
    // With error codes, a record that does not exist yet is an ordinary answer and not an
    // exception.
    std::error_code missing, unknown;
    const auto recorded = std::filesystem::last_write_time(recordFile(), missing);
    const auto built = std::filesystem::last_write_time("/proc/self/exe", unknown);
    // The outings are compiled into the program and the record refers to them by index, so a
    // record older than the program may point to the wrong ones. It is then made anew.
    if (missing || unknown || recorded < built) return std::nullopt;
    std::ifstream file(recordFile());
    // Parsing without exceptions gives a discarded value for broken text. That is no array, so
    // such a file counts as no record.
    const auto rows = nlohmann::json::parse(file, nullptr, false);
    if (!rows.is_array()) return std::nullopt;
    std::vector<WeekCommand> commands;
    for (const auto& row : rows) commands.push_back({row.at("api"), row.at("reply"), row.at("outing")});
    return commands;
}

// Writes under a name with the process id and then renames. Both names lie in one folder, so the
// rename replaces an older record in a single step and a reader never meets half a file.
void keepRecord(const std::vector<WeekCommand>& commands) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& [api, reply, outing] : commands)
        rows.push_back({{"api", api}, {"reply", reply}, {"outing", outing}});
    // Hands that run side by side may all record; each file is whole when it takes the name.
    const auto partial = recordFile().string() + fmt::format(".{}", getpid());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // rename.
    std::ofstream(partial) << rows.dump();
    std::filesystem::rename(partial, recordFile());
}

} // namespace

// Returns one entry for each command, in the order in which they were first sent. With a usable
// record nothing is played. Otherwise all the outings are, which leaves a new record behind.
std::vector<WeekCommand> recordFirstWeek() {
    const char* keep = std::getenv("GRELO_KEEP_REPLIES");
    // GRELO_KEEP_REPLIES names a folder for the replies. They are written as they come in, so the
    // week has to be played even if there is a record.
    if (!keep) {
        if (auto recorded = readRecord()) return *recorded;
    }
    std::mutex mutex;
    std::vector<WeekCommand> commands;
    // The hook below reads this by reference, and so tags each command with the outing being
    // played.
    int outing = 0;
    const auto record = [&](const std::string& api, std::string& reply) {
        const std::scoped_lock lock(mutex);
        // The first reply wins. Several outings wait for friend.list, for instance, but it gets
        // one row, with the earliest outing that sent it.
        if (std::ranges::count(commands, api, &WeekCommand::api) > 0) return;
        commands.push_back({api, reply, outing});
        // One file for each command, named after it, with the reply just as the server gave it.
        if (keep) std::ofstream(std::filesystem::path(keep) / (api + ".json")) << reply;
    };
    for (; outing < static_cast<int>(std::size(week)); ++outing) {
        // A new session for each outing, so that none inherits the state of the one before. It
        // ends with the loop's body, before the index moves on.
        drive::Session session({.start = startGame});
        session.server().inject("*", {.kind = Mishap::Kind::Patch, .times = Mishap::always, .edit = record});
        playOuting(session, outing);
    }
    const std::scoped_lock lock(mutex);
    keepRecord(commands);
    return commands;
}

// Returns an empty string if the game came through. Otherwise the first trouble counts, in this
// order: the script failed before the strike, the farm was not found, a fault had no message, or
// the mishap had none although `mustTell` asks for it.
std::string surviveMishap(const std::string& api, const Mishap& mishap, bool mustTell, int outing) {
    Witness witness(api);
    drive::Session session({.start = [&witness] {
        // The observer must be in place before the game starts, or a command sent during the start
        // would be missed and never count as struck.
        witness.watchCalls();
        startGame();
    }});
    witness.watchFrames(session);
    session.server().inject(api, mishap);
    try {
        playOuting(session, outing);
    } catch (const Witness::SeenEnough&) {
        // The exception can come between a press and its release. A finger left down would disturb
        // the taps of the search that follows.
        touches().cancelAll();
    } catch (const drive::Failure& failure) {
        // Once the command was struck, the script may wait in vain for something the mishap
        // prevented, which is no trouble in itself. Without a strike the outing never got as far
        // as the mishap, and that must be reported.
        if (!witness.struckAt) return failure.what();
    }

    // From here on nothing catches SeenEnough, and the search needs its frames undisturbed. The
    // frames are still watched for faults and messages.
    witness.interrupts = false;
    try {
        drive::findFarm(session);
    } catch (const drive::Failure& failure) {
        return failure.what();
    }
    // Checked whatever `mustTell` says. With it false, a mishap taken in silence passes as long as
    // it left no fault behind.
    if (!witness.untoldFaults.empty()) return "a fault without a message: " + join(witness.untoldFaults, "; ");
    return mustTell && !witness.told ? "the player was told nothing" : "";
}

} // namespace grelo
