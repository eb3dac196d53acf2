#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "ui/Abort.h"
#include "ui/EventGuard.h"
#include "ui/Messages.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <new>
#include <stdexcept>

using namespace r13;

Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(r13::ui::MessageKind)

class tst_EventGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reportsWhatTheHandlerThrows_data();
    void reportsWhatTheHandlerThrows();
    void guardedSlotKeepsExceptionsOutOfSignalDelivery();
    void messageBoxHasCaptionIconAndOneOkButton_data();
    void messageBoxHasCaptionIconAndOneOkButton();
    void catcherRestoresThePreviousHandler();
};

void tst_EventGuard::reportsWhatTheHandlerThrows_data()
{
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("normal end shows nothing") << std::function<void()>([] {}) << true << QStringList();
    QTest::newRow("silent abort shows nothing")
        << std::function<void()>([] { ui::Abort(); }) << false << QStringList();
    QTest::newRow("error shows its message in Portuguese")
        << std::function<void()>([] { throw std::runtime_error("Habilitação não encontrada!"); }) << false
        << QStringList{QStringLiteral("Habilitação não encontrada!")};
    QTest::newRow("error without text") << std::function<void()>([] { throw std::runtime_error(""); })
                                        << false << QStringList{QStringLiteral("Erro inesperado.")};
    QTest::newRow("out of memory") << std::function<void()>([] {
        throw std::bad_alloc();
    }) << false << QStringList{QStringLiteral("Memória insuficiente para concluir a operação.")};
    QTest::newRow("something not an exception") << std::function<void()>([] { throw 42; }) << false
                                                << QStringList{QStringLiteral("Erro inesperado.")};
}

void tst_EventGuard::reportsWhatTheHandlerThrows()
{
    QFETCH(std::function<void()>, handler);
    QFETCH(bool, completed);
    QFETCH(QStringList, messages);

    test::MessageCatcher catcher;
    QCOMPARE(ui::runGuarded(handler), completed);
    QCOMPARE(catcher.texts(), messages);
    for (const auto &message : catcher.messages())
        QCOMPARE(message.kind, ui::MessageKind::Error);
}

void tst_EventGuard::guardedSlotKeepsExceptionsOutOfSignalDelivery()
{
    test::MessageCatcher catcher;
    QPushButton button;
    int runs = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, ui::guarded([&runs] {
        ++runs;
        throw std::runtime_error("falhou");
    }));
    button.click();
    button.click();
    QCOMPARE(runs, 2);
    QCOMPARE(catcher.texts(), (QStringList{QStringLiteral("falhou"), QStringLiteral("falhou")}));
}

void tst_EventGuard::messageBoxHasCaptionIconAndOneOkButton_data()
{
    QTest::addColumn<ui::MessageKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");

    QTest::newRow("information") << ui::MessageKind::Information << QStringLiteral("Informação")
                                 << int(QMessageBox::Information);
    QTest::newRow("warning") << ui::MessageKind::Warning << QStringLiteral("Aviso")
                             << int(QMessageBox::Warning);
    QTest::newRow("error") << ui::MessageKind::Error << QStringLiteral("Erro") << int(QMessageBox::Critical);
}

void tst_EventGuard::messageBoxHasCaptionIconAndOneOkButton()
{
    QFETCH(ui::MessageKind, kind);
    QFETCH(QString, caption);
    QFETCH(int, icon);

    QString seenCaption;
    QString seenText;
    int seenIcon = -1;
    int buttons = -1;
    const test::ModalWatch watch = test::whenModalShown<QMessageBox>([&](QMessageBox *box) {
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenIcon = int(box->icon());
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    ui::showMessage(kind, QStringLiteral("Data Final maior do que a data Inicial !"));
    QVERIFY(watch.fired());
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, QStringLiteral("Data Final maior do que a data Inicial !"));
    QCOMPARE(seenIcon, icon);
    QCOMPARE(buttons, 1);
}

void tst_EventGuard::catcherRestoresThePreviousHandler()
{
    test::MessageCatcher outer;
    {
        test::MessageCatcher inner;
        ui::showMessage(ui::MessageKind::Warning, QStringLiteral("dentro"));
        QCOMPARE(inner.count(), 1);
    }
    ui::showMessage(ui::MessageKind::Warning, QStringLiteral("fora"));
    QCOMPARE(outer.texts(), QStringList{QStringLiteral("fora")});
}

QTEST_MAIN(tst_EventGuard)
#include "tst_eventguard.moc"
