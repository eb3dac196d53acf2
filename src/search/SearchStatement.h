#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// What the three lookup dialogs share: the statement they wrap around the caller's SELECT, the
// marker lines a search or a title click edits, and the WHERE line built from the typed word.
namespace r13::search {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The operator list, in the order the dialogs show it.
QStringList operatorNames();

enum class CaseOption { Upper, Lower, Exact };

// A search word that cannot become a literal; the message says why, in Portuguese.
class SearchWordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The longest literal the database takes, in bytes.
inline constexpr int kMaxLiteralBytes = 4000;

// Predicate that follows the column expression: the word always stays one string literal
// (blanks and control characters trimmed at both ends, single quotes doubled). An empty word
// with a comparison operator lists every row whose column has a value, as LIKE '%%' does.
// Throws SearchWordError for a word whose literal would be longer than kMaxLiteralBytes.
QString predicado(const QString &operador, const QString &valor);

// A column name as an SQL quoted identifier, inner double quotes doubled.
QString quotedIdentifier(const QString &name);

// "Upper("col")", "Lower("col")" or "col" for the case option.
QString columnExpression(CaseOption option, const QString &column);

// The typed word with only a-z / A-Z changed, as the case option asks; accented letters stay.
QString searchValue(CaseOption option, const QString &word);

// "WHERE <column expression> <predicate>"
QString whereLine(CaseOption option, const QString &column, const QString &operador, const QString &word);

// The active-flag condition the report search appends as the statement's last line; it continues
// the WHERE line. Only active rows, only inactive rows, or an empty line when both are wanted.
QString activeCondition(const QString &activeColumn, bool ativos, bool inativos);

// Lines of the report search dialog's base statement.
QStringList reportBaseStatement(const QString &sql);

// Lines of the single- and multiple-selection dialogs' statement; orderField may be empty.
QStringList selectionStatement(const QString &sql, const QString &orderField);

// Replaces what stands between the two markers with the marker and `where`.
void replaceWhereClause(QStringList &lines, const QString &where);

// Drops the last ORDER BY marker and everything after it, then orders by `column` ascending.
void replaceOrderClause(QStringList &lines, const QString &column);

} // namespace r13::search
