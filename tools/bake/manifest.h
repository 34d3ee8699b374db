#pragma once

#include <vector>

#include "bake/picture.h"

namespace grelo::bake {

/// Turns the lines of one picture manifest into pictures.
class Manifest {
public:
    Manifest(fs::path file, ArtFolder& art) : file_(std::move(file)), art_(art) {}

    /// Takes a `dir` line, a picture line or a `+` line.
    void read(const Line& line);

    std::vector<Picture> pictures;

private:
    void addPictures(const Line& line);
    void addStates(const Picture& picture);
    void addDigits(const Picture& picture);
    void addLayer(const Line& line);
    Layer readLayer(const Line& line, std::size_t styleWord, Box whole, std::string_view moreOptions);
    std::optional<Drawing> readDrawing(const Layer& layer);

    fs::path file_;
    ArtFolder& art_;
    std::string folder_;
    /// Where the pictures of the last picture line begin.
    std::size_t lastLineStart_ = 0;
    /// That line's size, which its digits do not keep.
    double lineWidth_ = 0, lineHeight_ = 0;
    bool digitLine_ = false;
};

} // namespace grelo::bake
