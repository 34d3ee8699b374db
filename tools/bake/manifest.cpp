/*
 * Reads a picture manifest line by line and appends the pictures that it describes. A picture line
 * yields one picture, one for each state, or one for each character of a digit set; a `+` line
 * then adds a layer to everything that the last picture line made. `lastLineStart_`, the line's
 * size and `digitLine_` carry that link from one call to the next, so the lines must come in the
 * order of the file. Both kinds of line go through `readLayer`, which checks the options and loads
 * the drawing.
 */
#include "bake/manifest.h"

#include <glib.h>

#include <span>

#include "bake/digit_spacing.h"
#include "bake/report.h"

namespace grelo::bake {

namespace {

constexpr std::string_view kLayerOptions = "color ink edge font icon box alpha rotate flip recolor";
// Allowed on a picture line only; a `+` line that uses one of these is refused unless its style
// takes the same name.
constexpr std::string_view kPictureOptions = "states look border density tutorial package page";
constexpr const char* kIconFile = "icons.svg";
constexpr double kMaxPixels = 8192;

/// In the order of `Look`, which is also that of the state suffixes 0 to 3.
constexpr std::string_view kLookNames[] = {"normal", "pressed", "disabled", "selected"};

Look lookNamed(std::string_view name) {
    const auto* found = std::ranges::find(kLookNames, name);
    if (found == std::end(kLookNames)) throw Error("unknown look '{}'", name);
    return static_cast<Look>(found - kLookNames);
}

Look usualLook(std::string_view suffix) {
    // The length is tested because a text such as `10` also sorts between `0` and `3`.
    const bool numbered = suffix.size() == 1 && suffix >= "0" && suffix <= "3";
    return numbered ? static_cast<Look>(suffix.front() - '0') : Look::Normal;
}

Box boxOf(const Options& options, std::string_view name, Box fallback) {
    // A single number stands for all four, so `box=10` is a box 10 by 10 at 10, 10.
    const auto n = options.numbers(name, {fallback.x, fallback.y, fallback.w, fallback.h});
    if (n[2] <= 0 || n[3] <= 0) throw Error("{}= is empty", name);
    return {n[0], n[1], n[2], n[3]};
}

std::string captionOf(const Line& line) {
    // The first word is the command and is skipped, so a quoted path is not taken for the caption.
    const auto word = std::ranges::find_if(line.words.begin() + 1, line.words.end(), &Word::quoted);
    std::string caption = word == line.words.end() ? "" : word->text;
    // A backslash and an `n` in the source become a real line break, at which the lettering
    // splits.
    for (std::size_t at = caption.find("\\n"); at != std::string::npos; at = caption.find("\\n")) {
        caption.replace(at, 2, "\n");
    }
    // `addDigits` steps through the caption with `g_utf8_next_char`, which relies on valid UTF-8.
    if (!g_utf8_validate(caption.c_str(), -1, nullptr)) throw Error("the caption is not UTF-8");
    return caption;
}

} // namespace

void Manifest::read(const Line& line) {
    if (line.command() == "dir") {
        folder_ = line.words.size() > 1 ? line.words[1].text : "";
        if (!folder_.empty() && !folder_.ends_with('/')) folder_ += '/';
        // A layer belongs to the picture right above it, never to one of another folder.
        lastLineStart_ = pictures.size();
    } else if (line.command() == "+") {
        addLayer(line);
    } else {
        // Set before the line is read: if it fails without adding a picture, a following `+` line
        // is refused and does not land on an older picture.
        lastLineStart_ = pictures.size();
        addPictures(line);
    }
}

void Manifest::addPictures(const Line& line) {
    // `120x40` is a width and a height, and `40` alone is a square.
    const auto size = parseNumbers(line.word(1, "the size"), 2, 'x');
    Picture picture;
    picture.width = size[0];
    picture.height = size[1];
    const Layer& layer = picture.layers.emplace_back(readLayer(line, 2, {0, 0, size[0], size[1]}, kPictureOptions));
    picture.target = Target::of(folder_ + line.command(), line, file_, layer.options);
    picture.density = layer.options.number("density", picture.density);
    picture.borders = layer.options.numbers("border", picture.borders);
    picture.look = lookNamed(layer.options.text("look", "normal"));
    lineWidth_ = size[0];
    lineHeight_ = size[1];
    digitLine_ = layer.style->name == "digits";
    for (double side : size) {
        // The limits hold for pixels: a side of 300 units at density 2 counts as 600.
        if (side * picture.density < 1 || side * picture.density > kMaxPixels) throw Error("the size is out of range");
    }
    if (digitLine_) {
        addDigits(picture);
    } else {
        addStates(picture);
    }
}

// Copies the picture once for each state. `states=0,1,off:disabled` gives the endings `_0`, `_1`
// and `_off` with the looks normal, pressed and disabled. The picture's own `look` survives only
// when the states are `none`.
void Manifest::addStates(const Picture& picture) {
    const Layer& layer = picture.layers.front();
    const std::string states = layer.options.text("states", layer.style->states);
    if (states == "none") return pictures.push_back(picture);
    for (const std::string& state : split(states, ',')) {
        const std::vector<std::string> suffixAndLook = split(state, ':');
        Picture variant = picture;
        variant.target.path += '_' + suffixAndLook[0];
        variant.look = suffixAndLook.size() > 1 ? lookNamed(suffixAndLook[1]) : usualLook(state);
        pictures.push_back(std::move(variant));
    }
}

// Makes a picture for each of the ten digits and then for each character of the caption, numbered
// on from 10. The number is filled up with zeros to `pad` places: with `pad=2` the endings run 00
// to 09, then 10.
void Manifest::addDigits(const Picture& picture) {
    const Layer& layer = picture.layers.front();
    const int padding = static_cast<int>(layer.options.number("pad", 1));
    const std::string characters = "0123456789" + layer.caption;
    int index = 0;
    for (const char* at = characters.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
        Picture digit = picture;
        digit.target.path += fmt::format("{:0{}}", index++, padding);
        digit.layers.front().caption.assign(at, g_utf8_next_char(at) - at);
        pictures.push_back(std::move(digit));
    }
    spaceDigits(std::span(pictures).subspan(lastLineStart_), lineWidth_);
}

void Manifest::addLayer(const Line& line) {
    if (lastLineStart_ == pictures.size()) throw Error("there is no picture above to add to");
    // The box defaults to the whole size given on the picture line, since the digits' own widths
    // may have changed by now.
    const Layer layer = readLayer(line, 1, {0, 0, lineWidth_, lineHeight_}, "");
    const std::span lastLine = std::span(pictures).subspan(lastLineStart_);
    for (Picture& picture : lastLine) picture.layers.push_back(layer);
    // The new layer belongs to the digits too, so they are spaced again, starting from the line's
    // width.
    if (digitLine_) spaceDigits(lastLine, lineWidth_);
}

Layer Manifest::readLayer(const Line& line, std::size_t styleWord, Box whole, std::string_view moreOptions) {
    Layer layer;
    layer.style = &Style::named(line.word(styleWord, "the style"));
    // The style's own options, the common ones and the caller's are joined into the one list of
    // names that `Options` checks against.
    layer.options =
        Options(line, styleWord + 1, fmt::format("{} {} {}", layer.style->options, kLayerOptions, moreOptions));
    layer.box = boxOf(layer.options, "box", whole);
    layer.caption = captionOf(line);
    layer.drawing = readDrawing(layer);
    if (layer.drawing && layer.options.has("recolor")) layer.drawing->recolour(layer.options.text("recolor"));
    return layer;
}

std::optional<Drawing> Manifest::readDrawing(const Layer& layer) {
    const Options& options = layer.options;
    if (layer.style->name != "svg") {
        // `@gear` is the element `gear` of the shared icon file, `a.svg` a whole file and
        // `a.svg#b` one element of it. Anything else, such as an emoji or no icon at all, gives no
        // drawing.
        const std::string icon = options.text("icon");
        if (icon.starts_with('@')) return art_.element(kIconFile, icon.substr(1));
        if (icon.ends_with(".svg")) return art_.whole(icon);
        if (icon.find(".svg#") == std::string::npos) return std::nullopt;
        return art_.element(icon.substr(0, icon.find('#')), icon.substr(icon.find('#') + 1));
    }
    if (!options.has("file")) throw Error("file= is missing");
    const std::string file = options.text("file");
    // `id` wins over `layer`, and without either the whole file is used.
    Drawing drawing = options.has("id")      ? art_.element(file, options.text("id"))
                      : options.has("layer") ? art_.layers(file, split(options.text("layer"), ','))
                                             : art_.whole(file);
    drawing.view = boxOf(options, "view", drawing.view);
    // A view given by hand is kept as it is and not cropped to the ink.
    drawing.cropToInk = drawing.cropToInk && !options.has("view");
    return drawing;
}

} // namespace grelo::bake
