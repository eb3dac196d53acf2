#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace r13::report {

class TF_RMapeamentoDesossaV6;

// The window's filters given as text, for batch output: one option a line, NAME=VALUE or a bare
// NAME, names without regard to case. What is not given keeps the window's default.
//   linha=ID                 production line (ID_LINHA_PRODUCAO)
//   abate=DE[:ATE]           slaughter dates dd/mm/yyyy (ATE defaults to DE)
//                            (a date may also be "hoje", "ontem", "hoje-N" or "hoje+N", counted
//                            from the `today` given to parse)
//   sem-abate                no slaughter-date filter
//   desossa=DE:ATE           deboning period dd/mm/yyyy [hh:mm[:ss]] (a bare date is its whole day)
//   ops=12,15                production orders
//   familia=CODIGO           family code
//   habilitacao=CODIGO       qualification code
//   sem-sequestro, sem-peso, sem-horario, sem-legenda   switch a print option off
struct DeboningMapFilters {
    std::optional<double> linha;
    std::optional<std::pair<QDate, QDate>> abate;
    bool semAbate = false;
    std::optional<std::pair<QDateTime, QDateTime>> desossa;
    QStringList ops;
    std::optional<double> familia;
    std::optional<double> habilitacao;
    bool semSequestro = false;
    bool semPeso = false;
    bool semHorario = false;
    bool semLegenda = false;

    // Throws std::invalid_argument with a Portuguese message naming the bad option or value.
    static DeboningMapFilters parse(const QString &text, const QDate &today = QDate::currentDate());

    // Sets the window's controls as a person would, running the click and exit handlers, on a
    // window whose FormShow has run. Throws what those handlers throw (an unknown family aborts
    // after its warning), or std::invalid_argument for a line the user cannot choose.
    void applyTo(TF_RMapeamentoDesossaV6 &window) const;
};

} // namespace r13::report
