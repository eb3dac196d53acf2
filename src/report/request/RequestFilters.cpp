#include "report/request/RequestFilters.h"

#include "report/request/FilterConversions.h"
#include "session/DatabaseRoutines.h"

namespace r13::report {

DeboningPeriodReversed::DeboningPeriodReversed() : std::runtime_error(message().toStdString()) {}

RelatorioParametros snapshotOf(const RequestFilters &f, const RequestFields &fields)
{
    RelatorioParametros p;
    p.idLinhaProducao = f.idLinhaProducao.value_or(0.0);
    p.referencia_rastreabilidade = fields.referencia_rastreabilidade;
    p.idDestinoAbate = f.idDestinoAbate;
    p.cbCamarasSequestro = f.cbCamarasSequestro;
    p.filtrarDataDesossa = f.filtrarDataDesossa;
    p.dataDesossaInicial = f.dataDesossaInicial;
    p.dataDesossaFinal = f.dataDesossaFinal;
    p.filtrarDataAbate = f.filtrarDataAbate;
    p.dataAbate = f.dataAbate;
    p.dataAbateFinal = f.dataAbateFinal;
    p.filtrarOP = fields.filtrarOP;
    p.ordensOP = fields.ordensOP;
    p.lblFamilia = f.lblFamilia;
    p.lblHabilitacao = f.lblHabilitacao;
    p.listaOPFiltro = fields.listaOPFiltro;
    p.cbFiltrarDataAbate = f.cbFiltrarDataAbate;
    p.cbFiltrarDataDesossa = f.cbFiltrarDataDesossa;
    p.ImprimiDataEmissao = fields.ImprimiDataEmissao;
    p.ckbExibePeso = f.ckbExibePeso;
    p.ckbExibeHorario = f.ckbExibeHorario;
    p.CkB_ExibirLegenda = f.CkB_ExibirLegenda;
    return p;
}

void writeOrderFilter(const QStringList &ordens, RequestFields &fields)
{
    QStringList lines;
    QList<qint32> orders;
    for (const QString &line : ordens) {
        if (line.trimmed().isEmpty())
            continue;
        orders << orderNumberFromLine(line);
        lines << line;
    }
    session::LimpaClausulaIn(1);
    fields.filtrarOP = 0;
    fields.ordensOP.clear();
    fields.listaOPFiltro.clear();
    for (int i = 0; i < orders.size(); ++i) {
        session::InsereClausulaIn(1, db::TaggedValue::int32(orders.at(i)));
        fields.filtrarOP = 1;
        fields.ordensOP << orders.at(i);
        if (!fields.listaOPFiltro.trimmed().isEmpty())
            fields.listaOPFiltro += QStringLiteral(", ");
        fields.listaOPFiltro += lines.at(i);
    }
    if (fields.listaOPFiltro.trimmed().isEmpty())
        fields.listaOPFiltro = Todas;
}

RelatorioParametros prepareRequest(const RequestFilters &filters, RequestFields &fields)
{
    writeOrderFilter(filters.ordens, fields);

    if (filters.cbFiltrarDataDesossa && filters.dataDesossaInicial > filters.dataDesossaFinal)
        throw DeboningPeriodReversed();

    if (filters.familia != 0) {
        const db::TaggedValue referencia = session::BuscaValorCampo(
            QStringLiteral("keplo_pcp.familia"), QStringLiteral("referencia_rastreabilidade"),
            QStringLiteral("codigo_familia"), QString(), db::TaggedValue::real(filters.familia));
        if (referencia.tag() != db::VariantTag::Null)
            fields.referencia_rastreabilidade =
                referenceFromText(referencia.payload().toString(), filters.familia);
    } else {
        fields.referencia_rastreabilidade = 0;
    }

    if (!filters.idLinhaProducao)
        throw ConversionError(
            QStringLiteral("Nenhuma linha de produção selecionada: escolha uma linha em "
                           "\"Linha Produção\" (o usuário precisa ter acesso a pelo menos uma)."));
    return snapshotOf(filters, fields);
}

} // namespace r13::report
