#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "localserver/core/call.h"
#include "localserver/core/world_time.h"

namespace grelo::server {

struct Farm;

/// What a command asks of its caller.
enum class Access { Anyone, Session, Player };

/// The players that tests can start as. Each has what the ones before it have, and more.
enum class Preset { New, Farmer, Married, Veteran };

/// Something a user has done, told to every module that listens.
struct Deed {
    enum class Kind {
        Register,
        LevelUp,
        RaiseStatus,
        Plow,
        Sow,
        Water,
        RidWorms,
        Harvest,
        UseItem,
        PlaceObject,
        SellCrop,
        GrowFarm,
        VisitFarm,
        HelpFriend,
        AddFavourite,
        ViewForecast,
        KeepGachaPrize,
        /// A couple has ended; `subject` is its id, which no longer names a couple. Each module that keeps rows of
        /// the couple gives back or ends its own.
        EndMarriage,
        /// Two have married; `subject` is the new couple's id. Every wedding passes through `marry`, which tells it.
        Marry,
    };

    Kind kind;
    UserId user;
    /// Cells or pieces.
    int count = 1;
    /// The crop, item, decoration, other user or new level concerned.
    int subject = 0;
};

/// A moment that a world saved before it kept a zone holds as a local midnight of the zone it was lived in, counted in
/// the offset of some moment from `from` to `to`.
struct KeptMidnight {
    Time time;
    Time from;
    Time to;
    /// The day that it begins, as the world named it: `day`, or with `every`, any day a whole number of `every` days
    /// from it (a standing ranking's periods begin every so many days from a Monday).
    int day = 0;
    int every = 1;
};

/// At one moment, what closes a period that ended before it goes first, then what opens the next, then what happens
/// at it: a period that ended at midnight is published with a couple that parts at midnight.
enum class DueOrder { Closing, Opening, Happening };

/// How a column dates what it holds, for the one re-dating of a new world at its first trusted reading
/// (`Registry::anchor`).
enum class Dated {
    /// A moment at which something was done (a registration, a present, a purchase, the AP bar's last count): moved to
    /// where it truly happened, as the steady clock tells, so that what is counted over an hour or a day counts it
    /// where it fell.
    Moment,
    /// A moment of the world's calendar (a ranking period's bounds, a result's): its periods are the right clock's
    /// that the spell's truly fell in, which the redaters place; nothing moves it alone.
    Calendar,
    /// A moment by which something given lapses or is lost, or a spell of the player's own runs out: moved as far as
    /// the world's moment is, so that it is as far off after the anchoring as before, whatever is walked between.
    Lapse,
    /// A local day's number of the calendar (`dayOf`), or with `every`, the number of a period of so many days from day
    /// 0: placed with the periods, as `Calendar` is.
    Day,
    /// A local day's number on which a player did, or was paid, what is counted or paid a day (a daily pack's share, a
    /// day's pay, the board's topics): the latest day of the right clock that the world's day reached, so nothing of
    /// the spell is paid twice on a day, and no day's bound is passed; the spell's last day is the reading's.
    PlayedDay,
    /// A moment read for its local day (the last day a player was counted in, from which the daily bonus, the days in a
    /// row and the days away count): moved as a `Moment` is, to the moment it truly happened.
    PlayedMoment,
    /// A moment of a calendar counted from the world's own first day (a contest's periods, which its first start
    /// seeded, and what they hold): as many local days on at its wall-clock time as the world's first day truly is, so
    /// that each stands where a world begun then has it, neither before nor after its right clock's.
    FromFirstDay,
};

/// The one re-dating of a new world (`Registry::anchor`), of its moments from `from` to `to`. What was done in the
/// spell goes `offset` on, to where it truly happened: the reading less where the world's own clock stood then
/// (`kWorldAnchoringOwn`).
struct Redating {
    Time from = 0;
    Time to = 0;
    /// How far the spell's moments are from where they truly happened, as the steady clock tells. Across a boot nothing
    /// tells the time passed, so a spell of several boots is taken as nearer the reading than it was: what it gave
    /// lapses later, and what is counted over an hour or a day counts more of it, never less.
    Time offset = 0;
    /// The spell began at `began` and was last walked at `walked`; the reading is at `reading`.
    Time began = 0;
    Time walked = 0;
    Time reading = 0;
    /// Local days from the world's own first day to the one it truly began on (`Dated::FromFirstDay`).
    int firstDays = 0;
    /// Where the world truly began, as this move places it.
    Time begunTruly = 0;
};

/// What falls due by the clock alone: the world's own clock walks each, in the order of its moments, whoever's command
/// comes and however long after.
struct Due {
    std::string name;
    DueOrder order = DueOrder::Happening;
    /// The moment at which the next of it falls due, or none. Asked at every step of the walk, so it reads little.
    std::function<std::optional<Time>(Call&)> next;
    /// Does all that falls due by `call.now`, which the walk has set to that moment, as of then. It may go on to what
    /// falls due after, each as of its own moment, up to `until`: nothing else falls due before that. Beyond it, up
    /// to `call.walkingTo`, it may do ahead only what nothing that falls due meanwhile reads, since no command comes
    /// before the walk is over.
    std::function<void(Call&, Time until)> run;
    /// Counted from the world's first day and due only once the steady clock tells that it is on any right clock
    /// (`provenFromFirstDay`): it opens on a line just doubted too, and a step back that shows the line overshot moves
    /// it with that day rather than standing at it.
    bool fromFirstDay = false;
};

/// The answer to a GET.
struct Resource {
    std::string type;
    std::string body;
    /// When set, the answer is this file in place of `body`, sent as it lies in bounded pieces, so that a client that
    /// reads slowly holds no copy of it.
    std::filesystem::path file = {};
    /// When set, makes `body` once the world's lock is let go, from what was read under it.
    std::function<std::string()> later = {};
};

/// What the modules have added to the server. Handlers of one kind run in the order of the module list.
class Registry {
public:
    using Handler = std::function<void(Call&)>;
    /// Gets the rest of the path after its prefix; the query is the call's form. Nothing means 404.
    using Route = std::function<std::optional<Resource>(Call&, const std::string& path)>;
    /// Answers from the baked content (`content` is its folder) alone, without the world or its lock.
    using FileRoute =
        std::function<std::optional<Resource>(const std::filesystem::path& content, const std::string& path)>;
    using Page = std::function<std::string(Call&)>;
    using Listener = std::function<void(Call&, const Deed&)>;
    using Preparer = std::function<void(Call&, Preset)>;
    using FarmExtension = std::function<void(Call&, const Farm&, Json& block)>;
    using MidnightReader = std::function<std::vector<KeptMidnight>(Call&)>;
    using MomentReader = std::function<Time(Database&)>;
    /// Moves what a module keeps in a form of its own (a moment within a text, a number of a period).
    using Redater = std::function<void(Call&, const Redating&)>;

    /// "CREATE TABLE IF NOT EXISTS" statements, run at every start.
    void tables(const char* sql) { schema_.push_back(sql); }
    /// A column that a table has gained since worlds were first saved: a world saved before gets it at its next
    /// start. `definition` is its type and default, "INTEGER DEFAULT 0".
    void column(const char* table, const char* name, const char* definition) {
        columns_.push_back({table, name, definition});
    }
    /// An index on `columns` ("owner, scene"), made at every start once the columns above exist, so that a lookup by
    /// them costs the same however many rows the players have added. With `where`, only the rows that meet it are
    /// indexed, for a query that names the same condition in its own text (SQLite cannot use it for a bound value).
    void index(const char* table, const char* columns, const char* where = nullptr) {
        indexes_.push_back({table, columns, where});
    }
    /// Runs once in the life of a world, after all tables exist, in the modules' order, which is the order in which
    /// a start records them (`Call::past` reads it). With `unless`, a world that had recorded that step before this
    /// start only records this one.
    void seed(std::string name, Handler handler, std::string unless = {}) {
        seeds_.push_back({std::move(name), std::move(handler), std::move(unless)});
    }
    /// A one-time step that moves what an older release keeps in a form of its own into this release's: it runs as a
    /// seed does, and again at each start after an older release ran the world since this one last did, over what
    /// that release wrote since. Its own statements tell that from what it moved before, so it moves each row once.
    void carry(std::string name, Handler handler) { seeds_.push_back({std::move(name), std::move(handler), {}, true}); }
    /// Runs at every start, after the seeds.
    void onStart(Handler handler) { starters_.push_back(std::move(handler)); }
    /// The latest midnights that a world saved before it kept a zone holds, by which its first start tells whether
    /// the zone it starts in is the one the world was lived in.
    void keptMidnights(MidnightReader reader) { midnightReaders_.push_back(std::move(reader)); }
    /// The last moment that a world saved before it kept the world's clock holds (0 for none): its start takes the
    /// latest for the world's moment before any of its steps reads "now", since it may be ahead of the machine.
    void lastMoment(MomentReader reader) { momentReaders_.push_back(std::move(reader)); }

    /// A column that holds moments of the world's (or, with `how`, its days or months), which a new world that has told
    /// nobody anything true moves onto its first trusted reading. With `where`, only the rows that meet it.
    void dated(const char* table, const char* column, Dated how = Dated::Moment, const char* where = nullptr,
               int every = 1) {
        dated_.push_back({table, column, how, where, every});
    }
    /// A column of local days on which what a row counts was done, whose moment `at` holds (a `Dated::Moment`, or an
    /// expression of the row that reads one): the day goes to the one that moment truly fell on, so that the day's
    /// bound counts the spell's deeds where they fell.
    void countedOn(const char* table, const char* day, const char* at) { countedOn_.push_back({table, day, at}); }
    /// Moves the moments that a module keeps in a form of its own, as `dated` moves a column's.
    void redated(Redater redater) { redaters_.push_back(std::move(redater)); }
    /// A new world first started on a clock gone wrong (a dead battery's 1970), at its first trusted reading: what it
    /// dated meanwhile is moved onto that reading, as if it had begun then, rather than walked for years (see the
    /// definition for the rule). Before `catchUp`, and before anything is dated by `call.now`.
    void anchor(Call& call) const;

    void command(const std::string& name, Handler handler, Access access = Access::Player);
    /// Runs before every command, and may refuse it. What it writes is the world's upkeep, the same whichever command
    /// comes, and is not taken for the command's own doing.
    void guard(Handler handler) { guards_.push_back(std::move(handler)); }
    /// Something that falls due by the clock alone, whoever's command comes (see `Due`). At one moment, what is
    /// added earlier goes first within its order.
    void due(Due due) { dues_.push_back(std::move(due)); }
    /// Walks the world from where it was last walked to `call.now`, which `worldNow` gave and which is never before
    /// it: what fell due in between happens in the order of its moments, each as of its own moment. Before every
    /// guard, and before a set-up.
    void catchUp(Call& call) const;
    /// Adds to the reply of another module's command, once that has succeeded.
    void extend(const std::string& name, Handler handler) { extensions_.emplace(name, std::move(handler)); }
    /// Adds to every reply, refusals included, last of all. `call.user` may be 0.
    void extendAll(Handler handler) { finishers_.push_back(std::move(handler)); }
    /// Adds to the "farm" block wherever one is sent.
    void extendFarm(FarmExtension extension) { farmExtensions_.push_back(std::move(extension)); }
    /// Answers the GETs below `prefix` ("/vexo/image/"). The longest matching prefix wins. A picture painted once
    /// the world is let go (`Resource::later`) is painted by workers of its own, so that however many are asked
    /// for, no command waits for a painter.
    void route(const std::string& prefix, Route route) { routes_[prefix] = {std::move(route), {}}; }
    /// Answers the GETs below `prefix` with files that need nothing of the world, so that a download never waits
    /// for a command nor a command for it. The longest matching prefix of either kind wins.
    void files(const std::string& prefix, FileRoute route) { routes_[prefix] = {{}, std::move(route)}; }
    /// Writes the page "/vexo/?api=<name>" for a player, in place of a file.
    void page(const std::string& name, Page page) { pages_[name] = std::move(page); }
    void listen(Listener listener) { listeners_.push_back(std::move(listener)); }

    /// Adds this module's share to the prepared player `call.user`, who has just registered.
    void prepare(Preparer preparer) { preparers_.push_back(std::move(preparer)); }
    /// A test set-up. Its arguments become fields of the form, named by `usage`: "kind amount [id]".
    /// A last name that ends in "..." takes all the remaining words.
    void setUp(const std::string& key, std::string usage, Handler handler);

    void announce(Call& call, const Deed& deed) const;
    /// Null when no module writes it.
    const Page* findPage(const std::string& name) const;
    /// Every command's name, in order.
    std::vector<std::string> commandNames() const;
    void completeFarmBlock(Call& call, const Farm& farm, Json& block) const;

private:
    /// The anchoring's move back, onto a clock set right after it overshot (see the definition).
    void moveBack(Call& call, Time walked, Time own) const;

    friend class Dispatcher;

    struct Command {
        Handler handler;
        Access access;
    };
    struct SetUp {
        Handler handler;
        std::string usage;
    };

    struct Column {
        const char* table;
        const char* name;
        const char* definition;
    };

    struct DatedColumn {
        const char* table;
        const char* column;
        Dated how;
        const char* where;
        int every;
    };

    struct CountedOn {
        const char* table;
        const char* day;
        const char* at;
    };

    struct Index {
        const char* table;
        const char* columns;
        const char* where;
    };

    struct Seed {
        std::string name;
        Handler handler;
        std::string unless;
        bool again = false;
    };

    /// One of the two is set.
    struct Routing {
        Route world;
        FileRoute files;
    };

    std::vector<const char*> schema_;
    std::vector<Column> columns_;
    std::vector<Index> indexes_;
    std::vector<Seed> seeds_;
    std::vector<Handler> starters_;
    std::vector<MidnightReader> midnightReaders_;
    std::vector<MomentReader> momentReaders_;
    std::vector<DatedColumn> dated_;
    std::vector<CountedOn> countedOn_;
    std::vector<Redater> redaters_;
    std::map<std::string, Command> commands_;
    std::vector<Due> dues_;
    std::vector<Handler> guards_;
    std::multimap<std::string, Handler> extensions_;
    std::vector<Handler> finishers_;
    std::vector<FarmExtension> farmExtensions_;
    std::map<std::string, Routing, std::greater<>> routes_;
    std::map<std::string, Page> pages_;
    std::vector<Listener> listeners_;
    std::vector<Preparer> preparers_;
    std::map<std::string, SetUp> setUps_;
};

/// Runs `work` on its own inside the call's transaction: should it fail on what the world holds (a refusal, such as a
/// row naming a user who is gone, a value that cannot be read, a constraint that a row breaks), what it wrote is
/// undone, the failure is logged under `what`, and false comes back. For the steps of a start, which must not stop on
/// one row that a world got wrong; missing content and a disk that refuses to write still go up.
bool runApart(Call& call, const std::string& what, const std::function<void()>& work);

/// Tells the listeners what the caller has done.
inline void announce(Call& call, Deed::Kind kind, int count = 1, int subject = 0) {
    call.registry.announce(call, {kind, call.user, count, subject});
}

} // namespace grelo::server
