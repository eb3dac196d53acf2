#include "report/request/FilterConversions.h"

#include "formats/NumberTexts.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace r13::report {

namespace {

bool toInt32(const QString &text, qint32 &value)
{
    bool ok = false;
    const qint64 number = formats::parseWhole(text, &ok);
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(number);
    return true;
}

} // namespace

qint32 orderNumberFromLine(const QString &line)
{
    qint32 value = 0;
    if (!toInt32(line, value))
        throw ConversionError(
            QStringLiteral(
                "A ordem de produção \"%1\" não é um número inteiro válido. Informe um número por linha.")
                .arg(line.trimmed()));
    return value;
}

double codeFromSearch(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw ConversionError(
            QStringLiteral("A pesquisa não devolveu nenhum código; o valor do campo foi mantido."));
    // The library's own separators: "1.234,5" reads as 1234.5, whatever the machine's locale.
    bool ok = false;
    const double value = formats::parseNumber(trimmed, &ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("O código \"%1\" devolvido pela pesquisa não é um número.").arg(trimmed));
    return value;
}

qint32 referenceFromText(const QString &text, double familia)
{
    qint32 value = 0;
    if (text.trimmed().isEmpty())
        throw ConversionError(
            QStringLiteral("A família %1 não tem a referência de rastreabilidade (tipo de quarto) "
                           "cadastrada; corrija o cadastro da família ou escolha outra.")
                .arg(QLocale::c().toString(familia, 'f', 0)));
    if (!toInt32(text, value))
        throw ConversionError(
            QStringLiteral("A referência de rastreabilidade \"%1\" da família %2 não é um número "
                           "inteiro.")
                .arg(text, QLocale::c().toString(familia, 'f', 0)));
    return value;
}

} // namespace r13::report
