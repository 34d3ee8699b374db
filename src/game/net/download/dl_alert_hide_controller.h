#pragma once

namespace grelo {

class Fields;

/// The reasons for not warning the player of a large download: each makes one expected.
struct DLAlertHideElement {
    static constexpr const char* xmlName = "DLAlertHideElement";

    bool beginer = false;
    bool takeOver = false;
    bool reDownloadImage = false;

    void describe(Fields& f);
};

/// Keeps those flags from run to run. Call `save` after changing one.
class DLAlertHideController {
public:
    /// Reads the file, or writes it if it does not read.
    DLAlertHideController();

    bool save() const;
    /// Whether a download of so many packages deserves the warning.
    bool shouldWarn(int packages) const;

    DLAlertHideElement hideElement;
    /// Lowers the threshold, to try the warning out. It is not stored.
    bool debug = false;
};

DLAlertHideController& dlAlertHideCtrl();

} // namespace grelo
