#include "ui/Application.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QtTest>
#include <memory>

using namespace r13;

// Runs without a QApplication of its own, like a library loaded by a host without Qt.
class tst_Application : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createsAndDestroysItsOwnApplication();
    void usesTheHostApplicationAndLeavesItRunning();
};

void tst_Application::createsAndDestroysItsOwnApplication()
{
    QVERIFY(!QCoreApplication::instance());
    QPointer<QWidget> owner;
    QPointer<QDialog> ownedByOwner;
    QPointer<QDialog> tracked;
    {
        ui::Application app;
        QVERIFY(app.ownsQApplication());
        QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
        QCOMPARE(ui::Application::instance(), &app);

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

QTEST_APPLESS_MAIN(tst_Application)
#include "tst_application.moc"
