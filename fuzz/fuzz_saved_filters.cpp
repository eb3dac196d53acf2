// The saved-filters file (JSON written by any hand or program) and a set's filter text. Input: the
// file's content, a zero byte, the filter text to save.
#include "FuzzCheck.h"
#include "report/request/DeboningMapFilters.h"
#include "report/window/SavedFilters.h"
#include "reporting/model/ReportError.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

using r13::fuzz::check;
using r13::fuzz::InputReader;
using r13::report::DeboningMapFilters;
using r13::report::SavedFilters;

namespace {

QTemporaryDir *folder = nullptr;

void checkFilterText(const QString &text)
{
    try {
        const DeboningMapFilters filters = DeboningMapFilters::parse(text, QDate(2026, 12, 16));
        if (filters.abate)
            check(filters.abate->first.isValid() && filters.abate->second.isValid(), "an invalid date", text);
        if (filters.desossa)
            check(filters.desossa->first.isValid() && filters.desossa->second.isValid(), "an invalid moment",
                  text);
    } catch (const std::invalid_argument &error) {
        check(*error.what() != '\0', "a refusal without a message", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir dir;
    folder = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputReader in(data, size);
    const QByteArray json = in.field();
    const QString text = QString::fromUtf8(in.rest());
    checkFilterText(text);

    const QString path = folder->filePath(QStringLiteral("filtros-salvos.json"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(json) == json.size(), "cannot write the file");
    }
    SavedFilters store(QStringLiteral("DEMO@1"), path);
    const QStringList names = store.names();
    for (const QString &name : names) {
        check(!name.trimmed().isEmpty(), "a blank set name is listed");
        check(store.text(name).has_value(), "a listed set has no text", name);
        if (const auto saved = store.text(name))
            checkFilterText(*saved);
    }
    try {
        store.save(QStringLiteral("Novo"), text);
    } catch (const r13::reporting::ReportError &) {
        return 0;
    }
    const QStringList after = store.names();
    check(after.contains(QStringLiteral("Novo")) && store.text(QStringLiteral("Novo")) == text,
          "a saved set does not come back", text);
    for (const QString &name : names)
        check(after.contains(name), "saving lost a set", name);
    return 0;
}
