// How long the report window leaves its events unserved, phase by phase, on a month: the real
// window's Visualiza (question answered Sim), the preview's saves, Abrir and find, the three
// exports, and the window's own Imprime to a PDF and to a report file. A 10 ms timer ticks on the window's
// thread; a phase's stall is the longest gap between two ticks that began in it. Then each phase once more
// with Cancelar clicked as soon as its progress shows (shown at once for this): the time from the click until
// the window is free.
//   bench_ui_stalls [PLANT_FILE]   (the month plant: 30 days x 1,200 carcasses, seed 7; a file
//   that exists is reused, one that does not is created there)
#include "Goal.h"
#include "framework/PreviewFind.h"
#include "framework/PrintSetupDialog.h"
#include "framework/RequestProgress.h"
#include "framework/U_Preview7.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/viewer/PageViewer.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>

using namespace r13;

namespace {

QProgressDialog *progressDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(widget);
            dialog && dialog->objectName() == QStringLiteral("ProgressoRelatorio"))
            return dialog;
    return nullptr;
}

// The phase a progress text names; empty for none.
QString phaseOfLabel(const QString &text)
{
    if (text.startsWith(QStringLiteral("Calculando")))
        return QStringLiteral("check");
    if (text.startsWith(QStringLiteral("Consultando")))
        return QStringLiteral("statement");
    if (text.startsWith(QStringLiteral("Lendo os dados")))
        return QStringLiteral("rows");
    if (text.startsWith(QStringLiteral("Gerando o relatório: legenda")))
        return QStringLiteral("legend");
    if (text.startsWith(QStringLiteral("Gerando")))
        return QStringLiteral("layout");
    return QString();
}

// The longest gap between two ticks of a 10 ms timer, by the phase it began in.
class StallMeter {
public:
    std::function<QString()> phaseNow;
    std::map<QString, qint64> longest;

    StallMeter()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(10);
    }
    // The phase the next gap belongs to, set just before a blocking call.
    void enter(const QString &phase)
    {
        tick();
        m_phase = phase;
    }
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        qint64 &worst = longest[m_phase];
        worst = std::max(worst, now - m_last);
        m_last = now;
        if (phaseNow)
            m_phase = phaseNow();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    QString m_phase = QStringLiteral("idle");
};

// Calls back when the preview's viewer paints with pages: page 1 is on screen.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<void()> painted) : m_painted(std::move(painted))
    {
        QApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // The viewer paints itself or its scroll area's viewport.
        auto *viewer = qobject_cast<reporting::PageViewer *>(watched);
        if (!viewer && watched->parent())
            viewer = qobject_cast<reporting::PageViewer *>(watched->parent());
        if (viewer && viewer->pages())
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};

class Driver {
public:
    Driver(report::TF_RMapeamentoDesossaV6 &window, const QString &folder)
        : m_window(window), m_folder(folder)
    {
        m_stalls.phaseNow = [this] { return phaseNow(); };
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(10);
    }

    void measureStalls();
    void measureCancels();
    void print();
    double monthFirstPage = -1;
    double monthCheck = -1; // Visualiza to the question: the size check

private:
    enum class Step { Idle, Visualiza, Export, Preview };

    QString phaseNow();
    void act();
    void answerDialogs(QWidget *modal);
    void runPreview(framework::TCF_Preview7 *preview);
    void visualiza();
    void exportTo(int kind, const QString &name);
    void imprime(const QString &phase, bool pdf);
    void saveFromPreview(framework::TCF_Preview7 *preview, const QString &phase, bool pdf);
    void openInPreview(framework::TCF_Preview7 *preview);
    void findInPreview(framework::TCF_Preview7 *preview);
    QString file(const QString &name) const { return m_folder + QLatin1Char('/') + name; }
    // The time from Cancelar to the end of the call `cancelled` timed, when it was clicked.
    void noteCancel(const QString &phase, const QElapsedTimer &call);

    report::TF_RMapeamentoDesossaV6 &m_window;
    QString m_folder;
    StallMeter m_stalls;
    QTimer m_timer;
    QString m_action = QStringLiteral("idle"); // what the driver started
    bool m_questionAnswered = false;
    bool m_previewRan = false;
    QString m_savePath; // for the next file dialog
    std::function<void(framework::PrintSetupDialog *)> m_printSetup;
    QString m_cancelPhase; // the phase to cancel, empty for none
    QElapsedTimer m_cancelClicked;
    std::map<QString, qint64> m_cancels;
    std::function<void(framework::TCF_Preview7 *)> m_previewScript;
    QElapsedTimer m_visualiza;
    double m_firstPage = -1;
    bool m_collectFirstPage = false;
    bool m_filesLeft = false;
};

QString Driver::phaseNow()
{
    QProgressDialog *progress = progressDialog();
    const QString labelled =
        progress && progress->isVisible() ? phaseOfLabel(progress->labelText()) : QString();
    if (m_action == QStringLiteral("visualiza")) {
        auto *preview = framework::CF_Preview7.data();
        if (preview && preview->isVisible()) {
            if (!labelled.isEmpty())
                return labelled;
            if (!preview->ppViewer1()->pages())
                return QStringLiteral("layout");
            return m_firstPage < 0 ? QStringLiteral("preview_open") : QStringLiteral("idle");
        }
        if (!labelled.isEmpty())
            return labelled;
        return m_questionAnswered ? QStringLiteral("statement") : QStringLiteral("check");
    }
    if (m_action.startsWith(QStringLiteral("imprime"))) {
        if (!labelled.isEmpty())
            return labelled;
        if (!m_questionAnswered)
            return QStringLiteral("check");
        return m_printSetup ? QStringLiteral("statement") : m_action;
    }
    // An export or a save: the request's own phases by their progress, the writing as the action.
    if (!labelled.isEmpty() && labelled != QStringLiteral("layout"))
        return labelled;
    return m_action;
}

void Driver::noteCancel(const QString &phase, const QElapsedTimer &call)
{
    Q_UNUSED(call)
    if (!m_cancelClicked.isValid()) {
        std::printf("cancel_%s: phase ended before Cancelar\n", qPrintable(phase));
        return;
    }
    m_cancels[phase] = m_cancelClicked.elapsed();
    m_cancelClicked.invalidate();
}

void Driver::act()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *progress = qobject_cast<QProgressDialog *>(modal)) {
        if (!m_cancelPhase.isEmpty() && !m_cancelClicked.isValid() && progress->isVisible()) {
            const QString labelled = phaseOfLabel(progress->labelText());
            const bool writing = labelled.isEmpty() || (labelled == QStringLiteral("layout") &&
                                                        m_action != QStringLiteral("visualiza"));
            const QString phase = writing ? m_action : labelled;
            if (phase == m_cancelPhase) {
                m_cancelClicked.start();
                progress->findChild<QPushButton *>()->click();
            }
        }
        return;
    }
    answerDialogs(modal);
}

void Driver::answerDialogs(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        if (box->text().contains(QStringLiteral("Continuar?"))) {
            if (!m_questionAnswered && m_action == QStringLiteral("visualiza") && monthCheck < 0)
                monthCheck = m_visualiza.nsecsElapsed() / 1e9;
            m_questionAnswered = true;
            for (QAbstractButton *button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::YesRole)
                    button->click();
            return;
        }
        std::printf("message: %s\n", qPrintable(box->text()));
        m_stalls.enter(QStringLiteral("idle"));
        box->accept();
        return;
    }
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        if (m_savePath.isEmpty())
            return;
        const QString path = std::exchange(m_savePath, QString());
        m_stalls.enter(m_action);
        // Chosen and accepted from a timer of its own, so that this one goes on answering whatever
        // the dialog asks before it closes (a question shown from accept() would wait forever).
        // The name is typed as a person would: selectFile() leaves a focused name field as it is.
        QTimer::singleShot(0, dialog, [dialog, path] {
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            else
                dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        return;
    }
    if (auto *setup = qobject_cast<framework::PrintSetupDialog *>(modal)) {
        if (!m_printSetup)
            return;
        const auto configure = std::exchange(m_printSetup, {});
        configure(setup);
        m_stalls.enter(m_action);
        QTimer::singleShot(0, setup, [setup] { setup->accept(); });
        return;
    }
    auto *preview = qobject_cast<framework::TCF_Preview7 *>(modal);
    if (preview && preview->isVisible() && preview->ppViewer1()->pages() && m_firstPage >= 0 &&
        !m_previewRan) {
        m_previewRan = true;
        // From a timer of its own: a timer is not run again while it runs, and this one must
        // answer the dialogs the script opens.
        QTimer::singleShot(0, preview, [this, preview] { runPreview(preview); });
    }
}

void Driver::runPreview(framework::TCF_Preview7 *preview)
{
    m_action = QStringLiteral("preview");
    m_stalls.enter(QStringLiteral("idle"));
    if (m_previewScript)
        m_previewScript(preview);
    m_stalls.enter(QStringLiteral("idle"));
    preview->close();
}

void Driver::visualiza()
{
    m_action = QStringLiteral("visualiza");
    m_questionAnswered = false;
    m_previewRan = false;
    m_firstPage = -1;
    PaintWatch paintWatch([this] {
        if (m_firstPage < 0)
            m_firstPage = m_visualiza.nsecsElapsed() / 1e9;
    });
    m_stalls.enter(QStringLiteral("check"));
    m_visualiza.start();
    m_window.B_Visualiza()->click();
    m_stalls.enter(QStringLiteral("idle"));
    m_action = QStringLiteral("idle");
}

void Driver::exportTo(int kind, const QString &name)
{
    static const char *const suffixes[] = {".xlsx", ".csv", ".json"};
    const QString path = file(QStringLiteral("cancel-") + name + QString::fromLatin1(suffixes[kind]));
    m_action = name;
    m_savePath = m_cancelPhase.isEmpty() ? file(name + QString::fromLatin1(suffixes[kind])) : path;
    auto *button = m_window.findChild<QToolButton *>(QStringLiteral("B_Exportar"));
    QElapsedTimer call;
    call.start();
    button->menu()->actions().at(kind)->trigger();
    m_stalls.enter(QStringLiteral("idle"));
    if (!m_cancelPhase.isEmpty()) {
        noteCancel(name, call);
        m_filesLeft = m_filesLeft || QFileInfo::exists(path);
    }
    m_action = QStringLiteral("idle");
}

// Imprime of the report window itself, to a file: the whole request, then the writing.
void Driver::imprime(const QString &phase, bool pdf)
{
    const QString path =
        file(QStringLiteral("imprime") + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".r13")));
    m_action = phase;
    m_questionAnswered = false;
    m_printSetup = [pdf, path](framework::PrintSetupDialog *setup) {
        (pdf ? setup->pdfChoice() : setup->reportFileChoice())->click();
        setup->fileName()->setText(path);
    };
    m_stalls.enter(QStringLiteral("check"));
    m_window.B_Imprime()->click();
    m_stalls.enter(QStringLiteral("idle"));
    if (!QFileInfo::exists(path))
        std::printf("%s: no file written\n", qPrintable(phase));
    m_action = QStringLiteral("idle");
}

void Driver::saveFromPreview(framework::TCF_Preview7 *preview, const QString &phase, bool pdf)
{
    const QString path =
        file((m_cancelPhase.isEmpty() ? QStringLiteral("mes") : QStringLiteral("cancel-mes")) +
             (pdf ? QStringLiteral(".pdf") : QStringLiteral(".r13")));
    m_action = phase;
    m_printSetup = [pdf, path](framework::PrintSetupDialog *setup) {
        (pdf ? setup->pdfChoice() : setup->reportFileChoice())->click();
        setup->fileName()->setText(path);
    };
    QElapsedTimer call;
    call.start();
    preview->B_Imprime()->click();
    m_stalls.enter(QStringLiteral("idle"));
    if (!m_cancelPhase.isEmpty()) {
        noteCancel(phase, call);
        m_filesLeft = m_filesLeft || QFileInfo::exists(path);
    }
    m_action = QStringLiteral("preview");
}

void Driver::openInPreview(framework::TCF_Preview7 *preview)
{
    m_action = QStringLiteral("open_r13");
    m_savePath = file(QStringLiteral("mes.r13"));
    QElapsedTimer call;
    call.start();
    preview->B_Abrir()->click();
    if (!m_cancelPhase.isEmpty())
        noteCancel(QStringLiteral("open_r13"), call);
    QApplication::processEvents(); // the opened pages painted
    m_stalls.enter(QStringLiteral("idle"));
    m_action = QStringLiteral("preview");
}

void Driver::findInPreview(framework::TCF_Preview7 *preview)
{
    m_action = QStringLiteral("find");
    framework::PreviewFind *find = preview->FindBar();
    find->open();
    find->wordBox()->setText(QStringLiteral("nenhures"));
    m_stalls.enter(QStringLiteral("find"));
    find->findNext();
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!find->searching())
            wait.quit();
    });
    poll.start(5);
    wait.exec();
    m_stalls.enter(QStringLiteral("idle"));
    find->closeBar();
    m_action = QStringLiteral("preview");
}

void Driver::measureStalls()
{
    m_previewScript = [this](framework::TCF_Preview7 *preview) {
        saveFromPreview(preview, QStringLiteral("save_pdf"), true);
        saveFromPreview(preview, QStringLiteral("save_r13"), false);
        openInPreview(preview);
        findInPreview(preview);
    };
    visualiza();
    exportTo(0, QStringLiteral("xlsx"));
    exportTo(1, QStringLiteral("csv"));
    exportTo(2, QStringLiteral("json"));
    imprime(QStringLiteral("imprime_pdf"), true);
    imprime(QStringLiteral("imprime_r13"), false);
    monthFirstPage = m_firstPage;
}

void Driver::measureCancels()
{
    // Every phase shows its progress at once, so that each can be cancelled.
    framework::RequestProgress::setShowDelay(0);
    for (const char *phase : {"check", "statement", "rows", "legend", "layout"}) {
        m_cancelPhase = QString::fromLatin1(phase);
        m_previewScript = {};
        QElapsedTimer call;
        call.start();
        visualiza();
        noteCancel(m_cancelPhase, call);
    }
    m_cancelPhase.clear();
    m_previewScript = [this](framework::TCF_Preview7 *preview) {
        for (const char *phase : {"save_pdf", "save_r13"}) {
            m_cancelPhase = QString::fromLatin1(phase);
            saveFromPreview(preview, m_cancelPhase, m_cancelPhase == QStringLiteral("save_pdf"));
        }
        m_cancelPhase = QStringLiteral("open_r13");
        openInPreview(preview);
        m_cancelPhase.clear();
    };
    visualiza();
    for (int kind = 0; kind < 3; ++kind) {
        static const char *const names[] = {"xlsx", "csv", "json"};
        m_cancelPhase = QString::fromLatin1(names[kind]);
        exportTo(kind, m_cancelPhase);
    }
    m_cancelPhase.clear();
}

void Driver::print()
{
    qint64 longest = 0;
    for (const char *phase :
         {"check", "statement", "rows", "legend", "layout", "preview_open", "xlsx", "csv", "json", "save_pdf",
          "save_r13", "open_r13", "find", "imprime_pdf", "imprime_r13"}) {
        const auto found = m_stalls.longest.find(QString::fromLatin1(phase));
        const qint64 stall = found == m_stalls.longest.end() ? 0 : found->second;
        longest = std::max(longest, stall);
        std::printf("stall_%s: %lld ms\n", phase, static_cast<long long>(stall));
    }
    qint64 cancelLongest = 0;
    for (const auto &[phase, ms] : m_cancels) {
        std::printf("cancel_%s: %lld ms\n", qPrintable(phase), static_cast<long long>(ms));
        cancelLongest = std::max(cancelLongest, ms);
    }
    bench::printAgainstGoal("stall_longest", double(longest), "ms", bench::Goal::AtMost, 100);
    bench::printAgainstGoal("cancel_longest", double(cancelLongest), "ms", bench::Goal::AtMost, 100);
    std::printf("cancel_files_left: %s\n", m_filesLeft ? "yes" : "none");
    std::printf("month_check: %.2f s\n", monthCheck);
    std::printf("month_first_page: %.2f s\n", monthFirstPage);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    WindowFixture plant;
    const QString path =
        arguments.size() > 1 ? arguments.at(1) : plant.dir.filePath(QStringLiteral("plant.db"));
    try {
        const bool generate = !QFileInfo::exists(path);
        QElapsedTimer generation;
        generation.start();
        plant.createAt(path, 30, 1200, 7);
        if (generate)
            std::printf("plant_generation: %.1f s\n", generation.nsecsElapsed() / 1e9);

        report::TF_RMapeamentoDesossaV6 window;
        window.show();
        window.selectLineById(2);
        window.cbFiltrarDataAbate()->setChecked(false);
        window.cbFiltrarDataAbateClick(window.cbFiltrarDataAbate());
        Driver driver(window, plant.dir.path());
        driver.measureStalls();
        driver.measureCancels();
        driver.print();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
