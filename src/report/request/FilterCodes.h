#pragma once

#include <QString>
#include <optional>

// The codes a person gives the filters, checked against the database: by the window when its
// field is left, by a batch before its request runs, by saved filters when they load.
namespace r13::report {

inline const QString FamiliaNaoEncontrada =
    QStringLiteral("Família de Rendimento não encontrada no Sistema!");
inline const QString HabilitacaoNaoEncontrada = QStringLiteral("Habilitação não encontrada!");

// What the header prints for the family `codigo`: Todas for 0 (no query), else its description;
// nothing when no family has that code. Throws DbError.
std::optional<QString> familyLabel(double codigo);
// The same for the qualification (KEPLO_PEC.DESTINO_ABATE) `codigo`.
std::optional<QString> qualificationLabel(double codigo);

// Why the line `id` cannot be chosen: not in the line list (missing, inactive, another process,
// or a company the user cannot reach).
QString lineUnavailable(double id);

} // namespace r13::report
