// Prints, as a JSON array of {"name", "sql"}, every statement text the library can send: the
// report's statements with every combination of their filters, the lookups' statements for every
// operator, case option and active filter, and what the session set-up, the checks, the lookups'
// lists and a batch request really sent through the tests' stand-in for Oracle.
#include "r13.h"
#include "report/statements/ReportStatements.h"
#include "search/SearchStatement.h"
#include "session/RolePasswordSetting.h"
#include "support/DemoPlantFile.h"
#include "support/OracleStandIn.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <utility>
#include <vector>

using namespace r13;

namespace {

struct Variants {
    QJsonArray list;
    QSet<QString> seen;

    void add(const QString &name, const QString &sql)
    {
        if (seen.contains(sql))
            return;
        seen.insert(sql);
        list.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("sql"), sql}});
    }
    void add(const QString &name, const QStringList &lines) { add(name, lines.join(QLatin1Char('\n'))); }
};

void addReportStatements(Variants &out)
{
    using namespace report;
    out.add(QStringLiteral("report"), reportSql());
    out.add(QStringLiteral("legend"), legendSql());
    out.add(QStringLiteral("legend difference"), legendDifferenceSql());
    out.add(QStringLiteral("issue date"), issueDateSql());
    out.add(QStringLiteral("line header"), lineHeaderSql());
    out.add(QStringLiteral("production lines"), productionLineSql());
    for (const bool slaughter : {false, true}) {
        for (const bool deboning : {false, true}) {
            const QString flags =
                QStringLiteral("abate=%1 desossa=%2").arg(int(slaughter)).arg(int(deboning));
            const CountDateFilters dates{slaughter, deboning};
            out.add(QStringLiteral("count, lots, ") + flags, reportCountSql(dates, true));
            out.add(QStringLiteral("count, carcasses, ") + flags, reportCountSql(dates, false));
            out.add(QStringLiteral("maximum count, ") + flags, reportMaximumCountSql(dates));
        }
    }
}

void addLookups(Variants &out)
{
    using namespace search;
    const QDate from(2024, 3, 1);
    const QDate to(2024, 3, 10);
    const std::vector<std::pair<QString, QString>> lookups = {
        {QStringLiteral("families"), report::familySql().join(QLatin1Char('\n'))},
        {QStringLiteral("qualifications"), report::qualificationLookupSql()},
        {QStringLiteral("orders"), report::productionOrderLookupSql(from, to)}};
    const QStringList words = {QStringLiteral("boi"), QString(), QStringLiteral("O'Brien %_")};
    for (const auto &[lookup, sql] : lookups) {
        for (const QString &op : operatorNames()) {
            for (const CaseOption option : {CaseOption::Upper, CaseOption::Lower, CaseOption::Exact}) {
                for (const QString &word : words) {
                    const QString where = whereLine(option, QStringLiteral("Descrição"), op, word);
                    const QString name = QStringLiteral("%1 search %2 '%3'").arg(lookup, op, word);
                    QStringList report = reportBaseStatement(sql);
                    replaceWhereClause(report, where);
                    for (const auto &[ativos, inativos] :
                         {qMakePair(true, true), qMakePair(true, false), qMakePair(false, true)}) {
                        QStringList lines = report;
                        lines << activeCondition(QStringLiteral("ATIVO"), ativos, inativos);
                        out.add(name + QStringLiteral(" (report dialog)"), lines);
                        replaceOrderClause(lines, QStringLiteral("Código"));
                        out.add(name + QStringLiteral(" (report dialog, ordered)"), lines);
                    }
                    for (const QString &order : {QString(), QStringLiteral("Descrição")}) {
                        QStringList lines = selectionStatement(sql, order);
                        replaceWhereClause(lines, where);
                        out.add(name + QStringLiteral(" (selection dialog)"), lines);
                        replaceOrderClause(lines, QStringLiteral("Código"));
                        out.add(name + QStringLiteral(" (selection dialog, ordered)"), lines);
                    }
                }
            }
        }
    }
}

// What a host's session and batch requests send, as the stand-in recorded it.
QString addRecorded(Variants &out)
{
    test::standin::registerDriver();
    test::DemoPlantFile plant;
    plant.create(1, 12);
    qputenv(session::RolePasswordSetting::environmentVariable, plant.options.rolePassword.toUtf8());
    const QByteArray connection =
        QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
            .arg(plant.path, plant.options.user, plant.options.password)
            .toLocal8Bit();
    QString failure;
    const auto check = [&](int result, const char *what) {
        if (result != 0 && failure.isEmpty())
            failure =
                QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(R13LastError()));
    };
    check(DBSyncXE(nullptr, nullptr, connection.constData()), "DBSyncXE");
    check(SetEmpresa(1), "SetEmpresa");
    const QString pdf = plant.dir.filePath(QStringLiteral("mapa.pdf"));
    for (const char *options :
         {"linha=1\nabate=09/03/2024:10/03/2024\ndesossa=09/03/2024 06:00:00:10/03/2024 18:00",
          "linha=1\nsem-abate\nops=1, 2\nfamilia=10\nhabilitacao=3\nsem-sequestro",
          "linha=1\nsem-abate\nsem-legenda"})
        check(R13RenderPdf(options, QFile::encodeName(pdf).constData()), "R13RenderPdf");
    check(LibExit(), "LibExit");
    // The role's password stays out of the file; its quoting is what the grammar check looks at.
    static const QRegularExpression password(QStringLiteral("IDENTIFIED BY \"([^\"]|\"\")*\""));
    int i = 0;
    for (const test::standin::Statement &statement : test::standin::statements())
        out.add(QStringLiteral("sent #%1").arg(++i),
                QString(statement.sql).replace(password, QStringLiteral("IDENTIFIED BY \"senha\"")));
    return failure;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Variants variants;
    addReportStatements(variants);
    addLookups(variants);
    const QString failure = addRecorded(variants);
    if (!failure.isEmpty()) {
        fprintf(stderr, "sql_variants: %s\n", qPrintable(failure));
        return 1;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    out.write(QJsonDocument(variants.list).toJson());
    return 0;
}
