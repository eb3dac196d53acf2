#include "db/TaggedValue.h"

#include <cmath>

namespace r13::db {

TagCategory tagCategory(VariantTag tag)
{
    switch (tag) {
    case VariantTag::Int16:
    case VariantTag::Int32:
    case VariantTag::Single:
    case VariantTag::Double:
    case VariantTag::Currency:
    case VariantTag::UInt8:
        return TagCategory::Number;
    case VariantTag::Date:
        return TagCategory::Date;
    case VariantTag::AnsiString:
    case VariantTag::UnicodeString:
        return TagCategory::Text;
    default:
        return TagCategory::Invalid;
    }
}

TaggedValue TaggedValue::currency(double v)
{
    return {VariantTag::Currency, std::round(v * 10000.0) / 10000.0};
}

} // namespace r13::db
