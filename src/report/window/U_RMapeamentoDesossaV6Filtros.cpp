// The deboning-map window's saved filters: a "Filtros" menu on the tool bar that saves the
// window's filters under a name and loads them back.
#include "framework/RequestProgress.h"
#include "report/window/SavedFilters.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"
#include "ui/EventGuard.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPushButton>
#include <QToolButton>

namespace r13::report {

namespace {

SavedFilters storeOf(db::Connection &connection)
{
    return SavedFilters(SavedFilters::ownerOf(connection));
}

// Replacing the file syncs it to the disk: done aside, the window served meanwhile. What the
// write throws comes out here, to be shown as before.
void writeAside(QWidget *parent, std::function<void()> write)
{
    framework::RequestProgress progress(parent);
    const framework::RequestProgress::Stretch writing(progress, framework::RequestProgress::Work::Writing);
    progress.runAside([write = std::move(write)] {
        // One change of the file at a time, as when the window's thread wrote it: each reads the
        // sets of the others before it writes them back.
        static QMutex oneAtATime;
        const QMutexLocker lock(&oneAtATime);
        write();
    });
}

} // namespace

void TF_RMapeamentoDesossaV6::setUpSavedFiltersMenu()
{
    QMenu *menu = addMenuButton(m_filtros, QStringLiteral("B_Filtros"), QStringLiteral("&Filtros"));
    // Listed when opened: another window of the same user may have saved a set meanwhile.
    connect(menu, &QMenu::aboutToShow, this, ui::guarded([this] { fillSavedFiltersMenu(); }));
}

void TF_RMapeamentoDesossaV6::fillSavedFiltersMenu()
{
    QMenu *menu = m_filtros->menu();
    menu->clear();
    const QStringList names = savedFilterSets();
    for (const QString &name : names) {
        QAction *load = menu->addAction(name);
        connect(load, &QAction::triggered, this,
                ui::guarded([this, load, name] { loadFiltersClick(load, name); }));
    }
    if (names.isEmpty())
        menu->addAction(QStringLiteral("(nenhum filtro salvo)"))->setEnabled(false);
    menu->addSeparator();
    QAction *save = menu->addAction(QStringLiteral("Salvar filtros atuais..."));
    connect(save, &QAction::triggered, this, ui::guarded([this, save] { saveFiltersClick(save); }));
    QMenu *remove = menu->addMenu(QStringLiteral("Excluir"));
    remove->setEnabled(!names.isEmpty());
    for (const QString &name : names) {
        QAction *one = remove->addAction(name);
        connect(one, &QAction::triggered, this,
                ui::guarded([this, one, name] { deleteFiltersClick(one, name); }));
    }
}

QStringList TF_RMapeamentoDesossaV6::savedFilterSets()
{
    return storeOf(session::Global_Library->DBXConnection).names();
}

void TF_RMapeamentoDesossaV6::saveFilters(const QString &name, bool relativeDates)
{
    db::Connection &connection = session::Global_Library->DBXConnection;
    const QDate today = session::DataHoraServidor().date();
    writeAside(this, [store = storeOf(connection), name,
                      text = filtersText(*this, relativeDates, today)]() mutable { store.save(name, text); });
}

QStringList TF_RMapeamentoDesossaV6::loadFilters(const QString &name)
{
    const std::optional<QString> text = storeOf(session::Global_Library->DBXConnection).text(name);
    if (!text)
        return {QStringLiteral("o conjunto \"%1\"").arg(name)};
    return applySavedFilters(*this, *text, session::DataHoraServidor().date());
}

void TF_RMapeamentoDesossaV6::saveFiltersClick(QObject *Sender)
{
    runProtected(Sender, [this](QObject *) {
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("SalvarFiltros"));
        dialog.setWindowTitle(QStringLiteral("Salvar filtros"));
        auto *form = new QFormLayout(&dialog);
        auto *name = new QLineEdit(&dialog);
        name->setObjectName(QStringLiteral("edtNomeFiltro"));
        name->setPlaceholderText(QStringLiteral("Linha 2 - turno manhã"));
        auto *relative = new QCheckBox(QStringLiteral("Datas relativas (hoje, ontem)"), &dialog);
        relative->setObjectName(QStringLiteral("ckbDatasRelativas"));
        relative->setChecked(true);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Salvar"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
        form->addRow(QStringLiteral("Nome:"), name);
        form->addRow(relative);
        form->addRow(buttons);
        const QStringList existing = savedFilterSets();
        // The dialog stays open until the name is one to save under: the person corrects it there.
        connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, name, existing] {
            const QString chosen = name->text().trimmed();
            if (chosen.isEmpty()) {
                ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Informe um nome para os filtros."));
                name->setFocus();
                return;
            }
            if (existing.contains(chosen) &&
                !ui::askYesNo(
                    QStringLiteral("Já existem filtros salvos com o nome \"%1\". Deseja substituí-los?")
                        .arg(chosen),
                    &dialog)) {
                name->setFocus();
                name->selectAll();
                return;
            }
            dialog.accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        if (dialog.exec() != QDialog::Accepted)
            return;
        saveFilters(name->text().trimmed(), relative->isChecked());
    });
}

void TF_RMapeamentoDesossaV6::loadFiltersClick(QObject *Sender, const QString &name)
{
    runProtected(Sender, [this, name](QObject *) {
        const QStringList dropped = loadFilters(name);
        if (!dropped.isEmpty())
            ui::showMessage(
                ui::MessageKind::Warning,
                QStringLiteral("Os filtros \"%1\" foram carregados sem o que não existe mais: %2.")
                    .arg(name, dropped.join(QStringLiteral(", "))));
    });
}

void TF_RMapeamentoDesossaV6::deleteFiltersClick(QObject *Sender, const QString &name)
{
    runProtected(Sender, [this, name](QObject *) {
        if (ui::askYesNo(QStringLiteral("Excluir os filtros salvos \"%1\"?").arg(name), this))
            writeAside(this, [store = storeOf(session::Global_Library->DBXConnection), name]() mutable {
                store.remove(name);
            });
    });
}

} // namespace r13::report
