/*
 * Numbers the display layers and gives each a one-bit mask, so that a set of layers is the bitwise
 * OR of their masks. main_camera.cpp builds the layer set of each camera this way, and a layer
 * left out of its plans would be drawn by none of them. A new layer therefore needs a number, a
 * mask and a place in a plan.
 */
#pragma once

#include <cstdint>

/// The display layers. A node's layer decides which camera draws it; main_camera.h gives their order.
namespace grelo::LayerName {

inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Interior = 8;
inline constexpr int GUI = 10;
inline constexpr int PopUp = 12;
inline constexpr int ShortMenu = 15;
inline constexpr int ListSelect = 17;
inline constexpr int BackCurtain = 19;
inline constexpr int LoadMask = 20;
inline constexpr int DLView = 22;
inline constexpr int Tips = 24;
inline constexpr int Fade = 26;
inline constexpr int Error = 28;
inline constexpr int Loading = 29;
inline constexpr int AspectCurtain = 31;

constexpr std::uint32_t maskOf(int layer) {
    // The layer must be from 0 to 31, since shifting a 32-bit value by 32 or more is undefined.
    // The unsigned operand lets layer 31 use the top bit: maskOf(31) is 0x80000000, and maskOf(5)
    // is 0x20.
    return std::uint32_t{1} << layer;
}

inline constexpr std::uint32_t DefaultMask = maskOf(Default);
inline constexpr std::uint32_t TransparentFXMask = maskOf(TransparentFX);
inline constexpr std::uint32_t IgnoreRaycastMask = maskOf(IgnoreRaycast);
inline constexpr std::uint32_t WaterMask = maskOf(Water);
inline constexpr std::uint32_t UIMask = maskOf(UI);
inline constexpr std::uint32_t InteriorMask = maskOf(Interior);
inline constexpr std::uint32_t GUIMask = maskOf(GUI);
inline constexpr std::uint32_t PopUpMask = maskOf(PopUp);
inline constexpr std::uint32_t ShortMenuMask = maskOf(ShortMenu);
inline constexpr std::uint32_t ListSelectMask = maskOf(ListSelect);
inline constexpr std::uint32_t BackCurtainMask = maskOf(BackCurtain);
inline constexpr std::uint32_t LoadMaskMask = maskOf(LoadMask);
inline constexpr std::uint32_t DLViewMask = maskOf(DLView);
inline constexpr std::uint32_t TipsMask = maskOf(Tips);
inline constexpr std::uint32_t FadeMask = maskOf(Fade);
inline constexpr std::uint32_t ErrorMask = maskOf(Error);
inline constexpr std::uint32_t LoadingMask = maskOf(Loading);
inline constexpr std::uint32_t AspectCurtainMask = maskOf(AspectCurtain);

} // namespace grelo::LayerName
