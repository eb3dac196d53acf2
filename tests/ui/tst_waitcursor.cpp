#include "ui/WaitCursor.h"

#include <QGuiApplication>
#include <QtTest>

using namespace r13;

class tst_WaitCursor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nestsAndRestores();
};

void tst_WaitCursor::nestsAndRestores()
{
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        ui::WaitCursor outer;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::WaitCursor inner;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(QGuiApplication::overrideCursor());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(tst_WaitCursor)
#include "tst_waitcursor.moc"
