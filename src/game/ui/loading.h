#pragma once

namespace grelo::CommonFunc {

/// Starts or stops the turning of the wait circle. It shows nothing by itself: `loadAndServerObjActive` does.
void loadScreenIndicator(bool isActive);
/// Hides the wait circle. A scene calls it once it is ready; the load mask stays up until `loadMaskActive(false)`.
void destroyLoadingView();

} // namespace grelo::CommonFunc
