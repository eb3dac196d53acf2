/*
 * Parses a picture once into at most three sections, then formats numbers with the section that
 * suits their sign or a zero result. splitSections cuts the picture and parseSection turns each
 * piece into literal text and digit counts. format() chooses a section and hands it to
 * formatSection with a magnitude that is not negative. There fixedDigits rounds first, and the
 * resulting digit strings are then trimmed, padded and grouped.
 */
#include "reporting/model/NumberFormat.h"

#include <QStringList>
#include <cmath>

namespace r13::reporting {

namespace {

// Splits on ';' outside quotes.
QStringList splitSections(const QString &picture)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            // The quotes stay in the piece because parseSection needs them to tell literal text
            // from placeholders.
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece is added even when empty, so "0;" gives two sections. An unclosed quote takes
    // in the rest of the picture.
    sections << current;
    return sections;
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

QString groupThousands(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const auto count = digits.size();
    for (qsizetype i = 0; i < count; ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. Testing i > 0 keeps 123 from starting with one.
        if (i > 0 && (count - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

} // namespace

NumberFormat::NumberFormat(const QString &picture)
{
    if (picture.isEmpty())
        return;
    const QStringList parts = splitSections(picture);
    // Anything after a third section is ignored.
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i)
        m_sections.push_back(parseSection(parts.at(i)));
}

// Reads one section from left to right as prefix, number and suffix. The first literal or quote
// after the number ends it for good, so in "0 kg." the final point belongs to the suffix " kg.".
// "#,0.00" gives grouping, one required integer digit and two required decimals.
NumberFormat::Section NumberFormat::parseSection(const QString &text)
{
    Section section;
    bool inNumber = false;
    bool afterNumber = false;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (inNumber || afterNumber ? section.suffix : section.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (inNumber) {
                inNumber = false;
                afterNumber = true;
            }
            continue;
        }
        if (isPlaceholder(c) && !afterNumber) {
            inNumber = true;
            if (c == QLatin1Char(',')) {
                // The comma only sets a flag; its place within the number has no effect.
                section.thousands = true;
            } else if (c == QLatin1Char('.')) {
                afterPoint = true;
            } else if (afterPoint) {
                section.hasDigits = true;
                ++section.maxDecimals;
                // The last '0' decides how many decimals are required: "0.0##" needs one, "0.0#0"
                // needs three.
                if (c == QLatin1Char('0'))
                    section.minDecimals = section.maxDecimals;
            } else {
                section.hasDigits = true;
                if (c == QLatin1Char('0'))
                    ++section.minIntegerDigits;
            }
            continue;
        }
        if (inNumber) {
            inNumber = false;
            afterNumber = true;
        }
        (afterNumber ? section.suffix : section.prefix) += c;
    }
    return section;
}

namespace {

// The digits of `magnitude` rounded to `decimals` places: integer part and decimal part.
void fixedDigits(double magnitude, int decimals, QString &integer, QString &fraction)
{
    const double scale = std::pow(10.0, decimals);
    // Exact in integers up to 2^53; beyond that the general conversion.
    if (magnitude * scale < 9.0e15) {
        // Rounding the scaled value once lets a carry reach the integer part: 9.996 at two
        // decimals becomes 1000, which splits into 10 and 00.
        const qint64 scaled = qint64(std::llround(magnitude * scale));
        const qint64 unit = qint64(std::llround(scale));
        integer = QString::number(scaled / unit);
        // The remainder has lost its leading zeros, so it is padded: 12.05 scales to 1205, and the
        // remainder 5 becomes "05".
        fraction = decimals > 0 ? QString::number(scaled % unit).rightJustified(decimals, QLatin1Char('0'))
                                : QString();
        return;
    }
    const QString fixed = QString::number(magnitude, 'f', decimals);
    const auto point = fixed.indexOf(QLatin1Char('.'));
    integer = point < 0 ? fixed : fixed.left(point);
    fraction = point < 0 ? QString() : fixed.mid(point + 1);
}

} // namespace

QString NumberFormat::formatSection(const Section &section, double magnitude)
{
    // A section of literal text alone prints that text without the number.
    if (!section.hasDigits)
        return section.prefix + section.suffix;
    QString integer;
    QString decimals;
    fixedDigits(magnitude, section.maxDecimals, integer, decimals);
    // Drops optional zeros only: 1.5 with "0.0##" is first "500", then "5".
    while (decimals.size() > section.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // Without a required integer digit, 0.5 under "#.00" prints as ",50".
    if (integer == QLatin1String("0") && section.minIntegerDigits == 0)
        integer.clear();
    // Padding comes before grouping so that added zeros are grouped too: 7 under "0,000" gives
    // "0.007".
    while (integer.size() < section.minIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    if (section.thousands)
        integer = groupThousands(integer);
    QString out = section.prefix + integer;
    if (!decimals.isEmpty())
        out += QLatin1Char(',') + decimals;
    return out + section.suffix;
}

QString NumberFormat::format(double value) const
{
    // NaN and infinity must leave here, since llround has no defined result for them.
    if (m_sections.empty() || !std::isfinite(value))
        return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    const Section &positive = m_sections.front();
    const int decimalsForSign =
        value < 0 && m_sections.size() > 1 ? m_sections[1].maxDecimals : positive.maxDecimals;
    // Tests for zero with the decimals of the section that would print the value, so -0.004 at two
    // decimals prints as zero with no minus sign.
    if (std::llround(std::fabs(value) * std::pow(10.0, decimalsForSign)) == 0 && std::fabs(value) < 1.0)
        return formatSection(m_sections.size() > 2 ? m_sections[2] : positive, 0.0);
    if (value > 0)
        return formatSection(positive, value);
    // This section supplies its own sign: "0.00;(0.00)" turns -5 into "(5,00)". An empty one, as
    // in "0;;-", is passed over and -5 prints as "-5".
    if (m_sections.size() > 1 && (m_sections[1].hasDigits || !m_sections[1].prefix.isEmpty()))
        return formatSection(m_sections[1], -value);
    return QLatin1Char('-') + formatSection(positive, -value);
}

} // namespace r13::reporting
