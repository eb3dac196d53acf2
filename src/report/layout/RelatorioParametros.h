#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace r13::report {

// What a filter label says while it filters nothing.
inline const QString Todas = QStringLiteral("<Todas>");

// One request's filters as the deboning map reads them: the statements' filters and what the
// report's handlers print. Built once per request (snapshotOf in report/request), from the
// window's controls or from a batch's options, and handed to the report as a copy. Names follow
// the window's controls.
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
    QDate dataAbate;        // cxDateEditDataAbate
    QDate dataAbateFinal;   // cxDateEditDataAbateFinal
    qint16 filtrarOP = 0;   // the chosen orders are in KEPLO.CLAUSULA_IN under key 1
    QList<qint32> ordensOP; // those orders, written there again ahead of each statement

    // What the header and footer print. The window keeps cbFiltrarData* equal to the
    // filtrarData* fields above; the header reads the check boxes, the statements the fields.
    QString lblFamilia = Todas;
    QString lblHabilitacao = Todas;
    QString listaOPFiltro = Todas;
    bool cbFiltrarDataAbate = true;
    bool cbFiltrarDataDesossa = false;
    bool ImprimiDataEmissao = false;

    // The header's line and inspection texts for a request without rows, which then carry
    // neither (the chosen line's, read from its record); empty while rows carry them.
    QString linhaProducaoSemDados;
    QString sifSemDados;

    // Print options.
    bool ckbExibePeso = true;
    bool ckbExibeHorario = true;
    bool CkB_ExibirLegenda = true;
};

} // namespace r13::report
