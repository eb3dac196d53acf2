// Start and stop of the shared object.
//
// Loading runs the start sequence from a static object's constructor. Stopping has two cases:
// - The host unloads us (dlclose): the loader runs unloadHook() first, before the C++ runtime
//   destroys this object's statics, with Qt still whole. It destroys every widget of ours,
//   runs pending deferred deletions, then the QApplication if it is ours, so nothing of Qt's
//   still points into our code once it is unmapped.
// - The process exits without unloading us: the runtime destroys `hooks` before the loader
//   runs unloadHook(), and by then Qt's statics created after our load (platform windows,
//   contexts) are gone; destroying windows or a QApplication now would crash the exit. The
//   objects are left to the system instead.
//
// When the host has no QApplication, ui::Application creates one with argc/argv of static
// storage, which outlive it. A host without Qt of its own loads Qt with us; whether the loader
// unmaps Qt again is its own business, as nothing of ours is left inside it.
#include "host/Library.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QSqlDriver>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace {

bool stopped = false;

// Qt's type registry lives in QtCore and keeps pointers into the Qt libraries that we bring in.
// A host that has QtCore for itself keeps that registry across our unload, so those libraries
// must stay mapped too, or the next load finds the registry pointing at unmapped code.
void pinQtLibraries()
{
#ifdef Q_OS_UNIX
    const void *symbols[] = {&QGuiApplication::staticMetaObject, &QWidget::staticMetaObject,
                             &QPrintDialog::staticMetaObject, &QSqlDriver::staticMetaObject};
    for (const void *symbol : symbols) {
        Dl_info info{};
        if (dladdr(symbol, &info) != 0 && info.dli_fname)
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

__attribute__((destructor)) void unloadHook()
{
    if (!stopped) {
        stopped = true;
        r13::host::unloadLibrary();
    }
}

struct LoadHooks {
    LoadHooks()
    {
        pinQtLibraries();
        r13::host::loadLibrary();
    }
    // Runs after unloadHook() on dlclose; first only when the process is exiting.
    ~LoadHooks()
    {
        if (!stopped) {
            stopped = true;
            r13::host::abandonLibrary();
        }
    }
    LoadHooks(const LoadHooks &) = delete;
    LoadHooks &operator=(const LoadHooks &) = delete;
};

const LoadHooks hooks;

} // namespace
