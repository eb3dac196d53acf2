#pragma once

#include <QString>
#include <stdexcept>

namespace r13::reporting {

// A failure of the engine or of a device (file, printer, archive). The message is Portuguese and
// meant for the user; the engine never shows it itself.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace r13::reporting
