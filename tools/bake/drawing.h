#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bake/canvas.h"
#include "bake/files.h"

namespace grelo::bake {

enum class Fit { Centre, Bottom, Stretch };

/// The part of an SVG file that one picture needs, and nothing else: so it changes only when that part does.
struct Drawing {
    std::string rootAttributes;
    std::string body;
    Box view;
    bool cropToInk = false;

    /// `pairs` reads "#from>to,#from>to".
    void recolour(std::string_view pairs);
    void draw(Canvas& canvas, Box box, Fit fit) const;
    std::string fingerprint() const;
};

/// The SVG files below assets/art, each parsed once.
class ArtFolder {
public:
    explicit ArtFolder(fs::path folder) : folder_(std::move(folder)) {}

    Drawing whole(const std::string& file);
    /// A symbol in its own view box, or any other element cropped to its ink.
    Drawing element(const std::string& file, const std::string& id);
    /// Elements where they stand on the file's canvas.
    Drawing layers(const std::string& file, const std::vector<std::string>& ids);

private:
    class Document;
    const Document& open(const std::string& file);

    fs::path folder_;
    std::map<std::string, std::shared_ptr<const Document>> documents_;
};

} // namespace grelo::bake
