/*
 * Cuts the parts that a picture needs out of an SVG file and draws them with librsvg. ArtFolder
 * parses a file into a Document on first use and keeps it; the Document copies elements, and what
 * they refer to, into a Drawing, which is plain text with a view and no longer needs the Document.
 * recolour() edits that text, so it has to come before draw() and fingerprint(). draw() builds a
 * new SVG document round the text.
 */
#include "bake/drawing.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "bake/line.h"
#include "bake/report.h"

namespace grelo::bake {

namespace {

using Svg = std::unique_ptr<RsvgHandle, decltype(&g_object_unref)>;

std::string markup(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

std::string childMarkup(pugi::xml_node node) {
    std::string all;
    for (pugi::xml_node child : node) all += markup(child);
    return all;
}

/// The attributes that children inherit, ready to stand in a start tag.
std::string inheritedAttributes(pugi::xml_node node) {
    // These name or place one element, and would be wrong on a group wrapped round a copy.
    static const std::set<std::string_view> own = {"id",      "x",     "y",           "width",   "height",
                                                   "viewBox", "xmlns", "xmlns:xlink", "display", "preserveAspectRatio"};
    std::string all;
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (!own.contains(attribute.name())) all += fmt::format(" {}=\"{}\"", attribute.name(), attribute.value());
    }
    return all;
}

Box viewOf(pugi::xml_node node) {
    Box view{0, 0, node.attribute("width").as_double(), node.attribute("height").as_double()};
    // A viewBox wins over width and height, and commas count as blanks: "0,0,40,20" reads as 0 0
    // 40 20.
    if (std::string numbers = node.attribute("viewBox").value(); !numbers.empty()) {
        std::ranges::replace(numbers, ',', ' ');
        std::istringstream(numbers) >> view.x >> view.y >> view.w >> view.h;
    }
    return view;
}

bool isSymbol(pugi::xml_node node) {
    return std::string_view(node.name()) == "symbol";
}

/// The word after the '#' at `hash`: an id or the digits of a colour.
std::string_view nameAfter(std::string_view text, std::size_t hash) {
    // In "url(#a)" the '#' is at 4 and the ')' at 6, so the length is 6 - 4 - 1 = 1. With no
    // ending character the count is huge, and substr stops at the end of the text.
    return text.substr(hash + 1, text.find_first_of("\"');,} \n<", hash) - hash - 1);
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = g_ascii_tolower(c);
    return lower;
}

Svg load(const Drawing& drawing, Box view) {
    // Without an aspect ratio to preserve, the view fills the viewport in both directions. Keeping
    // the proportions is left to draw(), which fits the box first.
    const std::string text = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="{} {} {} {}" )"
        R"(preserveAspectRatio="none"{}>{}</svg>)",
        view.x, view.y, view.w, view.h, drawing.rootAttributes, drawing.body);
    g_autoptr(GError) error = nullptr;
    Svg svg(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error),
            g_object_unref);
    if (!svg) throw Error("{}", error->message);
    return svg;
}

void render(const Drawing& drawing, Box view, Canvas& canvas, Box box) {
    const Svg svg = load(drawing, view);
    const RsvgRectangle viewport{box.x, box.y, box.w, box.h};
    g_autoptr(GError) error = nullptr;
    cairo_save(canvas.begin().cairo());
    const bool drawn = rsvg_handle_render_document(svg.get(), canvas.cairo(), &viewport, &error);
    // Restored before the error is thrown, so that a failure leaves no extra saved state on the
    // canvas.
    cairo_restore(canvas.cairo());
    if (!drawn) throw Error("{}", error->message);
}

/// Found by drawing, roughly and then closely: librsvg's own measure is wrong for some transformed <use> elements.
Box inkOf(const Drawing& drawing) {
    constexpr int kProbeSide = 400;
    // The view is grown by its longer side to catch ink outside it: 100 by 100 becomes 300 by 300,
    // or 0.75 units to a probe pixel.
    Box area = drawing.view.inset(-std::max(drawing.view.w, drawing.view.h));
    // The first pass keeps a pixel of slack so that its coarse edges cut nothing off; the second
    // measures that smaller area tightly.
    for (double slack : {1.0, 0.0}) {
        Canvas probe(kProbeSide, kProbeSide);
        render(drawing, area, probe, {0, 0, kProbeSide, kProbeSide});
        const Box ink = probe.inkedPixels().inset(-slack);
        if (ink.shortSide() <= 0) throw Error("the element draws nothing");
        const Point pixel{area.w / kProbeSide, area.h / kProbeSide};
        area = {area.x + ink.x * pixel.x, area.y + ink.y * pixel.y, ink.w * pixel.x, ink.h * pixel.y};
    }
    return area;
}

} // namespace

class ArtFolder::Document {
public:
    explicit Document(const fs::path& file) : name_(file.string()) {
        const std::string text = readFile(file);
        if (const auto result = xml_.load_buffer(text.data(), text.size()); !result) {
            const auto line = 1 + std::ranges::count(text.substr(0, result.offset), '\n');
            throw Error("{}:{}: {}", name_, line, result.description());
        }
        if (viewOf(root()).shortSide() <= 0) throw Error("{} has no viewBox", name_);
        index(root());
    }

    pugi::xml_node root() const { return xml_.document_element(); }

    pugi::xml_node find(const std::string& id) const {
        const auto found = elements_.find(id);
        if (found == elements_.end()) throw Error("{} has no element '{}'", name_, id);
        return found->second;
    }

    /// The element inside copies of the groups that hold it.
    std::string inPlace(pugi::xml_node node) const {
        // A symbol draws nothing by itself, so its children go into a plain group.
        std::string text =
            isSymbol(node) ? fmt::format("<g{}>{}</g>", inheritedAttributes(node), childMarkup(node)) : markup(node);
        // Works from the inside out, so that the transforms and styles of the parents still apply.
        // The root is left out because complete() passes its attributes on separately.
        for (node = node.parent(); node && node != root(); node = node.parent()) {
            text = fmt::format("<g{}>{}</g>", inheritedAttributes(node), text);
        }
        return text;
    }

    /// `body` with the style sheets and everything that it refers to.
    Drawing complete(const std::string& body) const {
        std::string all = body + "<defs>" + styles_;
        std::set<std::string> added;
        // The scan runs over `all` while it grows, so references inside added elements are
        // followed too: a shape that uses #a, which itself uses #b, brings in both. `added` keeps
        // elements that refer to each other from being appended forever. A colour such as #fff is
        // looked up as well, and passed over unless an id has that name.
        for (std::size_t hash = all.find('#'); hash != std::string::npos; hash = all.find('#', hash + 1)) {
            const auto element = elements_.find(nameAfter(all, hash));
            if (element != elements_.end() && added.insert(element->first).second) all += markup(element->second);
        }
        return {inheritedAttributes(root()), all + "</defs>", viewOf(root())};
    }

private:
    void index(pugi::xml_node node) {
        // The first of several elements with one id wins. The stored nodes are handles into xml_,
        // valid while this Document lives.
        if (const pugi::xml_attribute id = node.attribute("id")) elements_.emplace(id.value(), node);
        // Kept whole, since a class name has no '#' that would lead complete() to its rule.
        if (std::string_view(node.name()) == "style") styles_ += markup(node);
        for (pugi::xml_node child : node) index(child);
    }

    std::string name_;
    pugi::xml_document xml_;
    std::map<std::string, pugi::xml_node, std::less<>> elements_;
    std::string styles_;
};

const ArtFolder::Document& ArtFolder::open(const std::string& file) {
    auto& document = documents_[file];
    // If the Document cannot be built, the entry stays null and the next call tries again.
    if (!document) document = std::make_shared<Document>(folder_ / file);
    return *document;
}

Drawing ArtFolder::whole(const std::string& file) {
    const pugi::xml_node root = open(file).root();
    return {inheritedAttributes(root), childMarkup(root), viewOf(root)};
}

Drawing ArtFolder::element(const std::string& file, const std::string& id) {
    Drawing drawing = layers(file, {id});
    const pugi::xml_node node = open(file).find(id);
    if (isSymbol(node) && viewOf(node).shortSide() > 0) {
        drawing.view = viewOf(node);
    } else {
        drawing.cropToInk = true;
    }
    return drawing;
}

Drawing ArtFolder::layers(const std::string& file, const std::vector<std::string>& ids) {
    const Document& document = open(file);
    std::string body;
    // The order of the ids is the order of painting: later ones cover earlier ones.
    for (const std::string& id : ids) body += document.inPlace(document.find(id));
    return document.complete(body);
}

void Drawing::recolour(std::string_view pairs) {
    std::map<std::string, std::string> replacements;
    for (const std::string& pair : split(pairs, ',')) {
        const std::vector<std::string> sides = split(pair, '>');
        if (sides.size() != 2 || !sides[0].starts_with('#')) throw Error("'{}' should read #from>to", pair);
        const Colour c = Colour::parse(sides[1]);
        // The new text holds no '#', so the scan below does not meet its own replacements, and
        // "#f00>#0f0,#0f0>#f00" swaps the two colours.
        replacements[lowerCase(sides[0].substr(1))] = fmt::format("rgba({},{},{},{})", std::lround(c.r * 255),
                                                                  std::lround(c.g * 255), std::lround(c.b * 255), c.a);
    }
    for (std::string* text : {&rootAttributes, &body}) {
        for (std::size_t hash = text->find('#'); hash != std::string::npos; hash = text->find('#', hash + 1)) {
            // Colours match by spelling, apart from case: #f00 does not find #ff0000.
            const auto found = replacements.find(lowerCase(nameAfter(*text, hash)));
            if (found != replacements.end()) text->replace(hash, found->first.size() + 1, found->second);
        }
    }
}

void Drawing::draw(Canvas& canvas, Box box, Fit fit) const {
    const Box shown = cropToInk ? inkOf(*this) : view;
    if (fit != Fit::Stretch) box = box.fitted(shown.w, shown.h, fit == Fit::Bottom);
    cairo_matrix_t matrix;
    cairo_get_matrix(canvas.cairo(), &matrix);
    if (matrix.xx > 0 && matrix.xy == 0) return render(*this, shown, canvas, box);

    // librsvg fails on translucent groups when it is mirrored or turned, so those are drawn upright first.
    const Box pixels{0, 0, std::ceil(box.w * canvas.density()), std::ceil(box.h * canvas.density())};
    // A spare pixel on each side leaves room for soft edges, and the target box grows by the same
    // margin, so the picture itself still lands on `box`. A box 10.3 wide at density 2 takes 21
    // pixels on a canvas of 23.
    const Box padded = pixels.moved(1, 1);
    Canvas upright(static_cast<int>(pixels.w) + 2, static_cast<int>(pixels.h) + 2);
    render(*this, shown, upright, padded);
    canvas.paint(upright, padded.inset(-1), box.inset(-1 / canvas.density()));
}

// Covers every field of the Drawing; a new one that affects the picture has to be added here.
std::string Drawing::fingerprint() const {
    return fmt::format("{} {} {} {} {} {} {}", hashOf(rootAttributes), hashOf(body), view.x, view.y, view.w, view.h,
                       cropToInk);
}

} // namespace grelo::bake
