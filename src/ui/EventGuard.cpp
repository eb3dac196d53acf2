#include "ui/EventGuard.h"

#include "ui/Abort.h"
#include "ui/Messages.h"

#include <QString>
#include <QtGlobal>
#include <new>

namespace r13::ui {

namespace {

QString messageOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return {};
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Memória insuficiente para concluir a operação.");
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? QStringLiteral("Erro inesperado.") : text;
    } catch (...) {
        return QStringLiteral("Erro inesperado.");
    }
}

FailureLogger &failureLogger()
{
    static FailureLogger logger;
    return logger;
}

} // namespace

void setFailureLogger(FailureLogger logger)
{
    failureLogger() = std::move(logger);
}

void logFailure(const std::exception_ptr &error) noexcept
{
    try {
        if (error && failureLogger())
            failureLogger()(error);
    } catch (...) {
        // A log that cannot be written never hides the failure itself.
    }
}

void reportException(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    logFailure(error);
    try {
        const QString text = messageOf(error);
        if (!text.isEmpty())
            showMessage(MessageKind::Error, text);
    } catch (...) {
        // The message box itself failed; there is nobody left to tell but the log.
        qWarning("r13: an error could not be shown");
    }
}

} // namespace r13::ui
