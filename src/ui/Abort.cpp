#include "ui/Abort.h"

namespace r13::ui {

const char *EAbort::what() const noexcept
{
    return "Operation aborted";
}

void Abort()
{
    throw EAbort();
}

} // namespace r13::ui
