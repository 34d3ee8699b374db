/*
 * Reads animation source files line by line into Animation records that carry their data and the
 * pictures they use. AnimationReader::read picks the handler by the first word of a line. An
 * animation line opens a record, and the material, part, clip and key lines after it add to the
 * latest one, so a part must come before the keys or children that name it and a clip before its
 * keys. readAnimations attempts each line separately under its place in the report, then tests
 * each finished record by encoding and decoding it.
 */
#include "bake/animation_source.h"

#include <span>

#include "bake/manifest.h"
#include "bake/source.h"

namespace grelo::bake {

namespace {

using anim::Channel;

// The position in kNames is cast to the enum, so the order of the names must match that of
// anim::Ease: smooth is the fourth name and becomes value 3.
anim::Ease easeNamed(std::string_view name) {
    constexpr std::string_view kNames[] = {"linear", "in", "out", "smooth", "back", "step"};
    const auto* found = std::ranges::find(kNames, name);
    if (found == std::end(kNames)) throw Error("unknown ease '{}'", name);
    return static_cast<anim::Ease>(found - kNames);
}

// The order of the channels in an entry is the order in which valuesOf gives its numbers, and the
// length is how many numbers a value must have. So pos takes two, X first, and color takes three.
const std::vector<Channel>& channelsNamed(std::string_view name) {
    static const std::map<std::string_view, std::vector<Channel>> channels = {
        {"x", {Channel::X}},
        {"y", {Channel::Y}},
        {"pos", {Channel::X, Channel::Y}},
        {"rotate", {Channel::Rotation}},
        {"scale", {Channel::ScaleX, Channel::ScaleY}},
        {"sx", {Channel::ScaleX}},
        {"sy", {Channel::ScaleY}},
        {"alpha", {Channel::Alpha}},
        {"color", {Channel::Red, Channel::Green, Channel::Blue}},
        {"picture", {Channel::Material}},
    };
    const auto found = channels.find(name);
    if (found == channels.end()) throw Error("unknown channel '{}'", name);
    return found->second;
}

/// The position of the element called `name`, or kNone.
int indexOf(const auto& list, std::string_view name) {
    const auto found = std::ranges::find_if(list, [&](const auto& element) { return element.name == name; });
    return found == list.end() ? anim::kNone : static_cast<int>(found - list.begin());
}

class AnimationReader {
public:
    AnimationReader(const fs::path& file, ArtFolder& art, const PictureFinder& findPicture)
        : file_(file), ownPictures_(file, art), findPicture_(findPicture) {}

    void read(const Line& line) {
        const std::string& command = line.command();
        if (command == "picture") {
            // The result is not used. The call is there to complain about a missing name before
            // the line is passed on.
            line.word(1, "the name");
            // The leading word is dropped so that the manifest gets the line in its own form, with
            // the place kept for messages.
            ownPictures_.read({line.place, {line.words.begin() + 1, line.words.end()}});
        } else if (command == "+") {
            ownPictures_.read(line);
        } else if (command == "animation") {
            begin(line);
        } else if (command == "material") {
            addMaterial(line.word(1, "the name"), line.word(2, "the picture"));
        } else if (command == "part") {
            addPart(line);
        } else if (command == "clip") {
            addClip(line);
        } else if (command == "key") {
            addCurves(line);
        } else {
            throw Error("unknown command '{}'", command);
        }
    }

    // In the order of the source. The last one is the one still being built.
    std::vector<Animation> animations;

private:
    // The reference is into the vector's last element, so it must not be kept across a further
    // animation line.
    anim::AnimationData& data() {
        if (animations.empty()) throw Error("an 'animation' line must come first");
        return animations.back().data;
    }

    void begin(const Line& line) {
        Animation animation;
        animation.target = Target::of(line.word(1, "the path"), line, file_, Options(line, 2, "tutorial package"));
        // The data is named after the last piece of the path: farm/cow gives cow.
        animation.data.name = fs::path(animation.target.path).filename().string();
        animations.push_back(std::move(animation));
    }

    // Adds a material to the latest animation and returns its position, which is what a picture
    // key stores as its value. Names must be unique within one animation.
    int addMaterial(const std::string& name, const std::string& pictureName) {
        if (indexOf(data().materials, name) != anim::kNone) throw Error("there is already a material '{}'", name);
        // The latest of that name, so that a loop or a macro can give each animation its own.
        const auto& own = ownPictures_.pictures;
        const auto latest =
            std::find_if(own.rbegin(), own.rend(), [&](auto& p) { return p.target.path == pictureName; });
        const bool isOwn = latest != own.rend();
        // Pictures declared in this source win over those that the finder knows.
        const Picture* picture = isOwn ? &*latest : findPicture_(pictureName);
        if (!picture) throw Error("unknown picture '{}'", pictureName);
        // A download must not depend on which pictures happen to have tutorial copies.
        const bool carried = isOwn || (picture->target.isDownload() && animations.back().target.isDownload());
        // A picture that travels with the animation gets an empty path here. Otherwise the
        // material names its built-in path.
        data().materials.push_back(
            {name, carried ? "" : picture->target.builtInPath(), "", static_cast<float>(picture->density)});
        // Added in step with the material, carried or not, so the same position in both lists
        // means the same picture.
        animations.back().pictures.push_back(*picture);
        return static_cast<int>(data().materials.size()) - 1;
    }

    int partNamed(const std::string& name) {
        const int index = indexOf(data().parts, name);
        if (index == anim::kNone) throw Error("unknown part '{}'", name);
        return index;
    }

    /// One number for each channel of `property`.
    std::vector<double> valuesOf(std::string_view property, const std::string& text) {
        // A picture value becomes the position of its material. A name that is not yet a material
        // is taken as a picture name and added under that name, so a key can use a picture without
        // a material line.
        if (property == "picture") {
            const int slot = indexOf(data().materials, text);
            return {static_cast<double>(slot == anim::kNone ? addMaterial(text, text) : slot)};
        }
        if (property != "color") return parseNumbers(text, channelsNamed(property).size());
        const Colour colour = Colour::parse(text);
        return {colour.r, colour.g, colour.b};
    }

    void addPart(const Line& line) {
        const Options options(line, 2, "parent picture at z scale rotate alpha color size pivot add hidden");
        anim::Part part;
        part.name = line.word(1, "the name");
        if (indexOf(data().parts, part.name) != anim::kNone) throw Error("there is already a part '{}'", part.name);
        // The part itself is not in the list yet, so a parent has to be declared earlier and has a
        // lower position than its children.
        if (options.has("parent")) part.parent = partNamed(options.text("parent"));
        // These options set the resting value of channels and go through valuesOf like keys do, so
        // they take the same forms. Only at has another name there, pos.
        for (std::string_view option : {"at", "scale", "rotate", "alpha", "color", "picture"}) {
            if (!options.has(option)) continue;
            const std::string_view property = option == "at" ? "pos" : option;
            const std::vector<double> values = valuesOf(property, options.text(option));
            for (std::size_t i = 0; i < values.size(); ++i)
                part.rest[channelsNamed(property)[i]] = static_cast<float>(values[i]);
        }
        // Width and height are separated by an x, so 32x48 gives 32 and 48. Without the option
        // both are 0.
        const auto size = options.numbers("size", {0, 0}, 'x');
        const auto pivot = options.numbers("pivot", {part.pivotX, part.pivotY});
        part.z = static_cast<float>(options.number("z", 0));
        part.width = static_cast<float>(size[0]);
        part.height = static_cast<float>(size[1]);
        part.pivotX = static_cast<float>(pivot[0]);
        part.pivotY = static_cast<float>(pivot[1]);
        part.additive = options.has("add");
        part.hidden = options.has("hidden");
        // Added last, so a line that fails above leaves no part behind.
        data().parts.push_back(std::move(part));
    }

    void addClip(const Line& line) {
        const double frames = parseNumber(line.word(2, "the length"));
        // Compared before the cast, which cuts off fractions: 0.5 is refused, while 12.9 becomes
        // 12 frames.
        if (frames < 1) throw Error("a clip needs at least one frame");
        data().clips.push_back({line.words[1].text, static_cast<int>(frames), {}});
    }

    // Turns one key line into one curve for each channel of its property. They share the part,
    // delay and every, and get their keys at the same frames.
    void addCurves(const Line& line) {
        if (data().clips.empty()) throw Error("a 'clip' line must come before its keys");
        const std::string& property = line.word(2, "the channel");
        Line settings;
        std::vector<std::string> keys;
        // After the part and the channel, a word with an equals sign is a setting and any other
        // word is a key, so the two may be mixed in any order.
        for (const Word& word : std::span(line.words).subspan(3)) {
            if (word.text.find('=') == std::string::npos) {
                keys.push_back(word.text);
            } else {
                settings.words.push_back(word);
            }
        }
        if (keys.empty()) throw Error("the keys are missing");
        const Options options(settings, 0, "ease every delay");
        std::vector<anim::Curve> curves;
        for (Channel channel : channelsNamed(property)) {
            curves.push_back({partNamed(line.words[1].text),
                              channel,
                              static_cast<float>(options.number("delay", 0)),
                              static_cast<float>(options.number("every", 0)),
                              {}});
        }
        for (const std::string& key : keys) addKey(curves, property, key, options.text("ease", "linear"));
        // The curves reach the clip only after all keys have been read, so a bad key leaves the
        // clip without a part of this line.
        std::ranges::move(curves, std::back_inserter(data().clips.back().curves));
    }

    // Reads one key and adds it to each curve. For example, 10:0.5~out is the value 0.5 at frame
    // 10 with the ease out. Without the ~ the key takes the ease of its line, which is linear
    // unless set.
    void addKey(std::vector<anim::Curve>& curves, std::string_view property, const std::string& key,
                std::string_view ease) {
        const std::vector<std::string> keyAndEase = split(key, '~');
        const std::vector<std::string> frameAndValue = split(keyAndEase[0], ':');
        if (frameAndValue.size() != 2) throw Error("'{}' should read frame:value", key);
        const auto frame = static_cast<float>(parseNumber(frameAndValue[0]));
        // The first curve can speak for the others because they all get the same frames. Two keys
        // on one frame are allowed, only a step back is refused.
        if (!curves[0].keys.empty() && frame < curves[0].keys.back().frame) throw Error("'{}' is out of order", key);
        const std::vector<double> values = valuesOf(property, frameAndValue[1]);
        for (std::size_t i = 0; i < curves.size(); ++i) {
            curves[i].keys.push_back({frame, static_cast<float>(values[i]),
                                      easeNamed(keyAndEase.size() > 1 ? std::string_view(keyAndEase[1]) : ease)});
        }
    }

    fs::path file_;
    Manifest ownPictures_;
    // Held by reference, so the finder must outlive the reader.
    const PictureFinder& findPicture_;
};

} // namespace

// A tutorial copy lies in a subfolder of the target's built-in path, under the animation's own
// name. Any other animation uses the target's path as it is.
std::string Animation::builtInPath() const {
    if (!target.tutorialCopy) return target.builtInPath();
    // The avatar loader looks for its tutorial copies in a folder of another name than the farm's.
    const char* folder = target.loosePath().starts_with("AVATAR/") ? "/TembalAnimation/" : "/PrefabAnimation/";
    return target.builtInPath() + folder + data.name;
}

std::vector<Animation> readAnimations(const fs::path& file, ArtFolder& art, const PictureFinder& findPicture,
                                      Report& report) {
    AnimationReader reader(file, art, findPicture);
    for (const Line& line : readSource(file, report)) report.attempt(line.place, [&] { reader.read(line); });
    for (Animation& animation : reader.animations) {
        // An animation without clips gets a single frame in which its parts keep their resting
        // values.
        if (animation.data.clips.empty()) animation.data.clips.push_back({"still", 1, {}});
        report.attempt(animation.target.place, [&] {
            // Decoding applies the limits of the format, so values that could not be read back are
            // reported here, at the place of the animation, and not when the result is used.
            if (!anim::decode(anim::encode(animation.data))) throw Error("a number or the nesting is out of range");
        });
    }
    return std::move(reader.animations);
}

} // namespace grelo::bake
