#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/math.h"

namespace litehtml {
class context;
class document;
} // namespace litehtml

namespace grelo::platform {

class Canvas;
class HtmlHost;
class PageFetcher;

/// A parsed and laid-out HTML document. One CSS pixel is one unit; points count from the page's top left.
class HtmlPage {
public:
    static constexpr float bodyMargin = 18;

    /// `address` is what relative references resolve against; it may be empty. Throws for a page that cannot be shown.
    HtmlPage(std::string html, std::string address, PageFetcher& fetcher);
    ~HtmlPage();

    /// Uses the pictures and style sheets that the fetcher has received by now.
    void takeArrivals();
    /// Lays the page out for a view, unless it already is, and returns its height.
    float layOut(Vec2 viewSize);
    void draw(Canvas& canvas, float scroll);

    /// The target of the link at a point, as the page wrote it.
    std::optional<std::string> linkAt(Vec2 point);
    /// The http or https address that a reference on this page means.
    std::optional<std::string> resolve(const std::string& reference) const;
    /// Where the element of that id or anchor name begins.
    std::optional<float> offsetOf(const std::string& name) const;
    std::string plainText() const;

private:
    void parse();

    std::string html_;
    std::unique_ptr<HtmlHost> host_;
    std::unique_ptr<litehtml::context> context_;
    std::shared_ptr<litehtml::document> document_;
    std::optional<Vec2> laidOutFor_;
};

} // namespace grelo::platform
