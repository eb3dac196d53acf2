/*
 * Keeps the single current FormatSettings in a function-local static, created with the defaults on
 * first use.
 */
#include "formats/FormatSettings.h"

namespace r13::formats {

namespace {

FormatSettings &settings()
{
    static FormatSettings current;
    return current;
}

} // namespace

const FormatSettings &formatSettings()
{
    return settings();
}

void setFormatSettings(const FormatSettings &newSettings)
{
    // Assigns in place, so references already obtained from formatSettings() see the new values.
    settings() = newSettings;
}

} // namespace r13::formats
