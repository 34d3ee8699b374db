#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/web/html_page.h"
#include "platform/web/page_fetcher.h"

namespace grelo::platform {

/// A page through its loading: a notice while it is on its way, then the page or a notice that it failed.
class WebPage {
public:
    WebPage(std::string address, std::string session);
    explicit WebPage(const std::string& html);

    /// Takes in what has arrived, and says whether the page changed.
    bool poll();
    bool loading() const { return fetcher_.busy(); }

    HtmlPage& html() const { return *html_; }
    const std::string& session() const { return fetcher_.session(); }

private:
    void show(const std::string& html, const std::string& address);
    void orNotice(const std::function<void()>& parse);
    void fail(const std::string& reason);

    PageFetcher fetcher_;
    /// Empty once the page itself has arrived.
    std::string awaited_;
    std::unique_ptr<HtmlPage> html_;
};

} // namespace grelo::platform
