#include "host/ConnectionText.h"

#include <QtTest>

class tst_ConnectionText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void value_data();
    void value();
};

void tst_ConnectionText::value_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");
    QTest::newRow("crlf") << "SERVER NAME=prod\r\nUSER NAME=joao"
                          << "USER NAME" << true << "joao";
    QTest::newRow("lone cr") << "SERVER NAME=prod\rUSER NAME=joao"
                             << "USER NAME" << true << "joao";
    QTest::newRow("lone lf") << "SERVER NAME=prod\nUSER NAME=joao"
                             << "USER NAME" << true << "joao";
    QTest::newRow("lower-case key") << "server name=prod"
                                    << "SERVER NAME" << true << "prod";
    QTest::newRow("blanks around = are not trimmed") << "SERVER NAME = prod"
                                                     << "SERVER NAME" << false << "";
    QTest::newRow("blank belongs to the value") << "SERVER NAME= prod"
                                                << "SERVER NAME" << true << " prod";
    QTest::newRow("first line counts") << "PASSWORD=a\r\npassword=b"
                                       << "PASSWORD" << true << "a";
    QTest::newRow("value may hold =") << "PASSWORD=a=b"
                                      << "PASSWORD" << true << "a=b";
    QTest::newRow("line without =") << "SERVER NAME\r\nX=1"
                                    << "SERVER NAME" << false << "";
    QTest::newRow("empty value") << "DEFAULT COMPANY="
                                 << "DEFAULT COMPANY" << true << "";
    QTest::newRow("empty text") << ""
                                << "USER NAME" << false << "";
}

void tst_ConnectionText::value()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(QString, expected);
    const r13::db::ConnectionParams parsed = r13::host::connectionTextParams(text);
    QCOMPARE(parsed.contains(name), present);
    QCOMPARE(parsed.value(name), expected);
}

QTEST_APPLESS_MAIN(tst_ConnectionText)
#include "tst_connectiontext.moc"
