// The typed search word on its way into SQL: the predicate keeps it one string literal, and the
// marker lines a search or a title click edits stay in place around the caller's statement.
#include "FuzzCheck.h"
#include "search/SearchStatement.h"

#include <cstddef>
#include <cstdint>

using r13::fuzz::check;
using r13::fuzz::InputReader;
namespace search = r13::search;

namespace {

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// Reads a `quote`-delimited token at `pos` with doubled quotes inside; false when unterminated.
bool readQuoted(const QString &text, qsizetype &pos, QChar quote, QString &content)
{
    if (pos >= text.size() || text.at(pos) != quote)
        return false;
    content.clear();
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        if (text.at(i) != quote) {
            content += text.at(i);
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == quote) {
            content += quote;
            ++i;
            continue;
        }
        pos = i + 1;
        return true;
    }
    return false;
}

QString trimmedWord(const QString &valor)
{
    qsizetype begin = 0;
    qsizetype end = valor.size();
    while (begin < end && isBlankOrControl(valor.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(valor.at(end - 1)))
        --end;
    return valor.mid(begin, end - begin);
}

// False when the word was refused as too long to be a literal (only then).
bool checkPredicate(const QString &operador, const QString &valor)
{
    const bool like = operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
                      operador == QLatin1String("Finalizado");
    const qsizetype bytes = trimmedWord(valor).toUtf8().size() + (like ? 2 : 0);
    QString predicate;
    try {
        predicate = search::predicado(operador, valor);
    } catch (const search::SearchWordError &) {
        check(bytes > search::kMaxLiteralBytes, "a word within the limit refused", valor);
        return false;
    }
    check(bytes <= search::kMaxLiteralBytes, "a word over the limit became a literal", predicate);
    // An empty word compares with nothing the database keeps: every value is found.
    if (!like && trimmedWord(valor).isEmpty()) {
        check(predicate == QLatin1String("IS NOT NULL "), "an empty word is no IS NOT NULL", predicate);
        return true;
    }
    const QString head = like ? QStringLiteral("LIKE ") : operador + QLatin1Char(' ');
    check(predicate.startsWith(head), "predicate does not start with its operator", predicate);
    qsizetype pos = head.size();
    QString literal;
    check(readQuoted(predicate, pos, QLatin1Char('\''), literal), "the word's literal is not closed",
          predicate);
    check(pos == predicate.size() - 1 && predicate.endsWith(QLatin1Char(' ')),
          "text after the word's literal", predicate);

    if (operador == QLatin1String("Contendo") || operador == QLatin1String("Finalizado")) {
        check(literal.startsWith(QLatin1Char('%')), "leading wildcard lost", predicate);
        literal.remove(0, 1);
    }
    if (operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")) {
        check(literal.endsWith(QLatin1Char('%')), "trailing wildcard lost", predicate);
        literal.chop(1);
    }
    // The literal holds the word itself, only blanks and control characters trimmed off its ends.
    const qsizetype at = valor.indexOf(literal);
    check(at >= 0, "the literal is not the typed word", predicate);
    if (!literal.isEmpty()) {
        check(!isBlankOrControl(literal.front()) && !isBlankOrControl(literal.back()), "word not trimmed",
              predicate);
    }
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if (i < at || i >= at + literal.size())
            check(isBlankOrControl(valor.at(i)), "part of the word dropped", predicate);
    }
    return true;
}

void checkWhereLine(search::CaseOption option, const QString &column, const QString &operador,
                    const QString &word, const QString &line)
{
    const QString value = search::searchValue(option, word);
    check(value.size() == word.size(), "case change changed the length", value);
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        const bool ascii = c.unicode() < 128 && c.isLetter();
        check(value.at(i) == c || (ascii && value.at(i).toLower() == c.toLower()),
              "case change touched more than a-z", value);
    }
    QString head = QStringLiteral("WHERE ");
    if (option == search::CaseOption::Upper)
        head += QStringLiteral("Upper(");
    else if (option == search::CaseOption::Lower)
        head += QStringLiteral("Lower(");
    check(line.startsWith(head), "WHERE line head", line);
    qsizetype pos = head.size();
    QString identifier;
    check(readQuoted(line, pos, QLatin1Char('"'), identifier) && identifier == column,
          "column is not one quoted identifier", line);
    if (option != search::CaseOption::Exact) {
        check(pos < line.size() && line.at(pos) == QLatin1Char(')'), "case function not closed", line);
        ++pos;
    }
    check(line.mid(pos) == QLatin1Char(' ') + search::predicado(operador, value), "WHERE line tail", line);
}

int lastLineContaining(const QStringList &lines, const QString &marker)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines.at(i).contains(marker))
            return i;
    }
    return -1;
}

QString decode(QByteArray bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes);
    if (bytes.size() % 2)
        bytes.chop(1);
    return QString(reinterpret_cast<const QChar *>(bytes.constData()), int(bytes.size() / 2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputReader in(data, size);
    const QStringList operators = search::operatorNames();
    const QString operador = operators.at(in.byte() % operators.size());
    const auto option = static_cast<search::CaseOption>(in.byte() % 3);
    const unsigned char flags = in.byte();
    const bool utf16 = flags & 1;
    const QString word = decode(in.field(), utf16);
    const QString secondWord = decode(in.field(), utf16);
    const QString column = decode(in.field(), utf16);
    const QString sql = decode(in.field(), utf16);

    if (!checkPredicate(operador, word) || !checkPredicate(operador, secondWord))
        return 0;
    const QString where = search::whereLine(option, column, operador, word);
    checkWhereLine(option, column, operador, word, where);

    // The caller's statement and the column names come from the code, never from typing: only
    // the words may carry a marker's text.
    if (sql.contains(search::kWhereMarker) || sql.contains(search::kOrderByMarker) ||
        column.contains(search::kWhereMarker) || column.contains(search::kOrderByMarker))
        return 0;

    QStringList lines =
        flags & 2 ? search::reportBaseStatement(sql) : search::selectionStatement(sql, column);
    const QStringList start = lines;
    const QString secondWhere = search::whereLine(option, column, operador, secondWord);
    for (unsigned step = 0; step < 4u + (flags >> 5); ++step) {
        const bool order = (flags >> (2 + step % 3)) & 1;
        QString wanted;
        if (order) {
            search::replaceOrderClause(lines, column);
        } else {
            wanted = step % 2 ? secondWhere : where;
            search::replaceWhereClause(lines, wanted);
        }
        const QString shown = lines.join(QLatin1Char('\n'));
        check(lines.size() >= 5 && lines.mid(0, 3) == start.mid(0, 3), "the caller's statement was touched",
              shown);
        const int w = lastLineContaining(lines, search::kWhereMarker);
        const int o = lastLineContaining(lines, search::kOrderByMarker);
        check(w >= 3 && o > w, "marker lines out of order", shown);
        check(lines.at(o) == search::kOrderByMarker && o + 2 >= lines.size(), "ORDER BY marker is not last",
              shown);
        if (!order)
            check(lines.at(o - 1) == wanted, "the new WHERE line is not before the ORDER BY marker", shown);
        else
            check(lines.at(o + 1) == QStringLiteral("ORDER BY ") + search::quotedIdentifier(column),
                  "ORDER BY line", shown);
    }
    return 0;
}
