#pragma once

#include <map>
#include <vector>

#include "engine/gfx/picture.h"
#include "engine/scene/component.h"

namespace grelo {

class Fade;
class Sprite;

/// The full-screen pictures shown during long waits: the downloaded ones, or until there are any the built-in ones.
/// Its node starts hidden. The owner picks a picture, shows it with `fade`, and steps that fade.
class TransitionImage final : public Component {
public:
    TransitionImage();

    /// Looks for the pictures that are there now.
    void setIDList();
    /// Hides the node and puts a picture other than the last on it; a dark sheet when there is none. A downloaded
    /// picture is decoded off the frame: the sheet stands in until it arrives.
    void setImage();
    /// Frees the picture.
    void removeImage();
    void setLayer(int layer);

    bool isShown() const;
    int nowID() const { return nowID_; }

    Fade& fade;
    /// The pictures that can be shown.
    std::vector<int> idList;
    /// Keeps every picture once it is decoded, for owners that cycle through them.
    bool cacheFlg = false;

private:
    void setImageID();
    Task readPicture(int id);
    void show(Picture picture);

    Sprite& image_;
    std::map<int, Picture> cacheSprites_;
    int nowID_ = -1;
    bool isLoadApp_ = false;
    TaskHandle reading_;
};

} // namespace grelo
