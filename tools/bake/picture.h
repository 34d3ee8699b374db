#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "bake/bitmap.h"
#include "bake/files.h"
#include "bake/layer.h"
#include "engine/gfx/picture_index.h"

namespace grelo::bake {

/// Where a picture or an animation comes from and where it goes.
struct Target {
    static constexpr std::string_view kDownloadPrefix = "CACHE/";
    static constexpr std::string_view kServedPrefix = "SERVER/";

    std::string path;
    std::string place;
    /// The name of the source file.
    std::string source;
    std::string package;
    bool tutorialCopy = false;
    /// Built-in pictures that show together share pages; by default those of one source file do.
    std::string pageGroup;

    static Target of(std::string path, const Line& line, const fs::path& file, const Options& options);

    bool isDownload() const { return path.starts_with(kDownloadPrefix); }
    bool isServed() const { return path.starts_with(kServedPrefix); }
    /// The path below the download cache or the server's root.
    std::string loosePath() const { return path.substr(path.find('/') + 1); }
    /// The resource path of the copy inside the game; empty when there is none.
    std::string builtInPath() const;
};

/// One picture in one state.
struct Picture {
    Target target;
    double width = 0, height = 0;
    double density = kLoosePictureDensity;
    /// Left, bottom, right, top.
    std::vector<double> borders{0, 0, 0, 0};
    Look look = Look::Normal;
    std::vector<Layer> layers;
    /// How far the drawing moves left, in units: a digit's picture is narrowed to its ink.
    double shift = 0;

    int pixelWidth() const { return static_cast<int>(std::lround(width * density)); }
    int pixelHeight() const { return static_cast<int>(std::lround(height * density)); }
    /// Covers everything that decides the pixels.
    Hash hash() const;
    Bitmap draw() const;
};

} // namespace grelo::bake
