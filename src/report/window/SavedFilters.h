#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace r13::db {
class Connection;
}

namespace r13::report {

class TF_RMapeamentoDesossaV6;

// Named sets of the report window's filters, kept on this computer per database user and company
// in "R13/filtros-salvos.json" of the user's configuration folder (never a password). A set is
// the window's filters as option lines (DeboningMapFilters), dates fixed or relative ("hoje").
class SavedFilters {
public:
    // `file` defaults to the user's configuration folder; `owner` names the user and company
    // ("DEMO@1"), whose sets are the only ones seen.
    SavedFilters(const QString &owner, const QString &file = defaultFile());

    static QString defaultFile();
    // The session's user and current company, as the owner of its sets. Throws DbError.
    static QString ownerOf(db::Connection &connection);

    QStringList names() const; // in the order they were saved
    std::optional<QString> text(const QString &name) const;
    // Adds or replaces the set `name`; the file is rewritten whole or not at all. Throws
    // reporting::ReportError when it cannot be written, std::invalid_argument for an empty name.
    void save(const QString &name, const QString &optionsText);
    void remove(const QString &name);

private:
    struct Set {
        QString name, text;
    };
    // The owner's sets, read once; entries that are no set (not an object, no name) are skipped.
    std::vector<Set> sets() const;
    void write(const std::vector<Set> &sets);

    QString m_owner;
    QString m_file;
};

// The window's filters as option lines. With relativeDates, dates become "hoje", "ontem" or
// "hoje-N" counted from `today` (the server's date), so the set follows the calendar.
QString filtersText(TF_RMapeamentoDesossaV6 &window, bool relativeDates, const QDate &today);

// Applies a saved set to the window, keeping what still exists: a line, family, qualification or
// order that the database no longer has (or the user no longer reaches) is left out. Returns what
// was left out, one Portuguese phrase each ("família 99"); empty when everything was applied.
// Throws std::invalid_argument for a set that cannot be read, DbError.
QStringList applySavedFilters(TF_RMapeamentoDesossaV6 &window, const QString &optionsText,
                              const QDate &today);

} // namespace r13::report
