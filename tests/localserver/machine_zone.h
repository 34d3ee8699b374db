#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace grelo::server {

/// The machine's zone while it lives, as a server started meanwhile finds it.
class MachineZone {
public:
    explicit MachineZone(const std::string& zone) {
        if (const char* was = std::getenv("TZ")) previous_ = was;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    MachineZone(const MachineZone&) = delete;
    MachineZone& operator=(const MachineZone&) = delete;
    ~MachineZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

} // namespace grelo::server
