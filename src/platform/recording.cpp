/*
 * Replaces the platform's services with ones that write each request into the shared Recording,
 * where a test can read it. The replacements keep no state of their own and look up recording() on
 * each call. Clipboard, browser, notifications, analytics, gallery and cameras stop there, while
 * sharing and the store record first and then pass the call to their base class, so its behaviour
 * still follows.
 */
#include "platform/recording.h"

#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/desktop/clipboard_sharing.h"
#include "platform/desktop/sandbox_store.h"
#include "platform/gallery.h"
#include "platform/services.h"
#include "platform/web/page_fetcher.h"

namespace grelo::platform {
namespace {

class RecordingClipboard final : public Clipboard {
    void setText(const std::string& text) override { recording().clipboard = text; }
    std::string text() const override { return recording().clipboard; }
};

class RecordingBrowser final : public Browser {
    bool launch(const std::string& address) override {
        recording().openedAddresses.push_back(address);
        // Reports success for whatever address it gets, so the caller goes on as if a browser had
        // opened.
        return true;
    }
};

class RecordingSharing final : public ClipboardSharing {
    void post(const SharedPost& post) override {
        recording().posts.push_back(post);
        ClipboardSharing::post(post);
    }
};

class RecordingNotifications final : public Notifications {
    // Indexing by tag overwrites an earlier entry, which keeps the interface's promise to replace
    // a waiting notification.
    void add(const Notification& notification) override { recording().notifications[notification.tag] = notification; }
    // Erasing an unknown tag does nothing.
    void remove(int tag) override { recording().notifications.erase(tag); }
};

class RecordingAnalytics final : public Analytics {
    void track(const AnalyticsEvent& event) override { recording().events.push_back(event); }
    void trackWeb(const WebAnalyticsEvent& event) override { recording().webEvents.push_back(event); }
};

class RecordingGallery final : public Gallery {
    void announce(const std::filesystem::path& file) override { recording().announcedPictures.push_back(file); }
};

class WhiteFeed final : public CameraFeed {
    Picture picture() override { return Picture::white(); }
    float rotation() const override { return 0; }
};

class RecordingCameras final : public DeviceCameras {
    std::vector<CameraDevice> devices() const override { return recording().cameras; }
    // Device, size and the last argument are ignored: each call makes a new feed that the caller
    // owns.
    std::unique_ptr<CameraFeed> open(const CameraDevice&, Vec2, int) override { return std::make_unique<WhiteFeed>(); }
    void playShutterSound() override { ++recording().shutterSounds; }
};

class RecordingStore final : public SandboxStore {
    void connect() override {
        // Recorded before the base class runs, so the list keeps the order of the requests even if
        // the base class makes further ones.
        record("connect");
        SandboxStore::connect();
    }
    void disconnect() override {
        record("disconnect");
        SandboxStore::disconnect();
    }
    void getPurchaseItems(const std::string& productIds) override {
        record("getPurchaseItems " + productIds);
        SandboxStore::getPurchaseItems(productIds);
    }
    void getOrderHistory() override {
        record("getOrderHistory");
        SandboxStore::getOrderHistory();
    }
    void startBuy(const std::string& productId, const std::string& accountId) override {
        // Only the product is recorded, as in "startBuy gold_1"; the account goes to the base
        // class alone.
        record("startBuy " + productId);
        SandboxStore::startBuy(productId, accountId);
    }

    static void record(std::string call) { recording().storeCalls.push_back(std::move(call)); }
};

} // namespace

void provideRecordingServices(std::string gameServer) {
    world().provide<Recording>();
    world().provide<SessionScope>(std::move(gameServer));
    // Registered under the interface's type, since the game asks the world for the interface and
    // not for the recording class.
    world().provide<Clipboard, RecordingClipboard>();
    world().provide<Browser, RecordingBrowser>();
    world().provide<Sharing, RecordingSharing>();
    world().provide<Notifications, RecordingNotifications>();
    world().provide<Analytics, RecordingAnalytics>();
    world().provide<Gallery, RecordingGallery>();
    world().provide<DeviceCameras, RecordingCameras>();
    world().provide<Store, RecordingStore>();
}

} // namespace grelo::platform
