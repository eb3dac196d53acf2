#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace r13::host {

// One file a command reads or writes, named by the option that gives it.
struct NamedPath {
    QString what; // "--out", "o banco de dados da conexão"
    QString path;
};

// Whether two names lead to one file: the canonical paths of files that exist (links followed),
// else the canonical folder with the file's name, else the absolute cleaned path; without
// regard to case on Windows.
bool samePath(const QString &a, const QString &b);

// The message refusing a run whose outputs would replace one another or one of its inputs, or
// nothing when every output has a file of its own.
std::optional<QString> outputConflict(const QList<NamedPath> &outputs, const QList<NamedPath> &inputs);

} // namespace r13::host
