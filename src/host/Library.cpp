#include "host/Library.h"

#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "report/U_RMapeamentoDesossaV6.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"
#include "ui/Application.h"
#include "ui/FormatSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <stdexcept>

namespace r13::host {

namespace {

Library *liveInstance = nullptr;

// Function-local, so they exist whenever the load hook runs, whatever the order in which the
// shared object initialises its files.
std::unique_ptr<Library> &loaded()
{
    static std::unique_ptr<Library> library;
    return library;
}

QString &lastLoadError()
{
    static QString text;
    return text;
}

} // namespace

Library::Library()
{
    Q_ASSERT_X(!liveInstance, "r13::host::Library", "one library state at a time");
    m_application = std::make_unique<ui::Application>();
    m_session = std::make_unique<session::TGlobal_Library>();
    createSharedSearchDialogs();
    ui::FormatSettings settings = ui::formatSettings();
    settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    ui::setFormatSettings(settings);
    liveInstance = this;
}

Library::~Library()
{
    // Windows first: a report window may still hold queries on the session's connection.
    m_application->destroyWindows();
    exit();
    // Deferred deletions of our objects must run while our code is still loaded.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_application.reset();
    if (liveInstance == this)
        liveInstance = nullptr;
}

Library *Library::instance()
{
    return liveInstance;
}

void Library::exit()
{
    destroySharedSearchDialogs();
    // Global_Library is cleared by the module itself before its connections close.
    std::unique_ptr<session::TGlobal_Library> module = std::move(m_session);
    module.reset();
}

session::TGlobal_Library &Library::session()
{
    if (!m_session)
        throw std::runtime_error("A biblioteca já foi finalizada (LibExit); carregue-a de novo para usá-la.");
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

void loadLibrary() noexcept
{
    try {
        lastLoadError().clear();
        fieldmaps::buildFieldMaps();
        if (!loaded())
            loaded() = std::make_unique<Library>();
    } catch (const std::exception &error) {
        lastLoadError() = QString::fromUtf8(error.what());
    } catch (...) {
        lastLoadError() = QStringLiteral("erro desconhecido");
    }
}

void unloadLibrary() noexcept
{
    try {
        loaded().reset();
    } catch (...) {
        // Nothing can be reported from an unload; the maps are still released below.
    }
    fieldmaps::releaseFieldMaps();
}

// External linkage, so the store stays and a leak checker still finds the objects through it.
Library *abandonedLibrary = nullptr;

void abandonLibrary() noexcept
{
    abandonedLibrary = loaded().release();
}

QString loadError()
{
    return lastLoadError();
}

} // namespace r13::host
