#pragma once

// The report window as the host shows it, for tests that drive it with keys and clicks.

#include "report/window/LocalSettings.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>

namespace r13::test {

// Shown and active; a window that does not become active is reported, not fatal, as some window
// managers keep the focus elsewhere.
inline std::unique_ptr<report::TF_RMapeamentoDesossaV6> showReportWindow()
{
    auto window = std::make_unique<report::TF_RMapeamentoDesossaV6>();
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the report window did not become active");
    return window;
}

// The large-request limits as a person writes them in the settings file: QSettings would store a
// 64-bit number as a serialised variant on Qt 5, which the window refuses.
inline void writeLargeRequestLimits(qint64 rows, int pages)
{
    QDir().mkpath(QFileInfo(report::localSettingsPath()).absolutePath());
    QFile file(report::localSettingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[aviso]\nlinhas=%1\npaginas=%2\n").arg(rows).arg(pages).toUtf8());
}

// Slaughter filter off, so every day of the plant counts.
inline void countAllDays(report::TF_RMapeamentoDesossaV6 &window)
{
    window.cbFiltrarDataAbate()->setChecked(false);
    window.cbFiltrarDataAbateClick(window.cbFiltrarDataAbate());
}

// The plant and the window a test class drives: inherit it beside QObject. The window goes
// before the plant whose session it uses.
class DrivesReportWindow {
protected:
    std::unique_ptr<WindowFixture> plant;
    std::unique_ptr<report::TF_RMapeamentoDesossaV6> window;

    report::TF_RMapeamentoDesossaV6 &showWindow()
    {
        window = showReportWindow();
        return *window;
    }
    void allDays() { countAllDays(*window); }
};

} // namespace r13::test
