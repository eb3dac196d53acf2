#pragma once

// Keys and clicks sent through the X server (xdotool over the XTEST extension), the way a person's
// reach a window: through the window system's queue, with its timing, to whatever window is under
// the pointer or has the focus. For tests built with r13_add_x_test (Xvfb, Qt's xcb platform).

#include <QCoreApplication>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace r13::test::x {

// Runs xdotool; false (and a warning) when it fails. The events it sends wait in the X server's
// queue until the application's event loop reads them.
inline bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
        qWarning("xdotool %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 tool.readAllStandardError().constData());
        return false;
    }
    return true;
}

inline bool moveTo(const QPoint &global)
{
    // Not --sync: it waits for ever when the pointer is there already.
    const bool moved =
        xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
    QTest::qWait(30);
    return moved;
}

inline bool click(const QPoint &global)
{
    return moveTo(global) && xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

inline QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

inline QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Key names as xdotool knows them: "F4", "alt+Down", "Return", "Tab", "Escape".
inline bool key(const QString &keys)
{
    return xdotool({QStringLiteral("key"), keys});
}

inline bool type(const QString &text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

// Lets the application read and handle what was sent.
inline void settle(int milliseconds = 150)
{
    QTest::qWait(milliseconds);
}

} // namespace r13::test::x
