// The library's C interface. No C++ exception leaves it. Each export returns 0 when done and 1
// when it failed, keeps the reason for R13LastError and, for a host that reads no results,
// reports the failure as FailureReport.h describes. The library's Qt side starts on the first
// call and stops in LibExit.
#define R13_BUILDING_LIBRARY
#include "host/FailureReport.h"
#include "host/HostRequests.h"
#include "host/Library.h"
#include "host/PdfRequest.h"
#include "r13.h"
#include "session/SystemEncoding.h"
#include "ui/Abort.h"
#include "ui/EventGuard.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

std::string &lastError()
{
    static std::string text; // system 8-bit encoding
    return text;
}

// Runs the export's work; true when done. On failure keeps the text for R13LastError and in
// `message`.
template <class Work> bool runExport(Work &&work, QString &message) noexcept
{
    try {
        lastError().clear();
        work();
        return true;
    } catch (const r13::ui::EAbort &) {
        // The silent abort: whoever raised it has already told the user; nothing failed.
        return true;
    } catch (const std::exception &error) {
        r13::ui::logFailure(std::current_exception());
        try {
            message = QString::fromUtf8(error.what());
        } catch (...) {
        }
    } catch (...) {
    }
    try {
        if (message.isEmpty())
            message = QStringLiteral("Erro desconhecido.");
        const QByteArray encoded = r13::session::toSystemEncoding(message);
        lastError().assign(encoded.constData(), size_t(encoded.size()));
    } catch (...) {
        lastError() = "Erro desconhecido.";
    }
    return false;
}

// An export of the host's four: a failure is also shown when the mode says so.
template <class Work> int hostExport(Work &&work) noexcept
{
    QString message;
    if (runExport(std::forward<Work>(work), message))
        return 0;
    try {
        r13::host::showFailure(r13::host::failureMode(), message);
    } catch (...) {
        // The result and R13LastError still carry the failure.
    }
    return 1;
}

// Called by the export itself once every C++ object of the call is gone, as a host may unwind
// straight past this frame.
void raiseIfFailed(int result) noexcept
{
    if (result != 0)
        r13::host::raiseFailure(r13::host::failureMode(), lastError().c_str());
}

} // namespace

extern "C" {

R13_API int R13_CALL DBSyncXE(void *, void *, const char *connectionText)
{
    const int result = hostExport([&] {
        if (!connectionText)
            throw std::runtime_error("O texto de conexão não foi informado (ponteiro nulo).");
        r13::host::connectSession(r13::host::startedLibrary(), QByteArray(connectionText));
    });
    raiseIfFailed(result);
    return result;
}

R13_API int R13_CALL SetEmpresa(double codigo)
{
    const int result = hostExport([&] { r13::host::selectCompany(r13::host::startedLibrary(), codigo); });
    raiseIfFailed(result);
    return result;
}

R13_API int R13_CALL Ex_F_RMapeamentoDesossaV6(void *, unsigned char modal)
{
    const int result = hostExport([&] { r13::host::showReport(r13::host::startedLibrary(), modal != 0); });
    raiseIfFailed(result);
    return result;
}

R13_API int R13_CALL LibExit(void)
{
    const int result = hostExport([&] { r13::host::stopLibrary(); });
    raiseIfFailed(result);
    return result;
}

// Batch output for hosts that read results: never a box, never an exception.
R13_API int R13_CALL R13RenderPdf(const char *options, const char *outPath)
{
    QString message;
    return runExport(
               [&] {
                   if (!outPath)
                       throw std::runtime_error("O arquivo PDF não foi informado (ponteiro nulo).");
                   r13::host::renderPdf(r13::host::startedLibrary(), QByteArray(options ? options : ""),
                                        QString::fromLocal8Bit(outPath));
               },
               message)
               ? 0
               : 1;
}

R13_API const char *R13_CALL R13LastError(void)
{
    return lastError().c_str();
}

} // extern "C"
