#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace r13::db {

// Type codes of the platform's variants, as the suite's routines receive them.
enum class VariantTag : quint16 {
    Empty = 0,
    Null = 1,
    Int16 = 2,
    Int32 = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    OleString = 8,
    Dispatch = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
    Unknown = 13,
    Int8 = 16,
    UInt8 = 17,
    UInt16 = 18,
    UInt32 = 19,
    Int64 = 20,
    UInt64 = 21,
    AnsiString = 256,
    UnicodeString = 258,
};

// What a tag stands for when it is stored or bound. Invalid covers every tag outside the
// routines' table: null, empty, Boolean, 64-bit integers, OLE strings and the rest.
enum class TagCategory { Number, Date, Text, Invalid };

TagCategory tagCategory(VariantTag tag);

// A value with its variant tag. The payload is held in the Qt type closest to the tag
// (int for the integers, double for Single/Double/Currency, QDateTime for Date, QString for
// both string kinds, qlonglong for the 64-bit ones).
class TaggedValue {
public:
    TaggedValue() = default; // the empty variant
    TaggedValue(VariantTag tag, QVariant payload) : m_tag(tag), m_payload(std::move(payload)) {}

    static TaggedValue null() { return {VariantTag::Null, {}}; }
    static TaggedValue int16(qint16 v) { return {VariantTag::Int16, int(v)}; }
    static TaggedValue int32(qint32 v) { return {VariantTag::Int32, int(v)}; }
    static TaggedValue single(float v) { return {VariantTag::Single, double(v)}; }
    static TaggedValue real(double v) { return {VariantTag::Double, v}; }
    static TaggedValue currency(double v); // kept to the currency's four decimals
    static TaggedValue date(const QDateTime &v) { return {VariantTag::Date, v}; }
    static TaggedValue uint8(quint8 v) { return {VariantTag::UInt8, int(v)}; }
    static TaggedValue ansiString(const QString &v) { return {VariantTag::AnsiString, v}; }
    static TaggedValue unicodeString(const QString &v) { return {VariantTag::UnicodeString, v}; }
    static TaggedValue boolean(bool v) { return {VariantTag::Boolean, v}; }
    static TaggedValue int64(qint64 v) { return {VariantTag::Int64, qlonglong(v)}; }
    static TaggedValue oleString(const QString &v) { return {VariantTag::OleString, v}; }

    VariantTag tag() const { return m_tag; }
    const QVariant &payload() const { return m_payload; }
    TagCategory category() const { return tagCategory(m_tag); }

private:
    VariantTag m_tag = VariantTag::Empty;
    QVariant m_payload;
};

} // namespace r13::db
