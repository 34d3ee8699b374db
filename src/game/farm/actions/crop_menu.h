#pragma once

#include <string>

namespace grelo {

/// A crop's explanation is built once when the crop is tapped and again for each batch panel; each has its own texts.
enum class CropExplainForm { Tap, Batch };

/// The time until a crop is ripe, in days and hours or in hours and minutes. It is never negative.
std::string timeLeftText(int seconds, CropExplainForm form = CropExplainForm::Batch);

} // namespace grelo
