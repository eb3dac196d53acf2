#include "report/request/FilterCodes.h"

#include "report/layout/RelatorioParametros.h"
#include "session/DatabaseRoutines.h"

#include <QLocale>

namespace r13::report {

namespace {

std::optional<QString> description(const QString &table, const QString &keyColumn, double codigo)
{
    if (codigo == 0)
        return Todas;
    const db::TaggedValue found = session::BuscaValorCampo(table, QStringLiteral("DESCRICAO"), keyColumn,
                                                           QString(), db::TaggedValue::real(codigo));
    if (found.tag() == db::VariantTag::Null)
        return std::nullopt;
    return found.payload().toString();
}

} // namespace

std::optional<QString> familyLabel(double codigo)
{
    return description(QStringLiteral("KEPLO_PCP.FAMILIA"), QStringLiteral("CODIGO_FAMILIA"), codigo);
}

std::optional<QString> qualificationLabel(double codigo)
{
    return description(QStringLiteral("KEPLO_PEC.DESTINO_ABATE"), QStringLiteral("ID_DESTINO_ABATE"), codigo);
}

QString lineUnavailable(double id)
{
    return QStringLiteral("A linha de produção %1 não existe, não está ativa ou o usuário não tem acesso à "
                          "sua empresa.")
        .arg(QLocale::c().toString(id, 'f', 0));
}

} // namespace r13::report
