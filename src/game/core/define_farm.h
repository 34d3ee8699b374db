/*
 * Gathers compile-time numbers for laying out, zooming, layering and scrolling the farm, along
 * with a few crop and scarecrow values. The scroll tables come in pairs, one for X and one for Y,
 * with separate pairs for the own, couple and resort fields. Both tables of a pair have the same
 * length, so one index serves both.
 */
#pragma once

#include <array>

/// Fixed measures of the farm. Those that the server or the display mode sets are in tunables.h.
namespace grelo::AppDefine {

// A side of 3 makes a square of 9 cells.
inline constexpr int HOUSE_COLLIDER_XY = 3; ///< cells along each side of a house

inline constexpr float FARM_MY_WIDTH_RATIO = 0.05070994f;
inline constexpr float FARM_MY_X_OFFSET = -0.428f;
inline constexpr float FARM_MY_Y_OFFSET = 18.95f;
inline constexpr float FARM_COUPLE_Y_OFFSET = 18.96f;

inline constexpr float FARM_BG_SCALE_RATE = 4.4f;
inline constexpr float FARM_BG_TRANS_X_RATE = -0.16263f;
inline constexpr float FARM_BG_TRANS_Y_RATE = 0.0687f;
inline constexpr float FARM_BG_ASP_WIDTH = 440.0f;
inline constexpr float FARM_BG_ASP_HEIGHT = 247.0f;

// Lower than each of the zoom maxima below, so a range built from this and one of them is never
// empty.
inline constexpr float FARM_MY_ZOOM_MIN_MUL = 0.1915f;
inline constexpr float FARM_MY_ZOOM_MAX_MUL_18 = 1.0f;    ///< below field level 18
inline constexpr float FARM_MY_ZOOM_MAX_MUL_22 = 0.8f;    ///< from field level 18 on
inline constexpr float FARM_MY_ZOOM_MODE_MAX_MUL = 0.55f; ///< in the expansion display mode
inline constexpr float FARM_COUPLE_ZOOM_MODE_MAX_MUL = 0.46f;
inline constexpr float FARM_MY_ZOOM_SPD = 20.0f;

inline constexpr float FARM_DEPTH_BACK_LAND = 500.0f;
inline constexpr float FARM_DEPTH_BACK_SKY = 510.0f;
inline constexpr float FARM_DEPTH_WEATHER_EFFECT = 50.0f;
inline constexpr float FARM_DEPTH_BASE = 300.0f;
inline constexpr float FARM_DEPTH_COLLIDER = 100.0f;
inline constexpr float FARM_DEPTH_OBJECT_GRID = 10.0f;
inline constexpr float FARM_DEPTH_CURSOR = 20.0f;
inline constexpr float FARM_DEPTH_EFFECT = 40.0f;
inline constexpr float FARM_DEPTH_TROUT_GRID = 50.0f;
inline constexpr float FARM_DEPTH_TROUT_LEVEL = -10.0f;
// From here each step is a tenth of the one before, down to FARM_DEPTH_SIDE, so up to nine finer
// steps fit inside a coarser one. Floats near 300 lie about 0.00003 apart; an offset much finer
// than 0.0001 would be lost when added to a depth of that size.
inline constexpr float FARM_DEPTH = 0.1f;
inline constexpr float FARM_DEPTH_CROP = 0.01f;
inline constexpr float FARM_EFFECT_DEPTH = 0.001f;
inline constexpr float FARM_DEPTH_SIDE = 0.0001f;

inline constexpr float FARM_CROP_ICON_SCALE = 1.3f;
inline constexpr float FARM_CROP_ICON_TRANS_ANIME = -3.0f;
// The three values rise and end at 1, an order to keep when changing them.
inline constexpr float CROP_GROWTH_FIRST = 0.3f;
inline constexpr float CROP_GROWTH_SECOND = 0.6f;
inline constexpr float CROP_GROWTH_THIRD = 1.0f;
inline constexpr int FARM_ACT_OWN_MIN_AP = 1;
// The same number as TimeSpan::day, which is 24 * 60 * 60 = 86400.
inline constexpr int ITEM_FARM_SCARECROW_ADD_TIME = 86400;
inline constexpr int ITEM_FARM_SCARECROW_ICON_TIME = 86400;

/// The land levels at which the colour of the land-level mark changes.
inline constexpr std::array<int, 11> TROUT_COLOR_LEVEL = {1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// How far the background scrolls, by field level.
inline constexpr std::array<float, 30> OwnFieldScrollSizeXs = {
    0.3f, 0.3f,   0.4f,   0.4f, 0.5f,  0.6f, 0.6f,  0.7f, 0.7f,  0.8f, 0.8f,  0.8f, 0.9f,  0.9f, 1.0f,
    1.0f, 1.094f, 1.094f, 1.2f, 1.24f, 1.3f, 1.34f, 1.4f, 1.44f, 1.5f, 1.54f, 1.6f, 1.64f, 1.7f, 1.74f};
// Thirty entries, like the X table. A new level needs an entry in both, and an index from 30 on is
// out of bounds, which std::array's operator[] is not required to check.
inline constexpr std::array<float, 30> OwnFieldScrollSizeYs = {
    0.9f, 0.9f, 0.9f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// Longer than the own-field tables, with 34 entries, so an index valid here may be too large
// there. The values stay at 1 up to index 22 and settle at 1.26 from index 24.
inline constexpr std::array<float, 34> CoupleFieldScrollSizeXs = {
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.13f, 1.26f, 1.26f, 1.26f, 1.26f, 1.26f, 1.26f, 1.26f, 1.26f, 1.26f, 1.26f};
// Growth starts earlier than in X: 1.2 at index 18, then 1.4 from index 19.
inline constexpr std::array<float, 34> CoupleFieldScrollSizeYs = {
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
    1.0f, 1.2f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f};
// The first 16 entries equal those of OwnFieldScrollSizeXs; after that this table stays at 1 while
// the other goes on rising.
inline constexpr std::array<float, 18> ResortFieldScrollSizeXs = {0.3f, 0.3f, 0.4f, 0.4f, 0.5f, 0.6f, 0.6f, 0.7f, 0.7f,
                                                                  0.8f, 0.8f, 0.8f, 0.9f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr std::array<float, 18> ResortFieldScrollSizeYs = {0.9f, 0.9f, 0.9f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                                  1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

} // namespace grelo::AppDefine
