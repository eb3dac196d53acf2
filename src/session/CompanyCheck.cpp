#include "session/CompanyCheck.h"

#include "db/Field.h"
#include "db/Query.h"
#include "formats/NumberTexts.h"

#include <QLocale>
#include <cmath>

namespace r13::session {

namespace {

bool isWhole(double codigo)
{
    return std::isfinite(codigo) && std::trunc(codigo) == codigo;
}

QString codeText(double codigo)
{
    return QLocale::c().toString(codigo, 'f', 0);
}

} // namespace

void checkCompany(db::Connection &connection, double codigo)
{
    if (!isWhole(codigo))
        throw CompanyRefused(
            QStringLiteral("O código de empresa %1 não é válido: use o código inteiro de uma "
                           "empresa cadastrada.")
                .arg(QLocale::c().toString(codigo, 'g', 17).replace(QLatin1Char('.'), QLatin1Char(','))));
    db::Query query(connection, {QStringLiteral("SELECT E.RAZAO_SOCIAL,"),
                                 QStringLiteral("       KEPLO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) PERMITIDA"),
                                 QStringLiteral("  FROM KEPLO_FIS.EMPRESA E"),
                                 QStringLiteral(" WHERE E.CODIGO_EMPRESA = :empresa")});
    query.bindDouble(QStringLiteral("empresa"), codigo);
    query.open();
    if (query.isEmpty())
        throw CompanyRefused(
            QStringLiteral("A empresa %1 não existe no banco de dados.").arg(codeText(codigo)));
    if (query.fieldByName(QStringLiteral("PERMITIDA")).asDouble() != 1)
        throw CompanyRefused(
            QStringLiteral("O usuário não tem acesso à empresa %1 (%2).")
                .arg(codeText(codigo), query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString()));
}

void checkCurrentCompany(db::Connection &connection)
{
    double codigo = 0;
    {
        db::Query query(connection, {QStringLiteral("SELECT KEPLO.PKG_KEPLO.GET_EMPRESA EMPRESA FROM DUAL")});
        query.open();
        const db::Field &company = query.fieldByName(QStringLiteral("EMPRESA"));
        if (company.isNull())
            return;
        codigo = company.asDouble();
    }
    if (codigo != 0)
        checkCompany(connection, codigo);
}

std::optional<double> companyFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // A point is not the library's decimal separator: "7.5" is no number, as the suite reads it.
    bool ok = false;
    const double value = formats::parseDecimal(text, &ok);
    if (!ok || !isWhole(value)) {
        // Shortened: the text comes from outside and may be of any length.
        const QString shown =
            text.trimmed().length() > 40 ? text.trimmed().left(40) + QStringLiteral("...") : text.trimmed();
        throw CompanyRefused(QStringLiteral("DEFAULT COMPANY do texto de conexão não é um código de empresa: "
                                            "\"%1\". Informe o código inteiro da empresa.")
                                 .arg(shown));
    }
    return value;
}

} // namespace r13::session
