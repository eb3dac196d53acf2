#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

namespace r13::ui {

namespace {

QString qtTranslationsFolder()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

} // namespace

QLocale brazilianLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void useBrazilianLocale(QWidget *window)
{
    if (window)
        window->setLocale(brazilianLocale());
}

QtTranslations::QtTranslations(const QStringList &folders) : m_translator(std::make_unique<QTranslator>())
{
    if (!QCoreApplication::instance())
        return;
    QStringList candidates = folders;
    candidates << qtTranslationsFolder();
    for (const QString &folder : candidates) {
        if (folder.isEmpty() || !m_translator->load(BaseName, folder))
            continue;
        m_file = QDir(folder).filePath(BaseName + QStringLiteral(".qm"));
        QCoreApplication::installTranslator(m_translator.get());
        return;
    }
}

QtTranslations::~QtTranslations()
{
    if (!m_file.isEmpty() && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
}

} // namespace r13::ui
