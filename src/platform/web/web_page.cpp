/*
 * Keeps an HtmlPage in place through every stage of loading, so that html() has one to return: a
 * notice, then the page or a failure notice. While awaited_ holds an address, news from the
 * fetcher is about the page itself; once it is empty, news is about pictures and style sheets.
 */
#include "platform/web/web_page.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "platform/texts.h"

namespace grelo::platform {
namespace {

std::string notice(const char* text) {
    return fmt::format(R"(<p style="margin-top:5em;text-align:center;color:#B9824A">{}</p>)", text);
}

} // namespace

WebPage::WebPage(std::string address, std::string session)
    : fetcher_(std::move(session)), awaited_(std::move(address)) {
    fetcher_.request(awaited_);
    show(notice(texts::pageLoading), {});
}

WebPage::WebPage(const std::string& html) : fetcher_({}) {
    show(html, {});
}

bool WebPage::poll() {
    if (!fetcher_.poll()) return false;
    // The notice asks for nothing, so the first news means that the awaited page has finished and
    // request() returns it, not null.
    if (awaited_.empty()) {
        orNotice([this] { html_->takeArrivals(); });
    } else if (const HttpTransfer* page = fetcher_.request(std::exchange(awaited_, {})); page->succeeded()) {
        show(page->body(), page->url());
    } else {
        fail(page->error());
    }
    return true;
}

void WebPage::show(const std::string& html, const std::string& address) {
    orNotice([&] { html_ = std::make_unique<HtmlPage>(html, address, fetcher_); });
}

// A bad page is the server's mistake and no fault of the game.
void WebPage::orNotice(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const std::exception& error) {
        fail(error.what());
    }
}

void WebPage::fail(const std::string& reason) {
    log::warn("cannot show a web page: {}", reason);
    html_ = std::make_unique<HtmlPage>(notice(texts::pageFailed), "", fetcher_);
}

} // namespace grelo::platform
