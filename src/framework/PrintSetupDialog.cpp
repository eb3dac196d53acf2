#include "framework/PrintSetupDialog.h"

#include "ui/FileDialogs.h"
#include "ui/FileFolders.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace r13::framework {

namespace {

constexpr int MaximumPage = 999999;

// A name a file system takes: the document's name without the characters paths reserve.
QString fileBaseName(const QString &documentName)
{
    QString name = documentName.trimmed();
    for (const QChar reserved : QStringLiteral("\\/:*?\"<>|"))
        name.replace(reserved, QLatin1Char('-'));
    return name.isEmpty() ? QStringLiteral("relatorio") : name;
}

} // namespace

PrintSetupDialog::PrintSetupDialog(int pageCount, const QString &documentName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintSetupDialog"));
    setWindowTitle(QStringLiteral("Imprimir"));

    auto *destination = new QGroupBox(QStringLiteral("Destino"), this);
    auto *destinationGrid = new QGridLayout(destination);
    m_printer = new QRadioButton(QStringLiteral("&Impressora:"), destination);
    m_printers = new QComboBox(destination);
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    m_printers->addItems(queues);
    const int byDefault = queues.indexOf(QPrinterInfo::defaultPrinterName());
    m_printers->setCurrentIndex(byDefault >= 0 ? byDefault : 0);
    if (queues.isEmpty()) {
        m_printers->addItem(QStringLiteral("Nenhuma impressora instalada"));
        m_printer->setEnabled(false);
    }
    m_pdf = new QRadioButton(QStringLiteral("Arquivo &PDF"), destination);
    m_reportFile =
        new QRadioButton(QStringLiteral("Arquivo de &relatório (abre de novo na visualização)"), destination);
    m_path = new QLineEdit(destination);
    m_path->setMinimumWidth(320);
    m_browse = new QToolButton(destination);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Escolher o arquivo"));
    auto *fileLabel = new QLabel(QStringLiteral("&Arquivo:"), destination);
    fileLabel->setBuddy(m_path);
    destinationGrid->addWidget(m_printer, 0, 0);
    destinationGrid->addWidget(m_printers, 0, 1, 1, 2);
    destinationGrid->addWidget(m_pdf, 1, 0, 1, 3);
    destinationGrid->addWidget(m_reportFile, 2, 0, 1, 3);
    destinationGrid->addWidget(fileLabel, 3, 0);
    destinationGrid->addWidget(m_path, 3, 1);
    destinationGrid->addWidget(m_browse, 3, 2);

    auto *pages = new QGroupBox(QStringLiteral("Páginas"), this);
    auto *pagesRow = new QHBoxLayout(pages);
    m_all = new QRadioButton(QStringLiteral("&Todas"), pages);
    m_range = new QRadioButton(QStringLiteral("&De"), pages);
    m_from = new QSpinBox(pages);
    m_to = new QSpinBox(pages);
    const int last = pageCount > 0 ? pageCount : MaximumPage;
    m_from->setRange(1, last);
    m_from->setValue(1);
    if (pageCount > 0) {
        m_to->setRange(1, last);
        m_to->setValue(pageCount);
    } else {
        // The pages are not laid out yet: the range runs to the last page, whichever it is.
        m_to->setRange(0, last);
        m_to->setSpecialValueText(LastPageText);
        m_to->setValue(0);
    }
    pagesRow->addWidget(m_all);
    pagesRow->addSpacing(12);
    pagesRow->addWidget(m_range);
    pagesRow->addWidget(m_from);
    pagesRow->addWidget(new QLabel(QStringLiteral("a"), pages));
    pagesRow->addWidget(m_to);
    pagesRow->addStretch();
    m_all->setChecked(true);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintSetupDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(destination);
    layout->addWidget(pages);
    layout->addWidget(buttons);

    m_path->setText(QDir::toNativeSeparators(
        QDir(ui::startFolder()).filePath(fileBaseName(documentName) + QLatin1Char('.') + PdfSuffix)));
    (queues.isEmpty() ? m_pdf : m_printer)->setChecked(true);
    for (QRadioButton *choice : {m_printer, m_pdf, m_reportFile})
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                destinationChanged();
        });
    connect(m_browse, &QToolButton::clicked, this, &PrintSetupDialog::browse);
    const auto chooseRange = [this] { m_range->setChecked(true); };
    connect(m_from, qOverload<int>(&QSpinBox::valueChanged), this, chooseRange);
    connect(m_to, qOverload<int>(&QSpinBox::valueChanged), this, chooseRange);
    destinationChanged();
}

QString PrintSetupDialog::suffix() const
{
    return m_reportFile->isChecked() ? ReportFileSuffix : PdfSuffix;
}

void PrintSetupDialog::destinationChanged()
{
    const bool toFile = !m_printer->isChecked();
    m_printers->setEnabled(!toFile && m_printer->isEnabled());
    m_path->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    // The file's type follows the choice while the name still ends in the other type.
    const QString path = m_path->text();
    const QFileInfo info(path);
    const QString other = suffix() == PdfSuffix ? ReportFileSuffix : PdfSuffix;
    if (toFile && info.suffix().compare(other, Qt::CaseInsensitive) == 0)
        m_path->setText(path.left(path.size() - other.size()) + suffix());
}

void PrintSetupDialog::browse()
{
    const QString filter = m_reportFile->isChecked() ? QStringLiteral("Arquivos de relatório (*.r13)")
                                                     : QStringLiteral("Arquivos PDF (*.pdf)");
    const QString chosen = ui::askSaveFileName(this, QStringLiteral("Salvar como"), m_path->text(), filter);
    if (!chosen.isEmpty())
        m_path->setText(QDir::toNativeSeparators(chosen));
}

void PrintSetupDialog::accept()
{
    if (m_range->isChecked() && m_to->value() > 0 && m_from->value() > m_to->value()) {
        ui::showMessage(ui::MessageKind::Warning,
                        QStringLiteral("A página inicial (%1) é maior do que a final (%2).")
                            .arg(m_from->value())
                            .arg(m_to->value()));
        m_from->setFocus();
        return;
    }
    if (!m_printer->isChecked()) {
        QString path = m_path->text().trimmed();
        if (path.isEmpty()) {
            ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Informe o nome do arquivo a gravar."));
            m_path->setFocus();
            return;
        }
        QFileInfo info(QDir::fromNativeSeparators(path));
        if (info.isDir()) {
            ui::showMessage(ui::MessageKind::Warning,
                            QStringLiteral("\"%1\" é uma pasta: informe o nome do arquivo.").arg(path));
            m_path->setFocus();
            return;
        }
        if (!info.absoluteDir().exists()) {
            ui::showMessage(ui::MessageKind::Warning,
                            QStringLiteral("A pasta \"%1\" não existe.")
                                .arg(QDir::toNativeSeparators(info.absolutePath())));
            m_path->setFocus();
            return;
        }
        if (info.suffix().isEmpty())
            path += QLatin1Char('.') + suffix();
        m_path->setText(path);
    }
    QDialog::accept();
}

PrintRequest PrintSetupDialog::request() const
{
    PrintRequest request;
    if (m_pdf->isChecked())
        request.destination = PrintRequest::Destination::PdfFile;
    else if (m_reportFile->isChecked())
        request.destination = PrintRequest::Destination::ReportFile;
    request.printerName = m_printer->isEnabled() ? m_printers->currentText() : QString();
    request.path = QDir::fromNativeSeparators(m_path->text().trimmed());
    if (m_range->isChecked()) {
        request.fromPage = m_from->value();
        request.toPage = m_to->value();
    }
    return request;
}

} // namespace r13::framework
