// The batch's options as a request: what a fresh window would hold after a person set them.
#include "db/Field.h"
#include "report/request/DeboningMapFilters.h"
#include "report/request/FilterCodes.h"
#include "report/request/FilterLists.h"
#include "report/request/RequestFilters.h"
#include "session/DatabaseRoutines.h"

namespace r13::report {

namespace {

QString checked(const std::optional<QString> &label, const QString &unknown)
{
    if (!label)
        throw FilterRejected(unknown);
    return *label;
}

} // namespace

RequestFilters DeboningMapFilters::resolve(db::Connection &connection) const
{
    RequestFilters request;
    const QDateTime now = session::DataHoraServidor();
    request.dataAbate = request.dataAbateFinal = now.date();
    request.dataDesossaInicial = request.dataDesossaFinal = now;

    FilterLists lists(connection);
    lists.open();
    const int row = linha ? lists.rowOfLine(*linha) : (lists.cds_LinhaProducao.isEmpty() ? -1 : 0);
    if (linha && row < 0)
        throw FilterRejected(lineUnavailable(*linha));
    if (row >= 0) {
        lists.cds_LinhaProducao.setCurrentRow(row);
        request.idLinhaProducao = lists.currentLine();
        request.codigoEmpresaLinha = lists.currentLineCompany().value_or(0.0);
    }

    if (semAbate || abate)
        request.filtrarDataAbate = request.cbFiltrarDataAbate = !semAbate;
    if (abate) {
        request.dataAbate = abate->first;
        request.dataAbateFinal = abate->second;
    }
    if (desossa) {
        request.filtrarDataDesossa = request.cbFiltrarDataDesossa = true;
        request.dataDesossaInicial = desossa->first;
        request.dataDesossaFinal = desossa->second;
    }
    request.ordens = ops;

    // Unnamed, the family is the list's first code, as a fresh window shows it (not looked up).
    if (familia) {
        request.familia = *familia;
        request.lblFamilia = checked(familyLabel(*familia), FamiliaNaoEncontrada);
    } else if (!lists.cdsFamilia.isEmpty()) {
        request.familia = lists.cdsFamilia.field(0).asDouble();
    }
    if (habilitacao) {
        request.idDestinoAbate = *habilitacao;
        request.lblHabilitacao = checked(qualificationLabel(*habilitacao), HabilitacaoNaoEncontrada);
    }

    request.cbCamarasSequestro = !semSequestro;
    request.ckbExibePeso = !semPeso;
    request.ckbExibeHorario = !semHorario;
    request.CkB_ExibirLegenda = !semLegenda;
    return request;
}

} // namespace r13::report
