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
    if (awaited_.empty()) {
        html_->takeArrivals();
    } else if (const HttpTransfer* page = fetcher_.request(std::exchange(awaited_, {})); page->succeeded()) {
        show(page->body(), page->url());
    } else {
        log::warn("cannot load a web page: {}", page->error());
        show(notice(texts::pageFailed), {});
    }
    return true;
}

void WebPage::show(const std::string& html, const std::string& address) {
    const bool safe = HtmlPage::isWithinLimits(html);
    if (!safe) log::warn("a web page is too large or too deeply nested");
    html_ = std::make_unique<HtmlPage>(safe ? html : notice(texts::pageFailed), address, fetcher_);
}

} // namespace grelo::platform
