#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace r13::framework {

// Where a report goes and which of its pages.
struct PrintRequest {
    enum class Destination { Printer, PdfFile, ReportFile };

    Destination destination = Destination::Printer;
    QString printerName; // the printer's queue, for Destination::Printer
    QString path;        // the file, for the two file destinations
    int fromPage = 0;    // from 1; 0 for the first page
    int toPage = 0;      // 0 for the last page
};

// The print dialog of the preview and of the report window: a printer of the system, a PDF file
// or a report file (which the preview opens again), and all pages or a range. Without a printer
// installed the files are still offered. A file is offered in the folder last written to
// (ui::startFolder). OK checks the file name before the dialog closes.
class PrintSetupDialog : public QDialog {
    Q_OBJECT

public:
    // `pageCount` bounds the range; 0 when the pages are not laid out yet.
    explicit PrintSetupDialog(int pageCount, const QString &documentName, QWidget *parent = nullptr);

    PrintRequest request() const;

    static inline const QString PdfSuffix = QStringLiteral("pdf");
    static inline const QString ReportFileSuffix = QStringLiteral("r13");
    // What the range's end shows while the page count is unknown (its value is then 0).
    static inline const QString LastPageText = QStringLiteral("última");

    QRadioButton *printerChoice() const { return m_printer; }
    QComboBox *printers() const { return m_printers; }
    QRadioButton *pdfChoice() const { return m_pdf; }
    QRadioButton *reportFileChoice() const { return m_reportFile; }
    QLineEdit *fileName() const { return m_path; }
    QRadioButton *allPages() const { return m_all; }
    QRadioButton *pageRange() const { return m_range; }
    QSpinBox *fromPage() const { return m_from; }
    QSpinBox *toPage() const { return m_to; }

    void accept() override;

private:
    void destinationChanged();
    void browse();
    QString suffix() const;

    QRadioButton *m_printer = nullptr;
    QComboBox *m_printers = nullptr;
    QRadioButton *m_pdf = nullptr;
    QRadioButton *m_reportFile = nullptr;
    QLineEdit *m_path = nullptr;
    QToolButton *m_browse = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_range = nullptr;
    QSpinBox *m_from = nullptr;
    QSpinBox *m_to = nullptr;
};

} // namespace r13::framework
