#include "app/game.h"

#include <malloc.h>

#include <fmt/format.h>

#include <random>

#include "app/settings_file.h"
#include "engine/audio/audio.h"
#include "engine/base/fault.h"
#include "engine/gfx/picture_index.h"
#include "engine/gfx/pictures.h"
#include "engine/host/screen_fit.h"
#include "engine/input/touches.h"
#include "engine/io/catalogue.h"
#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "engine/net/http_client.h"
#include "engine/scene/random.h"
#include "engine/scene/worker.h"
#include "engine/text/fonts.h"
#include "game/core/app_settings.h"
#include "localserver/door/local_programs.h"
#include "localserver/local_server.h"
#include "platform/services.h"

namespace grelo {
namespace {

constexpr std::uint32_t repeatableSeed = 1;

} // namespace

Game::Game(GameOptions options)
    : options_(std::move(options)), home_(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path()) {
    // Pictures, pages and served packages pass through in blocks of megabytes. Left to itself, the allocator raises
    // its thresholds, and every thread then keeps the largest block it has freed. Mapping every picture apart would
    // cost a frame's worth of page faults while the farm loads, so only the largest are, and free tops are returned.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    // Each thread that allocates would otherwise get an arena of its own, which keeps what it freed: the worker, the
    // thread that sets aside pictures' room and the rasteriser's. Two arenas hold 3 MB less and wait no longer.
    mallopt(M_ARENA_MAX, 2);
    open();
}

Game::~Game() = default;

void Game::restart() {
    if (options_.headlessFrom) options_.headlessFrom = deviceClock().now();
    world_.reset();
    open();
}

void Game::setPaused(bool paused) {
    if (paused) touches().cancelAll();
    audio().setSuspended(paused);
    world_->setPaused(paused);
}

void Game::open() {
    world_ = std::make_unique<World>();
    measureScreen(screen(), options_.size);
    world_->provide<Folders>(options_.dataDir);
    world_->provide<Worker>();
    provideClockAndDice();
    provideContent();
    provideSettings();
    HttpClient& client = world_->provide<HttpClient>();
    // The server in this process knows the game's connections as its own at once, beside any flood of others'.
    if (localServer_) {
        client.watchSockets([clients = localServer_->ownClients()](int socket, bool open) {
            open ? clients->opened(socket) : clients->closed(socket);
        });
    }
    world_->provide<Touches>();
    if (options_.headlessFrom) {
        platform::provideRecordingServices(appSettings().server);
    } else {
        platform::provideDesktopServices(appSettings().server);
    }
    if (options_.start) options_.start();
}

void Game::provideClockAndDice() {
    if (options_.headlessFrom) {
        world_->provide<Clock, SteppedClock>(*options_.headlessFrom);
        world_->provide<Random>(repeatableSeed);
    } else {
        world_->provide<Clock, SystemClock>();
        world_->provide<Random>(std::random_device()());
    }
}

void Game::provideContent() {
    const Resources& content = world_->provide<Resources>(home_ / "content");
    if (!content.exists(PictureIndex::kFileName)) {
        throw Fault(fmt::format("The game's content is missing from {}; ./play builds it.", content.root().string()));
    }
    require(Fonts::installed().usable(), "The font Noto Sans CJK TC is missing; install the package fonts-noto-cjk.");
    world_->provide<Pictures>(content.root());
    world_->provide<Catalogue>().load(content, "zh-TW", "messages");
    world_->provide<Audio>(content, options_.headlessFrom ? Audio::Output::Silent : Audio::Output::Device);
}

void Game::provideSettings() {
    AppSettings& settings = world_->provide<AppSettings>();
    readSettingsFile(home_ / "settings.toml", settings);
    if (!options_.server.empty()) settings.server = options_.server;
    if (!options_.contentServer.empty()) settings.contentServer = options_.contentServer;
    if (settings.server.empty()) {
        if (!localServer_) startLocalServer();
        settings.server = localServer_->url();
    }
    resolveAddresses(settings);
}

void Game::startLocalServer() {
    server::ServerOptions options{.contentDir = home_ / "content", .timeZone = options_.timeZone};
    // One game's own server: a player may start afresh on a new device as often as they like, as the monkey does.
    options.registrationsPerAddress = 0;
    options.devicesPerAddress = 0;
    if (options_.keepServerData) options.dataDir = folders().data() / "server";
    if (options_.headlessFrom) {
        options.time = std::chrono::floor<std::chrono::seconds>(*options_.headlessFrom).time_since_epoch().count();
        // A run on a test's clock, which may stand at any date: the release is taken as made when the run begins.
        options.releasedOn = options.time;
        options.seed = repeatableSeed;
    }
    localServer_ = std::make_unique<server::LocalServer>(options);
}

} // namespace grelo
