// What a message box shows and where a question opens.
#include "ui/Messages.h"
#include "ui/QuestionPlacement.h"

#include <QFont>
#include <QTextLayout>
#include <QtTest>

using namespace r13;

namespace {

QStringList wrappedLines(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace

class tst_Messages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Regression: the overwrite question broke "substituí-" / "los" across two lines.
    void hyphenatedWordIsNeverBroken()
    {
        const QString text = QStringLiteral(
            "Já existem filtros salvos com o nome \"Linha 2 - turno manhã\". Deseja substituí-los?");
        const QString shown = ui::keepHyphenatedWords(text);
        QCOMPARE(QString(shown).remove(QChar(0x2060)), text);
        // A path or a name with a hyphen copies out of the box as it is.
        for (const QString &asIs :
             {QStringLiteral("Arquivo gravado: /tmp/bench_ui_stalls-yuKRmA/mes.pdf"),
              QStringLiteral("Linha 2 - turno manhã"), QStringLiteral("relatorio-los.pdf"),
              QStringLiteral("D:\\mapas\\R13-se\\maio.pdf")})
            QCOMPARE(ui::keepHyphenatedWords(asIs), asIs);
        QFont font;
        font.setPixelSize(12);
        for (int width = 40; width <= 700; width += 3)
            for (const QString &line : wrappedLines(shown, font, width))
                QVERIFY2(!line.trimmed().endsWith(QStringLiteral("substituí-")),
                         qPrintable(QStringLiteral("%1 px: \"%2\"").arg(width).arg(line)));
    }

    void questionOpensAwayFromPointer_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("expected");
        // A box 300 x 120 whose Sim is at (130, 80) 80 x 24 and Não at (220, 80) 70 x 24.
        const QRect box(500, 300, 300, 120);
        QTest::newRow("pointer clear of Sim: stays") << box << QPoint(100, 100) << QPoint(500, 300);
        QTest::newRow("pointer on Sim: Não under it") << box << QPoint(670, 392) << QPoint(416, 301);
        QTest::newRow("pointer on Sim by the left edge: above it")
            << QRect(0, 300, 300, 120) << QPoint(170, 392) << QPoint(0, 256);
        QTest::newRow("pointer on Sim at the top: below it")
            << QRect(0, 0, 300, 120) << QPoint(170, 92) << QPoint(0, 108);
    }

    void questionOpensAwayFromPointer()
    {
        QFETCH(QRect, box);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, expected);
        const QRect sim(130, 80, 80, 24);
        const QRect nao(220, 80, 70, 24);
        const QRect screen(0, 0, 1366, 768);
        const QPoint placed = ui::placeAwayFromPointer(box, sim, nao, pointer, screen);
        QCOMPARE(placed, expected);
        QVERIFY(screen.contains(QRect(placed, box.size())));
        QVERIFY(!sim.translated(placed).contains(pointer));
    }
};

QTEST_MAIN(tst_Messages)
#include "tst_messages.moc"
