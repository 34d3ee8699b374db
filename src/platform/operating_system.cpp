/*
 * Joins the kernel's name and release from uname, or gives "Linux" if that fails.
 */
#include "platform/operating_system.h"

#include <sys/utsname.h>

namespace grelo::platform {

std::string operatingSystem() {
    utsname system{};
    return uname(&system) == 0 ? std::string(system.sysname) + " " + system.release : "Linux";
}

} // namespace grelo::platform
