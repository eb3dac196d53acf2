// r13-host demo-db FILE [--days N] [--carcasses-per-day M] [--seed S] [--end-date dd/mm/yyyy]
//                      [--user U] [--password P|--password-file F] [--role-password R|--role-password-file F]
//                      [--force]
#include "Commands.h"
#include "Secrets.h"
#include "formats/DateTexts.h"
#include "suitedb/DemoPlant.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <optional>

namespace r13::host {

namespace {

bool readNumber(const QString &text, qint64 low, qint64 high, qint64 &value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= low && value <= high;
}

// One secret of the plant: from its option or the first line of its file option, else the
// demo's own. Nothing, with the reason in `err`, when both are given or the file cannot be read.
struct Secret {
    QString value;
    bool shown = false; // given on the command line or the demo's default: no secret to keep
};

std::optional<Secret> readSecret(const QCommandLineParser &parser, const QCommandLineOption &option,
                                 const QCommandLineOption &fileOption, QTextStream &err)
{
    if (!parser.isSet(fileOption))
        return Secret{parser.value(option), true};
    if (parser.isSet(option)) {
        err << QStringLiteral("Use --%1 ou --%1-file, não os dois.\n").arg(option.names().constFirst());
        return std::nullopt;
    }
    const std::optional<QString> secret = secretFromFile(parser.value(fileOption), err);
    if (!secret)
        return std::nullopt;
    return Secret{*secret, false};
}

} // namespace

int runDemoDb(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria um banco de dados de demonstração da suíte."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("ARQUIVO"), QStringLiteral("arquivo do banco a criar"));
    const QCommandLineOption days(QStringLiteral("days"), QStringLiteral("dias de abate (padrão 3)"),
                                  QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption carcasses(QStringLiteral("carcasses-per-day"),
                                       QStringLiteral("carcaças por dia (padrão 400)"), QStringLiteral("M"),
                                       QStringLiteral("400"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("semente (padrão 1)"),
                                  QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption endDate(QStringLiteral("end-date"),
                                     QStringLiteral("último dia de desossa, dd/mm/aaaa (padrão hoje)"),
                                     QStringLiteral("dd/mm/aaaa"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("usuário (padrão DEMO)"),
                                  QStringLiteral("U"), QStringLiteral("DEMO"));
    // A password on the command line is visible to every user of the computer: the file options
    // keep it off.
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("senha do usuário (padrão demo)"), QStringLiteral("P"),
                                      QStringLiteral("demo"));
    const QCommandLineOption passwordFile(
        QStringLiteral("password-file"), QStringLiteral("lê a senha do usuário da primeira linha do ARQUIVO"),
        QStringLiteral("ARQUIVO"));
    const QCommandLineOption rolePassword(QStringLiteral("role-password"),
                                          QStringLiteral("senha da atribuição KEPLO_USER (padrão demo-role)"),
                                          QStringLiteral("R"), QStringLiteral("demo-role"));
    const QCommandLineOption rolePasswordFile(
        QStringLiteral("role-password-file"),
        QStringLiteral("lê a senha da atribuição da primeira linha do ARQUIVO"), QStringLiteral("ARQUIVO"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("substitui um arquivo existente"));
    parser.addOptions({days, carcasses, seed, endDate, user, password, passwordFile, rolePassword,
                       rolePasswordFile, force});
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << commandHelpText(parser, arguments.constFirst());
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "Informe um (e só um) arquivo de banco de dados.\n"
            << commandHelpText(parser, arguments.constFirst());
        return 2;
    }

    suitedb::DemoPlantOptions options;
    qint64 number = 0;
    if (!readNumber(parser.value(days), 1, 3660, number)) {
        err << "Valor inválido para --days: " << parser.value(days) << " (use de 1 a 3660)\n";
        return 2;
    }
    options.days = int(number);
    if (!readNumber(parser.value(carcasses), 1, 20000, number)) {
        err << "Valor inválido para --carcasses-per-day: " << parser.value(carcasses)
            << " (use de 1 a 20000)\n";
        return 2;
    }
    options.carcassesPerDay = int(number);
    bool ok = false;
    options.seed = parser.value(seed).toULongLong(&ok);
    if (!ok) {
        err << "Valor inválido para --seed: " << parser.value(seed) << '\n';
        return 2;
    }
    if (parser.isSet(endDate)) {
        options.endDate = formats::parseDate(parser.value(endDate));
        if (!options.endDate.isValid()) {
            err << "Data inválida para --end-date: " << parser.value(endDate) << " (use dd/mm/aaaa)\n";
            return 2;
        }
    }
    options.user = parser.value(user).trimmed().toUpper();
    const std::optional<Secret> userPassword = readSecret(parser, password, passwordFile, err);
    if (!userPassword)
        return 2;
    const std::optional<Secret> role = readSecret(parser, rolePassword, rolePasswordFile, err);
    if (!role)
        return 2;
    options.password = userPassword->value;
    options.rolePassword = role->value;
    options.force = parser.isSet(force);

    const QString path = parser.positionalArguments().constFirst();
    try {
        const suitedb::DemoPlantSummary summary = suitedb::generateDemoPlant(path, options);
        const QString absolute = QFileInfo(path).absoluteFilePath();
        out << "Banco de demonstração criado: " << absolute << '\n'
            << "Abates de " << formats::formatDate(summary.firstSlaughter) << " a "
            << formats::formatDate(summary.firstSlaughter.addDays(options.days - 1)) << ", desossa até "
            << formats::formatDate(summary.lastDeboning) << "; " << summary.rows << " linhas.\n"
            << "A senha da atribuição KEPLO_USER é a de --role-password (ou de --role-password-file).\n\n"
            << "Texto de conexão:\n"
            << "SERVER NAME=sqlite:" << absolute << '\n'
            << "USER NAME=" << options.user << '\n';
        // A password that came from a file is not shown here either.
        if (userPassword->shown)
            out << "PASSWORD=" << options.password << '\n';
        out << "DEFAULT COMPANY=1\n";
        if (!userPassword->shown)
            out << "(a senha, que não é mostrada, vai numa linha PASSWORD= ou em " << passwordVariable
                << ")\n";
        return 0;
    } catch (const std::exception &error) {
        err << "Erro: " << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}

} // namespace r13::host
