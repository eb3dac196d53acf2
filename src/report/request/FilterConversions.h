#pragma once

#include <QString>
#include <stdexcept>

// Conversions of what a person typed or picked in the deboning map's window. Each failure is a
// ConversionError whose Portuguese message names the offending value.
namespace r13::report {

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A line of the production-order memo as a 32-bit whole number; surrounding blanks are ignored.
qint32 orderNumberFromLine(const QString &line);

// The code a search dialog returned (its first entry), read with the library's number format.
double codeFromSearch(const QString &text);

// A family's traceability reference as BuscaValorCampo gave it (text); `familia` is only named
// in the message when the family has none.
qint32 referenceFromText(const QString &text, double familia);

} // namespace r13::report
