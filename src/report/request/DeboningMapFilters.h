#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace r13::db {
class Connection;
}

namespace r13::report {

struct RequestFilters;

// A line, family or qualification that the options name and the database does not have (or the
// user does not reach); its message is the one the window shows.
class FilterRejected : public std::runtime_error {
public:
    explicit FilterRejected(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The window's filters given as text, for batch output and saved filters: one option a line,
// NAME=VALUE or a bare NAME, names without regard to case. What is not given keeps the window's
// default.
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

    // The request these options ask for on `connection`, with what they do not name as a fresh
    // window has it: the server's date, the first line and family of the window's lists. The line,
    // family and qualification given are checked as the window checks them; the first one unknown
    // throws FilterRejected with the window's message. Throws DbError.
    RequestFilters resolve(db::Connection &connection) const;
};

} // namespace r13::report
