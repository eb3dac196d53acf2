#pragma once

#include <QProcess>
#include <QStringList>

// The Windows tests run under wine, which starts Linux's pdftotext but cannot wait for it.
#ifdef Q_OS_WIN
#define R13_SKIP_WITHOUT_PDFTOTEXT() QSKIP("pdftotext runs only in the Linux builds")
#else
#define R13_SKIP_WITHOUT_PDFTOTEXT() (void)0
#endif

namespace r13::test {

// The text of each page of a PDF file, as pdftotext (poppler-utils) reads it; empty when the
// file cannot be read.
inline QStringList pdfPageTexts(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends the last page with a form feed too
    return pages;
}

} // namespace r13::test
