#include "ui/FileDialogs.h"

#include "ui/QtTranslations.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace r13::ui {

namespace {

// Columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int ModifiedColumn = 3;

class BrazilianFileFormats : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == SizeColumn && !files->isDir(source))
            return brazilianFileSize(files->size(source));
        if (index.column() == ModifiedColumn)
            return brazilianFileTime(files->lastModified(source));
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

QString brazilianFileSize(qint64 bytes)
{
    return brazilianLocale().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

QString brazilianFileTime(const QDateTime &modified)
{
    return modified.isValid() ? modified.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

void useBrazilianFileFormats(QFileDialog *dialog)
{
    dialog->setProxyModel(new BrazilianFileFormats(dialog));
}

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter)
{
    QFileDialog dialog(parent, caption, path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    useBrazilianFileFormats(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace r13::ui
