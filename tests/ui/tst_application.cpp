#include "ui/Application.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QtTest>
#include <memory>

using namespace r13;

namespace {

// Where a Windows build keeps Qt's translation (beside the DLL); Linux reads Qt's own folder.
QStringList buildTranslations()
{
    return {QString::fromLocal8Bit(qgetenv("R13_TEST_BINARY_DIR")) +
            QStringLiteral("/tools/r13-host/translations")};
}

QString qtText(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

// Runs without a QApplication of its own, like a library loaded by a host without Qt.
class tst_Application : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createsAndDestroysItsOwnApplication();
    void usesTheHostApplicationAndLeavesItRunning();
    void qtTextsInPortugueseWhileItLives();
};

void tst_Application::createsAndDestroysItsOwnApplication()
{
    QVERIFY(!QCoreApplication::instance());
    QPointer<QWidget> owner;
    QPointer<QDialog> ownedByOwner;
    QPointer<QDialog> tracked;
    {
        ui::Application app(buildTranslations());
        QVERIFY(app.ownsQApplication());
        QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
        QCOMPARE(ui::Application::instance(), &app);
        // Regression: the calendars and file dialogs of its own application followed the
        // system's locale (English under LANG=C).
        QCOMPARE(QLocale(), ui::brazilianLocale());
        QCOMPARE(QLocale().monthName(12), QStringLiteral("dezembro"));

        QVERIFY(!app.hasOwnerWindow());
        owner = app.ownerWindow();
        QVERIFY(owner->isWindow());
        QCOMPARE(app.ownerWindow(), owner.data());
        owner->show(); // even asked to, it never appears on screen
        QVERIFY(owner->testAttribute(Qt::WA_DontShowOnScreen));

        ownedByOwner = new QDialog(owner);
        tracked = new QDialog;
        app.track(tracked);
        app.track(tracked);
        QCOMPARE(app.windows().size(), std::size_t(1));
    }
    QVERIFY(!ui::Application::instance());
    QVERIFY(!owner);
    QVERIFY(!ownedByOwner);
    QVERIFY(!tracked);
    QVERIFY(!QCoreApplication::instance());
    QVERIFY(QLocale() != ui::brazilianLocale() || QLocale::system() == ui::brazilianLocale());
}

void tst_Application::usesTheHostApplicationAndLeavesItRunning()
{
    int argc = 1;
    char name[] = "host";
    char *argv[] = {name, nullptr};
    QApplication host(argc, argv);
    const QWidgetList before = QApplication::topLevelWidgets();

    QPointer<QDialog> early;
    QPointer<QDialog> late;
    {
        ui::Application app;
        QVERIFY(!app.ownsQApplication());
        app.ownerWindow();
        early = new QDialog;
        late = new QDialog;
        app.track(early);
        app.track(late);
        delete early.data(); // a modal window destroyed after use is simply forgotten
        QCOMPARE(app.windows(), std::vector<QWidget *>{late.data()});
    }
    QVERIFY(!late);
    QCOMPARE(QCoreApplication::instance(), &host);
    QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
}

// Regression: Qt's own texts (file dialogs, the edit menu of every field) were English. Added to a
// host's application, and taken out again; the host's locale is the host's.
void tst_Application::qtTextsInPortugueseWhileItLives()
{
    int argc = 1;
    char name[] = "host";
    char *argv[] = {name, nullptr};
    QApplication host(argc, argv);
    const QLocale hostLocale;
    QCOMPARE(qtText("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    {
        ui::Application app(buildTranslations());
        QCOMPARE(qtText("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        QVERIFY(qtText("QFileDialog", "Look in:") != QLatin1String("Look in:"));
        QVERIFY(qtText("QWidgetTextControl", "Select All") != QLatin1String("Select All"));
        QCOMPARE(QLocale(), hostLocale);
        QDialog window;
        ui::useBrazilianLocale(&window);
        QCOMPARE(window.locale(), ui::brazilianLocale());
    }
    QCOMPARE(qtText("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

QTEST_APPLESS_MAIN(tst_Application)
#include "tst_application.moc"
