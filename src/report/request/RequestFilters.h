#pragma once

#include "report/layout/RelatorioParametros.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// One request of the deboning map, from the filters a person set to the snapshot the report
// reads. The window reads its filters from its controls, a batch from its options; both then
// take the same steps (prepareRequest) and hand the report the same kind of snapshot.
namespace r13::report {

// The filters as set; each label is what the header prints for its code (FilterCodes). Names
// follow the window's controls.
struct RequestFilters {
    std::optional<double> idLinhaProducao; // the chosen line; none when the user reaches none
    double codigoEmpresaLinha = 0;         // its company: its parameters say if the date of issue prints
    // The statements' date filters, and what the header shows for them (the window keeps each
    // pair equal: its boxes' click handlers set the flags).
    qint16 filtrarDataAbate = 1;
    qint16 filtrarDataDesossa = 0;
    bool cbFiltrarDataAbate = true;
    bool cbFiltrarDataDesossa = false;
    QDate dataAbate;
    QDate dataAbateFinal;
    QDateTime dataDesossaInicial;
    QDateTime dataDesossaFinal;
    QStringList ordens; // the orders memo's lines, as typed
    double familia = 0;
    QString lblFamilia = Todas;
    double idDestinoAbate = 0;
    QString lblHabilitacao = Todas;
    bool cbCamarasSequestro = true;
    bool ckbExibePeso = true;
    bool ckbExibeHorario = true;
    bool CkB_ExibirLegenda = true;
};

// What a request works out from the filters. The window keeps them between its requests: a family
// without a reference row keeps the last request's reference.
struct RequestFields {
    qint32 referencia_rastreabilidade = 0;
    qint16 filtrarOP = 0;
    QList<qint32> ordensOP;
    QString listaOPFiltro = Todas;
    bool ImprimiDataEmissao = false;
};

// The deboning period's start lies after its end while its filter is on; nothing was queried.
class DeboningPeriodReversed : public std::runtime_error {
public:
    DeboningPeriodReversed();
    static QString message() { return QStringLiteral("Data Final maior do que a data Inicial !"); }
};

// The snapshot of these filters and fields, without a statement.
RelatorioParametros snapshotOf(const RequestFilters &filters, const RequestFields &fields);

// The window's MontarFiltroOP: writes the memo's orders to KEPLO.CLAUSULA_IN under key 1 (every
// line is converted first, so a bad line writes nothing) and sets filtrarOP and listaOPFiltro.
// Throws ConversionError naming a line that is not a whole number, DbError.
void writeOrderFilter(const QStringList &ordens, RequestFields &fields);

// A request's steps before its data is read, in order: the orders (writeOrderFilter), the deboning
// period's order, the family's reference, the chosen line. Returns the snapshot with `fields` as
// they now are (ImprimiDataEmissao still the last request's: DeboningMapRun reads it). Throws
// DeboningPeriodReversed, ConversionError, DbError; `fields` keep the steps already taken.
RelatorioParametros prepareRequest(const RequestFilters &filters, RequestFields &fields);

} // namespace r13::report
