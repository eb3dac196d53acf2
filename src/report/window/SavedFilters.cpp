/*
 * Stores named filter sets in one JSON file shared by several owners, and turns the window's
 * filters into option text and back. Each reading method loads the file afresh; a change rebuilds
 * the owner's list and passes it to write, which replaces that owner's entry alone. filtersText
 * produces the text that a set holds, and applySavedFilters parses it, leaves out what can no
 * longer be chosen, resets controls and then fills them through the window's own handlers.
 */
#include "report/window/SavedFilters.h"

#include "db/Query.h"
#include "formats/DateTexts.h"
#include "framework/NumEdit.h"
#include "report/request/DeboningMapFilters.h"
#include "report/request/FilterCodes.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/SafeFileWriter.h"
#include "session/DatabaseRoutines.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

namespace r13::report {

namespace {

// The file is an object with one key per owner, each holding an array of {"nome": ..., "filtros":
// ...}. Changing these keys would make existing sets unreadable.
const QString kNome = QStringLiteral("nome");
const QString kFiltros = QStringLiteral("filtros");

// `damaged` (when given) says whether a file is there but holds no sets' object.
QJsonObject readAll(const QString &file, bool *damaged = nullptr)
{
    if (damaged)
        *damaged = false;
    // A file that does not exist yet is an empty store, not a damaged one, so the first save does
    // not try to move it aside.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QJsonObject();
    // A damaged file reads as empty rather than stopping the window.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &error);
    // Valid JSON of another shape, such as a bare array, counts as damaged too, since object()
    // would give an empty object for it and a save would then lose the contents.
    if (damaged)
        *damaged = error.error != QJsonParseError::NoError || !document.isObject();
    return document.object();
}

// Before a save replaces a damaged file, the file goes aside, so that every user's sets it may
// still hold can be recovered by hand.
void keepDamagedAside(const QString &file)
{
    // The time in the name keeps earlier damaged copies apart. QFile::rename does not overwrite,
    // so a name already taken ends in the error below instead of replacing a copy.
    const QString aside = file + QStringLiteral(".danificado-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(file, aside))
        throw reporting::ReportError(
            QStringLiteral(
                "O arquivo de filtros salvos \"%1\" está danificado e não pôde ser guardado à parte; "
                "os filtros não foram salvos para não perder o que ele contém.")
                .arg(QDir::toNativeSeparators(file)));
}

// Writes a code as plain digits whatever the computer's locale: 1234567 becomes "1234567", with no
// grouping and no exponent, so that it can be read back from the option text.
QString number(double value)
{
    return QLocale::c().toString(value, 'f', 0);
}

// Writes a date either fixed or as a distance from `today`. The relative form is worked out again
// from the day given when the set is applied, so a set saved with "ontem" moves along with the
// calendar.
QString day(const QDate &date, bool relative, const QDate &today)
{
    if (!relative)
        return formats::formatFixedDate(date);
    // Negative for the past: three days ago gives "hoje-3" and tomorrow "hoje+1". The sign is
    // written apart, which is why the number goes in as its absolute value.
    const qint64 days = today.daysTo(date);
    if (days == 0)
        return QStringLiteral("hoje");
    if (days == -1)
        return QStringLiteral("ontem");
    return QStringLiteral("hoje%1%2").arg(days < 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(std::abs(days));
}

// Looks the order up by its key and asks for that same key back, so a Null answer means that no
// such order was found.
bool orderExists(double order)
{
    const QString key = QStringLiteral("ID_TABELA_PCP");
    return session::BuscaValorCampo(QStringLiteral("KEPLO_PCP.TABELA_PCP"), key, key, QString(),
                                    db::TaggedValue::real(order))
               .tag() != db::VariantTag::Null;
}

// Sets the window's controls as a person would, running the click and exit handlers; what is not
// named keeps what the window holds. Throws what those handlers throw.
void applyTo(TF_RMapeamentoDesossaV6 &window, const DeboningMapFilters &filters)
{
    // selectLineById does the selecting and its result tells whether the line was there; this runs
    // first, so an unavailable line stops the work before other controls change.
    if (filters.linha && !window.selectLineById(*filters.linha))
        throw std::invalid_argument(lineUnavailable(*filters.linha).toStdString());
    if (filters.semAbate || filters.abate) {
        // When both options are given, sem-abate wins: the box is cleared, though the dates are
        // still filled in below.
        window.cbFiltrarDataAbate()->setChecked(!filters.semAbate);
        // setChecked does not emit clicked(), so the handler is called by hand for its effects to
        // follow the new state.
        window.cbFiltrarDataAbateClick(window.cbFiltrarDataAbate());
    }
    if (filters.abate) {
        window.cxDateEditDataAbate()->setDate(filters.abate->first);
        window.cxDateEditDataAbateFinal()->setDate(filters.abate->second);
    }
    if (filters.desossa) {
        window.cbFiltrarDataDesossa()->setChecked(true);
        window.cbFiltrarDataDesossaClick(window.cbFiltrarDataDesossa());
        window.cxDateEditDataDesossaInicial()->setDateTime(filters.desossa->first);
        window.cxDateEditDataDesossaFinal()->setDateTime(filters.desossa->second);
    }
    if (!filters.ops.isEmpty()) {
        // The control holds one order a line, while the option text separates them with commas;
        // filtersText does the reverse.
        window.edtOrdemProducao()->setPlainText(filters.ops.join(QLatin1Char('\n')));
        window.edtOrdemProducaoExit(window.edtOrdemProducao());
    }
    // The test is for a value being present, not for its being nonzero: a 0 is also written and
    // its exit handler run, which applySavedFilters relies on to clear an old code.
    if (filters.familia) {
        window.edtFamilia()->setValue(*filters.familia);
        window.edtFamiliaExit(window.edtFamilia());
    }
    if (filters.habilitacao) {
        window.edtHabilitacao()->setValue(*filters.habilitacao);
        window.edtHabilitacaoExit(window.edtHabilitacao());
    }
    // These options can only switch a box off. Whoever needs the others on must check them before
    // this call, as applySavedFilters does.
    if (filters.semSequestro)
        window.cbCamarasSequestro()->setChecked(false);
    if (filters.semPeso)
        window.ckbExibePeso()->setChecked(false);
    if (filters.semHorario)
        window.ckbExibeHorario()->setChecked(false);
    if (filters.semLegenda)
        window.CkB_ExibirLegenda()->setChecked(false);
}

} // namespace

SavedFilters::SavedFilters(const QString &owner, const QString &file) : m_owner(owner), m_file(file) {}

QString SavedFilters::defaultFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("R13/filtros-salvos.json"));
}

// Builds the key under which sets are stored from the database user and the current company, such
// as "USUARIO@12", so the same user has separate sets in each company. A NULL company counts as 0.
QString SavedFilters::ownerOf(db::Connection &connection)
{
    db::Query query(connection,
                    {QStringLiteral("SELECT TRIM(USER) USUARIO, KEPLO.PKG_KEPLO.GET_EMPRESA EMPRESA"),
                     QStringLiteral("  FROM DUAL")});
    query.open();
    const db::Field &company = query.fieldByName(QStringLiteral("EMPRESA"));
    return query.fieldByName(QStringLiteral("USUARIO")).asString() + QLatin1Char('@') +
           (company.isNull() ? QStringLiteral("0") : number(company.asDouble()));
}

// Gives the owner's sets in the file's order. An owner without an entry gives an empty list;
// entries without a name are passed over, and because save and remove start from this list, they
// are gone after the next change.
std::vector<SavedFilters::Set> SavedFilters::sets() const
{
    std::vector<Set> out;
    for (const QJsonValue &entry : readAll(m_file)[m_owner].toArray()) {
        const QJsonObject set = entry.toObject();
        const QString name = set[kNome].toString().trimmed();
        if (!name.isEmpty())
            out.push_back(Set{name, set[kFiltros].toString()});
    }
    return out;
}

QStringList SavedFilters::names() const
{
    QStringList out;
    for (const Set &set : sets())
        out << set.name;
    return out;
}

std::optional<QString> SavedFilters::text(const QString &name) const
{
    // The comparison is exact, capitals and spaces included, so the name should be passed as
    // names() gives it.
    for (const Set &set : sets()) {
        if (set.name == name)
            return set.text;
    }
    return std::nullopt;
}

void SavedFilters::save(const QString &name, const QString &optionsText)
{
    // A name of spaces alone is refused because sets() would skip it when reading back.
    if (name.trimmed().isEmpty())
        throw std::invalid_argument("Informe um nome para os filtros.");
    std::vector<Set> all = sets();
    // Names are stored trimmed, so the search trims as well; otherwise " Turno 1" would be added
    // beside "Turno 1". A set found keeps its place in the list and only its text changes.
    const auto same =
        std::find_if(all.begin(), all.end(), [&](const Set &set) { return set.name == name.trimmed(); });
    if (same != all.end())
        same->text = optionsText;
    else
        all.push_back(Set{name.trimmed(), optionsText});
    write(all);
}

void SavedFilters::remove(const QString &name)
{
    std::vector<Set> all = sets();
    const auto same = std::find_if(all.begin(), all.end(), [&](const Set &set) { return set.name == name; });
    // An unknown name leaves the file untouched.
    if (same == all.end())
        return;
    all.erase(same);
    write(all);
}

void SavedFilters::write(const std::vector<Set> &sets)
{
    bool damaged = false;
    // The whole file is read again because it also holds the other owners' sets, which must go
    // back unchanged.
    QJsonObject all = readAll(m_file, &damaged);
    // This comes before any writing: if the damaged file cannot be moved, the exception leaves it
    // where it is.
    if (damaged)
        keepDamagedAside(m_file);
    QJsonArray array;
    for (const Set &set : sets)
        array.append(QJsonObject{{kNome, set.name}, {kFiltros, set.text}});
    // Replaces this owner's array entirely, so `sets` must be the full list and not just the
    // changed set.
    all[m_owner] = array;
    // On a first save the folder may not exist yet.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    reporting::SafeFileWriter file(m_file);
    const QByteArray bytes = QJsonDocument(all).toJson();
    // A short write is reported through fail() ahead of commit(), for instance on a full disk.
    if (file.device()->write(bytes) != bytes.size())
        file.fail(file.device()->errorString());
    file.commit();
}

// Writes the window's filters as option lines that DeboningMapFilters::parse reads. Options
// without a value to keep are left out, but a slaughter line is written in either case, as dates
// or as sem-abate. With `relativeDates` the days are counted from `today`.
QString filtersText(TF_RMapeamentoDesossaV6 &window, bool relativeDates, const QDate &today)
{
    // The snapshot a request would take; the family code and the order lines are not part of it.
    const RelatorioParametros p = window.reportParameters();
    QStringList lines;
    // 0 stands for no line here, so a set saved that way leaves the line alone when applied.
    if (p.idLinhaProducao != 0)
        lines << QStringLiteral("linha=") + number(p.idLinhaProducao);
    if (p.filtrarDataAbate == 1)
        lines << QStringLiteral("abate=%1:%2")
                     .arg(day(p.dataAbate, relativeDates, today),
                          day(p.dataAbateFinal, relativeDates, today));
    else
        lines << QStringLiteral("sem-abate");
    if (p.filtrarDataDesossa == 1) {
        const QString time = QStringLiteral("HH:mm:ss");
        // Only the days become relative; the times stay as they are, as in "desossa=ontem
        // 06:00:00:hoje 05:59:59".
        lines << QStringLiteral("desossa=%1 %2:%3 %4")
                     .arg(day(p.dataDesossaInicial.date(), relativeDates, today),
                          p.dataDesossaInicial.time().toString(time),
                          day(p.dataDesossaFinal.date(), relativeDates, today),
                          p.dataDesossaFinal.time().toString(time));
    }
    QStringList orders;
    // Blank lines and outer spaces are dropped, so the lines "12", "" and " 15" become
    // "ops=12,15".
    for (const QString &order : window.edtOrdemProducao()->toPlainText().split(QLatin1Char('\n'))) {
        if (!order.trimmed().isEmpty())
            orders << order.trimmed();
    }
    if (!orders.isEmpty())
        lines << QStringLiteral("ops=") + orders.join(QLatin1Char(','));
    // A code of 0 is not written; applySavedFilters puts 0 back for a family or qualification that
    // the text does not name.
    if (window.edtFamilia()->Value() != 0)
        lines << QStringLiteral("familia=") + number(window.edtFamilia()->Value());
    if (p.idDestinoAbate != 0)
        lines << QStringLiteral("habilitacao=") + number(p.idDestinoAbate);
    // Print options are written only when off, since applySavedFilters checks them all before
    // applying a set.
    if (!p.cbCamarasSequestro)
        lines << QStringLiteral("sem-sequestro");
    if (!p.ckbExibePeso)
        lines << QStringLiteral("sem-peso");
    if (!p.ckbExibeHorario)
        lines << QStringLiteral("sem-horario");
    if (!p.CkB_ExibirLegenda)
        lines << QStringLiteral("sem-legenda");
    return lines.join(QLatin1Char('\n'));
}

// Applies a saved text and returns labels of what was left out, for entries that have since
// disappeared or are closed to this user. Parsing comes first, so a malformed text throws before
// the window is touched.
QStringList applySavedFilters(TF_RMapeamentoDesossaV6 &window, const QString &optionsText, const QDate &today)
{
    DeboningMapFilters filters = DeboningMapFilters::parse(optionsText, today);
    QStringList dropped;
    // The test itself selects the line. One that cannot be chosen is cleared from `filters`,
    // because applyTo would throw for it; the window then keeps its current line.
    if (filters.linha && !window.selectLineById(*filters.linha)) {
        dropped << QStringLiteral("linha %1").arg(number(*filters.linha));
        filters.linha.reset();
    }
    // A code without a label is removed here, before the exit handler in applyTo could stop on it;
    // further down it is replaced by 0.
    if (filters.familia && !familyLabel(*filters.familia)) {
        dropped << QStringLiteral("família %1").arg(number(*filters.familia));
        filters.familia.reset();
    }
    if (filters.habilitacao && !qualificationLabel(*filters.habilitacao)) {
        dropped << QStringLiteral("habilitação %1").arg(number(*filters.habilitacao));
        filters.habilitacao.reset();
    }
    QStringList orders;
    for (const QString &order : filters.ops) {
        // Each order is looked up on its own, so one that is gone does not cost the others:
        // "12,15" without order 15 applies 12 and reports "ordem 15".
        if (orderExists(order.toDouble()))
            orders << order;
        else
            dropped << QStringLiteral("ordem %1").arg(order);
    }
    filters.ops = orders;
    // What the set does not name goes back to the window's default, not to what was there.
    for (QCheckBox *option : {window.cbCamarasSequestro(), window.ckbExibePeso(), window.ckbExibeHorario(),
                              window.CkB_ExibirLegenda()})
        option->setChecked(true);
    // The deboning filter starts off, and applyTo turns it on again only if the set has a period.
    window.cbFiltrarDataDesossa()->setChecked(false);
    window.cbFiltrarDataDesossaClick(window.cbFiltrarDataDesossa());
    // applyTo skips an empty order list, so the old orders have to be cleared here, also when
    // every saved order was dropped.
    window.edtOrdemProducao()->setPlainText(QString());
    window.edtOrdemProducaoExit(window.edtOrdemProducao());
    // An explicit 0 makes applyTo write the field and run its exit handler, where an absent value
    // would leave the previous code standing.
    if (!filters.familia)
        filters.familia = 0.0;
    if (!filters.habilitacao)
        filters.habilitacao = 0.0;
    // Must follow the resets above, which would otherwise undo the set's own options.
    applyTo(window, filters);
    return dropped;
}

} // namespace r13::report
