#pragma once

#include <QLocale>
#include <QStringList>
#include <memory>

class QTranslator;
class QWidget;

namespace r13::ui {

// Portuguese (Brazil): the locale of every window of the library, whatever the system's. Month
// and day names of the calendars and the dates of the file dialogs come from it.
QLocale brazilianLocale();

// Gives `window` (and its children) the Brazilian locale.
void useBrazilianLocale(QWidget *window);

// Qt's own texts in Brazilian Portuguese while it lives: the file dialogs, the edit menu of every
// field, the buttons of the message boxes. Loads Qt's translation (qtbase_pt_BR.qm) from the
// first of `folders` that has it, else from Qt's own translations folder, and adds it to the
// running application: a host's own translators stay installed (ours is searched first, as the
// last one added). Removed again on destruction. Needs a QCoreApplication.
class QtTranslations {
public:
    explicit QtTranslations(const QStringList &folders = {});
    ~QtTranslations();
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    // The file loaded; empty when none was found (Qt's texts then stay English).
    QString file() const { return m_file; }

    static inline const QString BaseName = QStringLiteral("qtbase_pt_BR");

private:
    std::unique_ptr<QTranslator> m_translator;
    QString m_file;
};

} // namespace r13::ui
