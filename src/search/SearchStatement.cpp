#include "search/SearchStatement.h"

namespace r13::search {

namespace {

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

int lastLineContaining(const QStringList &lines, const QString &marker)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return i;
    return -1;
}

} // namespace

QStringList operatorNames()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QString predicado(const QString &operador, const QString &valor)
{
    int begin = 0;
    int end = int(valor.size());
    while (begin < end && isBlankOrControl(valor.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(valor.at(end - 1)))
        --end;
    QString v = valor.mid(begin, end - begin);
    const bool like = operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
                      operador == QLatin1String("Finalizado");
    // The suite's database is UTF-8 at worst: a longer literal fails there (ORA-01704).
    const qsizetype bytes = v.toUtf8().size() + (like ? 2 : 0);
    if (bytes > kMaxLiteralBytes)
        throw SearchWordError(QStringLiteral("O texto da pesquisa é longo demais: %1 bytes, o limite é %2. "
                                             "Pesquise por uma parte dele.")
                                  .arg(bytes)
                                  .arg(kMaxLiteralBytes)
                                  .toStdString());
    // '' is NULL to the database, so "= ''" would find nothing at all.
    if (v.isEmpty() && !like)
        return QStringLiteral("IS NOT NULL ");
    v.replace(QLatin1Char('\''), QStringLiteral("''"));

    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString quotedIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString columnExpression(CaseOption option, const QString &column)
{
    switch (option) {
    case CaseOption::Upper:
        return QStringLiteral("Upper(") + quotedIdentifier(column) + QLatin1Char(')');
    case CaseOption::Lower:
        return QStringLiteral("Lower(") + quotedIdentifier(column) + QLatin1Char(')');
    case CaseOption::Exact:
        break;
    }
    return quotedIdentifier(column);
}

QString searchValue(CaseOption option, const QString &word)
{
    QString value = word;
    for (QChar &c : value) {
        const char16_t u = c.unicode();
        if (option == CaseOption::Upper && u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - u'a' + u'A'));
        else if (option == CaseOption::Lower && u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u - u'A' + u'a'));
    }
    return value;
}

QString whereLine(CaseOption option, const QString &column, const QString &operador, const QString &word)
{
    return QStringLiteral("WHERE ") + columnExpression(option, column) + QLatin1Char(' ') +
           predicado(operador, searchValue(option, word));
}

QString activeCondition(const QString &activeColumn, bool ativos, bool inativos)
{
    if (ativos && inativos)
        return QString();
    return QStringLiteral(" AND ") + activeColumn +
           (ativos ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
}

QStringList reportBaseStatement(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), kWhereMarker, kOrderByMarker};
}

QStringList selectionStatement(const QString &sql, const QString &orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), kWhereMarker,
                      kOrderByMarker};
    const QString field = orderField.trimmed();
    if (!field.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedIdentifier(field);
    return lines;
}

void replaceWhereClause(QStringList &lines, const QString &where)
{
    const int w = qMax(0, lastLineContaining(lines, kWhereMarker));
    const int o = qMax(0, lastLineContaining(lines, kOrderByMarker));
    for (int i = 0; i < o - w; ++i)
        lines.removeAt(w);
    lines.insert(w, kWhereMarker);
    lines.insert(w + 1, where);
}

void replaceOrderClause(QStringList &lines, const QString &column)
{
    const int o = lastLineContaining(lines, kOrderByMarker);
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
    lines << kOrderByMarker << QStringLiteral("ORDER BY ") + quotedIdentifier(column);
}

} // namespace r13::search
