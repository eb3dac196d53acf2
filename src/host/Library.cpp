#include "host/Library.h"

#include "db/DbError.h"
#include "db/ThreadedBackend.h"
#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "formats/FormatSettings.h"
#include "framework/RequestProgress.h"
#include "host/ModuleHandles.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/DailyLog.h"
#include "session/DatabaseRoutines.h"
#include "session/ModuleFolder.h"
#include "session/U_Global_Library.h"
#include "ui/Application.h"
#include "ui/EventGuard.h"
#include "ui/Messages.h"
#include "ui/SettingsWriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QSqlDriver>
#include <QTimer>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace r13::host {

namespace {

Library *liveInstance = nullptr;

constexpr const char kStopped[] = "A biblioteca já foi finalizada (LibExit); carregue-a de novo para usá-la.";

// A plain pointer, owned by startLibrary()/stopLibrary(): a smart pointer's destructor would
// destroy Qt objects while the system loader finalises the module. A library the host unloads
// without LibExit stays alive on purpose (its module reference keeps it mapped).
Library *started = nullptr;
bool stoppedByLibExit = false;
ModuleSelfReference selfReference;

std::string &lastLoadError()
{
    static std::string text; // UTF-8
    return text;
}

// Qt's type registry lives in QtCore and keeps pointers into the Qt libraries that we bring in.
// A host that has QtCore for itself keeps that registry across our unload, so those libraries
// must stay mapped too, or the next load finds the registry pointing at unmapped code.
void pinQtLibraries()
{
    pinModulesContaining({&QGuiApplication::staticMetaObject, &QWidget::staticMetaObject,
                          &QPrintDialog::staticMetaObject, &QSqlDriver::staticMetaObject});
}

// The statement and the database's own words stay out of the message a person reads; the daily
// log keeps them for whoever looks into the failure.
void logDatabaseFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError &failure) {
        if (failure.statement().isEmpty() && failure.driverText() == failure.message())
            return;
        QString entry = QStringLiteral("Erro no banco de dados: ") + failure.message();
        if (!failure.driverText().isEmpty() && failure.driverText() != failure.message())
            entry += QStringLiteral("\r\nDetalhe: ") + failure.driverText();
        if (!failure.statement().isEmpty())
            entry += QStringLiteral("\r\nComando: ") + failure.statement();
        session::DailyLog().save(entry, {});
    } catch (...) {
    }
}

} // namespace

Library::Library()
{
    Q_ASSERT_X(!liveInstance, "r13::host::Library", "one library state at a time");
    // A Windows package carries Qt's translation in a folder beside the DLL.
    const QString folder = session::moduleFolder();
    m_application = std::make_unique<ui::Application>(
        folder.isEmpty() ? QStringList()
                         : QStringList{QDir(folder).filePath(QStringLiteral("translations"))});
    m_session = std::make_unique<session::TGlobal_Library>();
    createSharedSearchDialogs();
    formats::FormatSettings settings = formats::formatSettings();
    settings.shortDateFormat = formats::FormatSettings().shortDateFormat;
    formats::setFormatSettings(settings);
    ui::setFailureLogger(logDatabaseFailure);
    liveInstance = this;
}

Library::~Library()
{
    // Windows first: a report window may still hold queries on the session's connection.
    m_application->destroyWindows();
    // A cancelled file may still be ending on a thread of ours, and so may a window's statement.
    framework::waitForAsideWork();
    // The last folder may still be on its way to the settings file, queued by the aside work too:
    // one short write, waited for whole, as our code must not run once unloaded.
    ui::waitForSettingWrites();
    db::waitForStatementThreads();
    destroySharedSearchDialogs();
    destroySessionModule();
    // Deferred deletions of our objects must run while our code is still loaded.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_application.reset();
    if (m_messagesBeforeStop)
        ui::setMessageHandler(std::move(*m_messagesBeforeStop));
    ui::setFailureLogger({});
    if (liveInstance == this)
        liveInstance = nullptr;
}

void Library::stopUnderRequest()
{
    // What the cancelled handlers would still show (the closed connection's error) is not for
    // anybody: the host has stopped us.
    if (!m_messagesBeforeStop)
        m_messagesBeforeStop = ui::setMessageHandler([](ui::MessageKind, const QString &) {});
    framework::RequestProgress::cancelAll();
    m_application->rejectDialogs();
    if (m_session) {
        m_session->DBXConnection.close();
        m_session->SQLconectionThreads.close();
    }
    db::waitForStatementThreads();
}

Library *Library::instance()
{
    return liveInstance;
}

void Library::destroySessionModule()
{
    // Global_Library is cleared by the module itself before its connections close.
    std::unique_ptr<session::TGlobal_Library> module = std::move(m_session);
    module.reset();
}

session::TGlobal_Library &Library::session()
{
    if (!m_session)
        throw std::runtime_error(kStopped);
    return *m_session;
}

void Library::createSharedSearchDialogs()
{
    // The shared lookup dialogs F_PesquisaGlobal7 and then F_PesquisaGlobal7Report, hidden and
    // tracked by the application object. They must come after the
    // session module (their queries run on Global_Library->DBXConnection) and need a
    // QApplication: a host whose application object is console-only gets no dialogs.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *single = new search::TF_PesquisaGlobal7(m_session->DBXConnection);
    m_application->track(single);
    search::F_PesquisaGlobal7 = single;
    auto *report = new search::TF_PesquisaGlobal7Report(m_session->DBXConnection);
    m_application->track(report);
    search::F_PesquisaGlobal7Report = report;
}

void Library::destroySharedSearchDialogs()
{
    // The reverse of createSharedSearchDialogs(): clear each reference, then delete its dialog.
    search::TF_PesquisaGlobal7 *single = search::F_PesquisaGlobal7;
    search::F_PesquisaGlobal7 = nullptr;
    delete single;
    search::TF_PesquisaGlobal7Report *report = search::F_PesquisaGlobal7Report;
    search::F_PesquisaGlobal7Report = nullptr;
    delete report;
}

void Library::setServerClock(Clock clock)
{
    m_serverClock = std::move(clock);
}

void Library::setLocalClock(Clock clock)
{
    m_localClock = std::move(clock);
}

QDateTime Library::serverTime() const
{
    return m_serverClock ? m_serverClock() : session::DataHoraServidor();
}

QDateTime Library::localTime() const
{
    return m_localClock ? m_localClock() : QDateTime::currentDateTime();
}

void startLibrary() noexcept
{
    if (started || stoppedByLibExit)
        return;
    try {
        lastLoadError().clear();
        pinQtLibraries();
        fieldmaps::buildFieldMaps();
        started = new Library;
        selfReference.acquire();
    } catch (const std::exception &error) {
        lastLoadError() = error.what();
        fieldmaps::releaseFieldMaps();
    } catch (...) {
        lastLoadError() = "erro desconhecido";
        fieldmaps::releaseFieldMaps();
    }
}

Library &startedLibrary()
{
    if (stoppedByLibExit)
        throw std::runtime_error(kStopped);
    startLibrary();
    if (!started) {
        const QString reason = loadError();
        throw std::runtime_error(("A biblioteca não pôde ser iniciada" +
                                  (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) +
                                  QStringLiteral("."))
                                     .toStdString());
    }
    return *started;
}

namespace {

// Destroys the library stopped under a request once no request is under way, from the events
// that follow. Its QApplication, if ours, delivers that event and stays.
void finishWhenRequestsEnd(Library *library)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, library] {
        if (framework::RequestProgress::anyUnderWay())
            return;
        poll->stop();
        poll->deleteLater();
        try {
            library->application().keepQApplication();
            delete library;
        } catch (...) {
        }
        fieldmaps::releaseFieldMaps();
    });
    poll->start();
}

} // namespace

void stopLibrary() noexcept
{
    stoppedByLibExit = true;
    Library *library = started;
    started = nullptr;
    if (library && framework::RequestProgress::anyUnderWay() && QCoreApplication::instance()) {
        try {
            library->stopUnderRequest();
            finishWhenRequestsEnd(library);
            // The module reference stays: our own code will destroy the library.
            return;
        } catch (...) {
            // Nothing can be reported from here; the handlers still find their objects.
            return;
        }
    }
    try {
        delete library;
    } catch (...) {
        // Nothing can be reported from here; the maps and the reference are still released.
    }
    fieldmaps::releaseFieldMaps();
    // Last: the host's own reference still keeps us mapped while this returns.
    selfReference.release();
}

void unloadLibrary() noexcept
{
    stopLibrary();
    stoppedByLibExit = false;
}

QString loadError()
{
    return QString::fromStdString(lastLoadError());
}

} // namespace r13::host
