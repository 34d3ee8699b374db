/*
 * Turns a page's HTML into a litehtml document and serves its layout, drawing, links, anchors and
 * plain text. The constructor refuses oversized pages before litehtml sees them, then loads the
 * default style and parses. Drawing, link lookup and anchor offsets read the positions of the last
 * render, so layOut() has to come before them, and again after takeArrivals(), which may replace
 * the document.
 */
#include "platform/web/html_page.h"

#include <fmt/format.h>
#include <gumbo.h>

#include "engine/base/fault.h"
#include "engine/io/strings.h"
#include "platform/web/html_host.h"

namespace grelo::platform {
namespace {

constexpr std::size_t maxPageBytes = 512 << 10;
// Counts each '<', so an element with a closing tag uses two: about 10,000 such elements fit.
constexpr std::ptrdiff_t maxTags = 20'000;
constexpr int maxNesting = 100;
constexpr unsigned maxSpan = 100;

/// The look of a page that brings no style of its own.
constexpr const char* defaultStyle = R"css(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, hr, pre, blockquote, center, address, form, figure,
figcaption, header, footer, main, nav, section, article, aside { display: block; }
head, title, meta, link, base, style, script, template, iframe, object, input, select, textarea { display: none; }
html { width: 100%; height: 100%; position: relative; color: #6B4423; }
p, ul, ol, dl, pre, blockquote, figure { margin: 0.6em 0; }
h1, h2, h3, h4, h5, h6 { font-weight: bold; margin: 0.6em 0 0.25em 0; }
h1 { font-size: 1.5em; margin-top: 0; }
h2 { font-size: 1.25em; }
h3 { font-size: 1.1em; }
b, strong, th, dt { font-weight: bold; }
i, em, cite { font-style: italic; }
u, ins { text-decoration: underline; }
s, del, strike { text-decoration: line-through; }
small { font-size: 0.85em; }
big { font-size: 1.2em; }
sub { vertical-align: sub; font-size: 0.75em; }
sup { vertical-align: super; font-size: 0.75em; }
pre { white-space: pre-wrap; }
center, caption, th { text-align: center; }
a[href] { color: #2F8FC4; text-decoration: underline; }
br { display: inline-block; }
br[clear="all"] { clear: both; }
img { display: inline-block; max-width: 100%; }
img[align="left"] { float: left; }
img[align="right"] { float: right; }
hr { margin: 0.7em 0; border-top: 2px solid #E8D3A8; }
ul, ol { padding-left: 1.6em; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
dd, blockquote { margin-left: 1.6em; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; vertical-align: middle; padding: 2px 8px; }
table[border] td, table[border] th { border: 1px solid #B9824A; }
table[border="0"] td, table[border="0"] th { border-width: 0; }
)css";

/// litehtml makes a cell for each row and column that is spanned.
bool spansTooFar(const GumboElement& element, const char* attributeName) {
    const GumboAttribute* span = gumbo_get_attribute(&element.attributes, attributeName);
    // A value that is not a number reads as 0 and passes. A negative one wraps to a huge unsigned
    // number and is refused, as is 101.
    return span && std::strtoul(span->value, nullptr, 10) > maxSpan;
}

// The root starts with 100 levels and each child gets one fewer, so 100 nested elements pass and
// the next one inside fails. Stopping at 0 also bounds this recursion itself.
bool isManageable(const GumboNode& node, int levelsLeft) {
    // Text and comments have no children to check. A template keeps its content in the same
    // `element` member, so it is walked like any element.
    if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_TEMPLATE) return true;
    const GumboElement& element = node.v.element;
    if (levelsLeft == 0 || spansTooFar(element, "colspan") || spansTooFar(element, "rowspan")) return false;
    return std::ranges::all_of(std::span(element.children.data, element.children.length), [=](const void* child) {
        return isManageable(*static_cast<const GumboNode*>(child), levelsLeft - 1);
    });
}

/// Layout is recursive and unbounded, so a page must pass this first.
bool isWithinLimits(const std::string& html) {
    // These cheap checks run first, so that gumbo never has to build a tree for a huge text.
    if (html.size() > maxPageBytes || std::ranges::count(html, '<') > maxTags) return false;
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    // The verdict is taken while the tree still exists; the output is freed right after.
    const bool manageable = isManageable(*output->root, maxNesting);
    gumbo_destroy_output(&options, output);
    return manageable;
}

// Hidden elements are skipped with all they contain. Inline elements run together, while any other
// display ends its text with a line break: two paragraphs "a" and "b" give "a", "b" on separate
// lines.
void collectText(const litehtml::element::ptr& element, std::string& text) {
    const litehtml::style_display display = element->get_display();
    if (display == litehtml::display_none) return;
    if (display == litehtml::display_inline_text) return element->get_text(text);
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        collectText(element->get_child(static_cast<int>(i)), text);
    }
    if (display != litehtml::display_inline) text += '\n';
}

// Searches depth first, so the first match in document order wins, even if it matches by name and
// a later element by id.
litehtml::element::ptr findNamed(const litehtml::element::ptr& element, const std::string& name) {
    for (const char* attribute : {"id", "name"}) {
        if (const char* value = element->get_attr(attribute); value && value == name) return element;
    }
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        if (auto found = findNamed(element->get_child(static_cast<int>(i)), name)) return found;
    }
    return nullptr;
}

} // namespace

HtmlPage::HtmlPage(std::string html, std::string address, PageFetcher& fetcher)
    : html_(std::move(html)),
      host_(std::make_unique<HtmlHost>(std::move(address), fetcher)),
      context_(std::make_unique<litehtml::context>()) {
    // This has to precede parse(), because layout recurses as deep as the page nests.
    require(isWithinLimits(html_), "the page is too large or too deeply nested");
    // The default style goes in as an argument, so its braces are not read as format fields; only
    // the body rule needs doubled ones. The margin must stay bodyMargin, which
    // WebView::contentWidth() subtracts on both sides.
    context_->load_master_stylesheet(fmt::format("{} body {{ margin: {}px; }}", defaultStyle, bodyMargin).c_str());
    parse();
}

// Defined here because the header only declares the types behind the pointers. document_ is
// declared last of the litehtml members, so it goes before the host and context that it points to.
HtmlPage::~HtmlPage() = default;

// Runs again on the same html_ when a style sheet was missed, replacing the whole document.
void HtmlPage::parse() {
    host_->beginParse();
    document_ = litehtml::document::createFromUTF8(validUtf8(html_).c_str(), host_.get(), context_.get());
}

void HtmlPage::takeArrivals() {
    // Style sheets are only asked for while parsing.
    if (host_->missedStyleSheet()) parse();
    // Forces the next layOut() to render even at an unchanged size: a new document has no
    // positions yet, and new pictures can move what follows them.
    laidOutFor_.reset();
}

// Repeated calls at one size only return the height, so callers may ask on every scroll. A change
// in height alone also renders again.
float HtmlPage::layOut(Vec2 viewSize) {
    if (laidOutFor_ != viewSize) {
        laidOutFor_ = host_->viewSize = viewSize;
        document_->media_changed();
        document_->render(static_cast<int>(viewSize.x));
    }
    return static_cast<float>(document_->height());
}

void HtmlPage::draw(Canvas& canvas, float scroll) {
    const litehtml::position clip(0, 0, static_cast<int>(host_->viewSize.x), static_cast<int>(host_->viewSize.y));
    // Scroll is cut to whole pixels: at 120.7 the page is drawn 120 pixels higher.
    host_->drawOn(canvas, [&] { document_->draw(0, 0, -static_cast<int>(scroll), &clip); });
}

std::optional<std::string> HtmlPage::linkAt(Vec2 point) {
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    // The hit is often an element inside the link, such as bold text, so the search climbs through
    // the parents. An anchor without href is passed over.
    for (auto element = document_->root()->get_element_by_point(x, y, x, y); element; element = element->parent()) {
        const char* target = element->get_attr("href");
        if (target && std::string_view(element->get_tagName()) == "a") return target;
    }
    return std::nullopt;
}

std::optional<std::string> HtmlPage::resolve(const std::string& reference) const {
    return host_->resolve(reference.c_str(), nullptr);
}

std::optional<float> HtmlPage::offsetOf(const std::string& name) const {
    const litehtml::element::ptr element = findNamed(document_->root(), name);
    return element ? std::optional(static_cast<float>(element->get_placement().y)) : std::nullopt;
}

std::string HtmlPage::plainText() const {
    std::string text;
    collectText(document_->root(), text);
    return std::string(trim(text));
}

} // namespace grelo::platform
