#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace r13::report {

// The report window's state as the deboning map reads it: the statements' filters and what the
// report's handlers print. The window fills it from its controls and fields once per request
// and hands the report that snapshot. Names follow the window's controls.
struct RelatorioParametros {
    // Filters of the report and legend statements (0 = no filter).
    double idLinhaProducao = 0;            // key of DBLookupComboBoxLinha
    qint32 referencia_rastreabilidade = 0; // quarter kind of the chosen family
    double idDestinoAbate = 0;             // value of edtHabilitacao
    bool cbCamarasSequestro = true;        // quarters in sequestration chambers included
    qint16 filtrarDataDesossa = 0;
    QDateTime dataDesossaInicial; // cxDateEditDataDesossaInicial (date and time)
    QDateTime dataDesossaFinal;   // cxDateEditDataDesossaFinal (date and time)
    qint16 filtrarDataAbate = 1;
    QDate dataAbate;      // cxDateEditDataAbate
    QDate dataAbateFinal; // cxDateEditDataAbateFinal
    qint16 filtrarOP = 0; // the chosen orders are in KEPLO.CLAUSULA_IN under key 1

    // What the header and footer print. The window keeps cbFiltrarData* equal to the
    // filtrarData* fields above; the header reads the check boxes, the statements the fields.
    QString lblFamilia = QStringLiteral("<Todas>");
    QString lblHabilitacao = QStringLiteral("<Todas>");
    QString listaOPFiltro = QStringLiteral("<Todas>");
    bool cbFiltrarDataAbate = true;
    bool cbFiltrarDataDesossa = false;
    bool ImprimiDataEmissao = false;

    // Print options.
    bool ckbExibePeso = true;
    bool ckbExibeHorario = true;
    bool CkB_ExibirLegenda = true;
};

} // namespace r13::report
