#pragma once

#include <cstdint>
#include <string>

#include "engine/io/enum_names.h"
#include "game/data/kinds.h"

namespace grelo {

class Fields;

/// The body part that an item is; None for clothes and accessories.
enum class AvatarTypeEnum { None = -1, Face, Eye, Nose, Mouth, Hair };
GRELO_ENUM_NAMES(AvatarTypeEnum, None, Face, Eye, Nose, Mouth, Hair)

/// Selects the parts of the figure that an item is drawn on.
enum class AvatarLayerEnum {
    Face = 0,
    Eye = 1,
    Nose = 2,
    Mouse = 3,
    Hair = 4,
    Body = 5,
    Tops = 10,
    Bottoms = 15,
    Socks = 20,
    Shoes = 25,
    Hair_orn = 30,
    Neck_orn = 35,
    Hand_orn_R = 40,
    Hand_orn_L = 45,
    Face_orn = 50,
    Wing = 55,
    Hand_orn_L_B = 60,
    Dress = 100,
    ObjectBg = 120,
    ObjectFt = 120,
    Costume = 127,
};
GRELO_ENUM_NAMES(AvatarLayerEnum, Face, Eye, Nose, Mouse, Hair, Body, Tops, Bottoms, Socks, Shoes, Hair_orn, Neck_orn,
                 Hand_orn_R, Hand_orn_L, Face_orn, Wing, Hand_orn_L_B, Dress, ObjectBg, ObjectFt, Costume)

/// Who may wear an item.
enum class MarriedEnum { None, UnMarried, Married };
GRELO_ENUM_NAMES(MarriedEnum, None, UnMarried, Married)

/// An avatar item.
struct AppAvatar {
    static constexpr const char* xmlName = "AppAvatar";

    int id = 0;
    std::string name;
    Raritykind rarity = Raritykind::Normal;
    int value = 0;
    int unsalable = 0;
    int ungivable = 0;
    AvatarCategoryEnum category = AvatarCategoryEnum::Face;
    AvatarTypeEnum type = AvatarTypeEnum::Face;
    /// A bit for each region of the body. Two items that share one cannot be worn together.
    int occupy = 0;
    AvatarLayerEnum layer = AvatarLayerEnum::Face;
    /// How many pictures it has beyond its main one.
    int exLayer = 0;
    AvatarSexEnum sex = AvatarSexEnum::None;
    MarriedEnum isMarried = MarriedEnum::None;
    int apMax = 0;
    int str = 0;
    int inte = 0;
    int atr = 0;
    std::string explanation;
    /// The skin colour of a face. A negative one overrides the body's colour, or on hair shows the face's neck.
    int color = 0;
    /// The server sends none of these three; the cache file keeps them all the same.
    int buyPriceCharges = 0;
    int sense = 0;
    std::int64_t friendly = 0;
    bool presentFlag = false;
    /// How many patterns there are to choose from.
    int pattern = 1;
    std::string displayableDttm;

    void describe(Fields& f);
};

/// A set of items that earns `atr` points when worn together.
struct AppAvatarSeries {
    static constexpr const char* xmlName = "AppAvatarSeries";

    int id = 0;
    int atr = 0;
    std::string name;

    void describe(Fields& f);
};

/// The front and back items of one group play the same animation, so that they move together.
struct AvatarItemPlayGroup {
    static constexpr const char* xmlName = "AvatarItemPlayGroup";

    int avatar_item_id = 0;
    int group_id = 0;

    void describe(Fields& f);
};

} // namespace grelo
