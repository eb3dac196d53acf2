#pragma once

#include <QString>
#include <QStringList>

namespace r13::host {

// The connection text a host hands to DBSyncXE: NAME=VALUE lines ended by CR LF, a lone CR or a
// lone LF. Nothing is trimmed, so blanks around "=" belong to the name or the value; names are
// compared without regard to case and the first line of a name counts.
class ConnectionText {
public:
    explicit ConnectionText(const QString &text);

    // The value of the first line named `name`; empty when there is none.
    QString value(const QString &name) const;
    bool contains(const QString &name) const;

    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};

} // namespace r13::host
