/*
 * Cuts a statement into tokens in one pass from left to right. tokenizeSql looks at the current
 * character and the one after it, finds where that token ends and passes the end to a local
 * lambda, which copies the slice and moves the cursor, so tokens are contiguous and white space
 * and comments are kept. Branch order matters: a symbol is whatever no earlier branch has claimed.
 * Unterminated forms throw, so a caller gets the whole statement or nothing.
 */
#include "suitedb/SqlTokenizer.h"

#include "suitedb/EmbeddedSession.h"

namespace r13::suitedb {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Index just past the closing `quote`, where a doubled quote stands for one; -1 if unterminated.
qsizetype endOfQuoted(const QString &sql, qsizetype start, QChar quote)
{
    // For 'a''b' starting at 0, the quotes at 2 and 3 form a pair and are skipped; the one at 5
    // has no partner, so the result is 6.
    for (qsizetype i = start + 1; i < sql.size(); ++i) {
        if (sql.at(i) != quote)
            continue;
        if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

} // namespace

// A quoted identifier does not match even when its letters do, because its kind is not Word.
bool SqlToken::isWord(const char *upper) const
{
    return kind == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

QVector<SqlToken> tokenizeSql(const QString &sql)
{
    QVector<SqlToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](SqlToken::Kind kind, qsizetype end) {
        // `end` must lie beyond `i`, or the main loop would stop advancing; each branch consumes
        // at least one character.
        tokens.push_back({kind, sql.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        // At the end of the text this is a null character, which fails the two-character tests
        // below without a bounds check in each.
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c.isSpace()) {
            qsizetype end = i;
            while (end < n && sql.at(end).isSpace())
                ++end;
            push(SqlToken::Space, end);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype nl = sql.indexOf(QLatin1Char('\n'), i);
            // The newline stays outside the comment and begins the next Space token.
            push(SqlToken::Comment, nl < 0 ? n : nl);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                throw SuiteDbError("ORA-01742: comentário não terminado corretamente");
            push(SqlToken::Comment, close + 2);
        } else if (c == QLatin1Char('\'')) {
            const qsizetype end = endOfQuoted(sql, i, c);
            if (end < 0)
                throw SuiteDbError("ORA-01756: string entre aspas não terminada corretamente");
            push(SqlToken::String, end);
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = endOfQuoted(sql, i, c);
            if (end < 0)
                throw SuiteDbError("ORA-01740: aspas duplas ausentes no identificador");
            push(SqlToken::QuotedIdentifier, end);
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            qsizetype end = i;
            while (end < n && (sql.at(end).isDigit() || sql.at(end) == QLatin1Char('.')))
                ++end;
            // An exponent counts only when a digit follows it: 1.5e-3 is one Number, while 2e
            // gives Number 2 and Word e.
            if (end < n && (sql.at(end) == QLatin1Char('e') || sql.at(end) == QLatin1Char('E'))) {
                qsizetype exp = end + 1;
                if (exp < n && (sql.at(exp) == QLatin1Char('+') || sql.at(exp) == QLatin1Char('-')))
                    ++exp;
                if (exp < n && sql.at(exp).isDigit()) {
                    end = exp;
                    while (end < n && sql.at(end).isDigit())
                        ++end;
                }
            }
            push(SqlToken::Number, end);
        } else if (c == QLatin1Char(':') && (isWordChar(next))) {
            // The test on the next character lets := fall through to the symbols, while :1 and
            // :name become parameters.
            qsizetype end = i + 1;
            while (end < n && isWordChar(sql.at(end)))
                ++end;
            push(SqlToken::Parameter, end);
        } else if (isWordStart(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(sql.at(end)))
                ++end;
            // Must be decided before the push: otherwise q would pass as a Word and the text after
            // it would be read by the ordinary quote rules.
            const bool alternativeQuote = end - i == 1 && (c == QLatin1Char('q') || c == QLatin1Char('Q')) &&
                                          end < n && sql.at(end) == QLatin1Char('\'');
            if (alternativeQuote)
                throw SuiteDbError("Forma do Oracle não suportada pelo banco embutido: literal q'...'");
            push(SqlToken::Word, end);
        } else {
            // Listed pairs become one Symbol, so isSymbol("||") can match them; other characters
            // stand alone.
            static const char *const pairs[] = {"||", "<>", "!=", "^=", "<=", ">=", ":="};
            qsizetype end = i + 1;
            for (const char *pair : pairs) {
                if (c == QLatin1Char(pair[0]) && next == QLatin1Char(pair[1])) {
                    end = i + 2;
                    break;
                }
            }
            push(SqlToken::Symbol, end);
        }
    }
    return tokens;
}

} // namespace r13::suitedb
