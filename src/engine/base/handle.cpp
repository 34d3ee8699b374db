#include "engine/base/handle.h"

#include "engine/base/fault.h"

namespace grelo {

void throwEmptyHandle(std::source_location where) {
    // The function's name is the only thing that says which type of handle it was.
    throw Fault(std::string("empty handle in ") + where.function_name(), where);
}

} // namespace grelo
