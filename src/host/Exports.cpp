// The library's C interface. No exception leaves it: each export returns 0 when done and 1
// when it failed, and keeps the reason for R13LastError.
#define R13_BUILDING_LIBRARY
#include "host/HostRequests.h"
#include "host/Library.h"
#include "host/PdfRequest.h"
#include "r13.h"
#include "session/SystemEncoding.h"
#include "ui/Abort.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <stdexcept>

namespace {

QByteArray &lastError()
{
    static QByteArray text;
    return text;
}

r13::host::Library &library()
{
    if (r13::host::Library *live = r13::host::Library::instance())
        return *live;
    const QString reason = r13::host::loadError();
    throw std::runtime_error(("A biblioteca não foi iniciada" +
                              (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) +
                              QStringLiteral("."))
                                 .toStdString());
}

template <class Work> int runExport(Work &&work) noexcept
{
    try {
        lastError().clear();
        work();
        return 0;
    } catch (const r13::ui::EAbort &) {
        // The silent abort: whoever raised it has already told the user; nothing failed.
        return 0;
    } catch (const std::exception &error) {
        try {
            lastError() = r13::session::toSystemEncoding(QString::fromUtf8(error.what()));
        } catch (...) {
            lastError() = QByteArray();
        }
    } catch (...) {
        lastError() = QByteArray("Erro desconhecido.");
    }
    return 1;
}

} // namespace

extern "C" {

R13_API int R13_CALL DBSyncXE(void *, void *, const char *connectionText)
{
    return runExport([&] {
        if (!connectionText)
            throw std::runtime_error("O texto de conexão não foi informado (ponteiro nulo).");
        r13::host::connectSession(library(), QByteArray(connectionText));
    });
}

R13_API int R13_CALL SetEmpresa(double codigo)
{
    return runExport([&] { r13::host::selectCompany(library(), codigo); });
}

R13_API int R13_CALL Ex_F_RMapeamentoDesossaV6(void *, unsigned char modal)
{
    return runExport([&] { r13::host::showReport(library(), modal != 0); });
}

R13_API int R13_CALL LibExit(void)
{
    return runExport([&] {
        // After an unload there is nothing left to release.
        if (r13::host::Library *live = r13::host::Library::instance())
            live->exit();
    });
}

R13_API int R13_CALL R13RenderPdf(const char *options, const char *outPath)
{
    return runExport([&] {
        if (!outPath)
            throw std::runtime_error("O arquivo PDF não foi informado (ponteiro nulo).");
        r13::host::renderPdf(library(), QByteArray(options ? options : ""), QString::fromLocal8Bit(outPath));
    });
}

R13_API const char *R13_CALL R13LastError(void)
{
    return lastError().constData();
}

} // extern "C"
