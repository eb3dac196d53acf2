/*
 * Drives the base window with simulated keys and calls its field-flag methods on an in-memory data
 * set. The key tests use a derived window whose controls form a known tab order: each sends one
 * key to a focused control, then looks at where the focus went and whether any content changed.
 * They need the window to be active first, since focus is not granted otherwise. The flag tests
 * compare whole flag sets, so a flag wrongly kept shows up as well as one wrongly added.
 */
#include "db/DataSet.h"
#include "db/DbError.h"
#include "framework/C_Global_Form7.h"
#include "framework/NumEdit.h"
#include "support/Exceptions.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

using namespace r13;
using framework::TCF_Global_Form7;

namespace {

// A derived window with one control of each kind Enter treats differently, in tab order.
class SampleForm : public TCF_Global_Form7 {
public:
    // The member initialisers have already built the controls and the model when this body runs,
    // so it only names, places and fills them. The object names matter: the tests find the
    // controls and recognise the focused one by them.
    SampleForm()
    {
        const auto place = [this](QWidget *w, const char *name, int top) {
            w->setObjectName(QLatin1String(name));
            w->setGeometry(10, top, 200, 22);
        };
        place(first, "first", 45);
        place(memo, "memo", 70);
        place(rich, "rich", 95);
        place(number, "number", 120);
        place(grid, "grid", 145);
        grid->resize(400, 120);
        place(last, "last", 270);
        grid->setModel(&model);
        // Leaves 0, 1 and 3 visible, so a step to the right from column 1 has to land on 3.
        grid->setColumnHidden(2, true);
    }

    // Qt adds each new child to the end of the window's focus chain, so the order of these
    // declarations is the tab order. The window owns the controls and deletes them.
    QLineEdit *first = new QLineEdit(this);
    QPlainTextEdit *memo = new QPlainTextEdit(this);
    QTextEdit *rich = new QTextEdit(this);
    framework::TNumEdit *number = new framework::TNumEdit(this);
    QTableView *grid = new QTableView(this);
    QLineEdit *last = new QLineEdit(this);
    QStandardItemModel model{3, 4};
};

// Fields straight from a row set: no database needed.
class FieldsOnly : public db::DataSet {
public:
    // Builds columns but no rows, which is enough for tests that only touch the fields' flags.
    explicit FieldsOnly(const QStringList &names)
    {
        db::RowSet rows;
        for (const QString &name : names)
            rows.columns.push_back({name, {db::FieldType::String, 10, 0}, {db::FieldType::String, 10, 0}});
        load(std::move(rows));
    }
};

// The exact set a key field ends with. It lacks pfHidden, which the fields start with, so
// SetFlagKey must replace a key field's flags and not merely add to them.
const db::ProviderFlags keyFlags = db::ProviderFlags(db::pfInUpdate) | db::pfInWhere | db::pfInKey;

} // namespace

// Lets QVariant carry the flags through the test table. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(db::ProviderFlags)

class tst_Global_Form7 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layoutHasTheToolBarStrip();
    void enterMovesToTheNextField_data();
    void enterMovesToTheNextField();
    void enterInAGridMovesToTheNextColumn_data();
    void enterInAGridMovesToTheNextColumn();
    void escapeDoesNotCloseTheWindow();
    void setFlagKey_data();
    void setFlagKey();
    void setFlagFieldStopsAtAnUnknownName();
};

void tst_Global_Form7::layoutHasTheToolBarStrip()
{
    TCF_Global_Form7 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    QCOMPARE(form.size(), QSize(615, 335));
    form.show();
    QCOMPARE(form.minimumSize(), form.maximumSize()); // fixed border

    // Maps to the window's coordinates because a control may sit inside another panel. A missing
    // name gives a null rectangle, so the comparison fails instead of a null pointer being
    // followed.
    const auto geometryOf = [&form](const char *name) {
        auto *w = form.findChild<QWidget *>(QLatin1String(name));
        return w ? QRect(w->mapTo(&form, QPoint(0, 0)), w->size()) : QRect();
    };
    QCOMPARE(geometryOf("Panel_ToolBar"), QRect(0, 0, 615, 37));
    QCOMPARE(geometryOf("Panel_TopToolBar"), QRect(0, 0, 615, 5));
    QCOMPARE(geometryOf("ToolBar1"), QRect(0, 5, 615, 30));
    QCOMPARE(geometryOf("Bevel_Panel"), QRect(0, 34, 615, 3));
    QCOMPARE(geometryOf("Template_Separator1").left(), 0);
    QCOMPARE(geometryOf("Template_Separator1").width(), 4);
    QCOMPARE(geometryOf("Panel_Separator_1"), QRect(4, 7, 1, 26));
    QCOMPARE(form.Panel_ToolBar()->palette().color(QPalette::Window), QColor(Qt::white));
    // A plain widget paints its palette's window colour only if it fills its background, so the
    // colour checked above is not enough alone.
    QVERIFY(form.Panel_ToolBar()->autoFillBackground());
}

void tst_Global_Form7::enterMovesToTheNextField_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    QTest::newRow("edit") << "first" << int(Qt::Key_Return) << "memo";
    // The keypad key has its own key code, so handling Key_Return does not cover it.
    QTest::newRow("edit, keypad Enter") << "first" << int(Qt::Key_Enter) << "memo";
    QTest::newRow("multi-line box gets no new line") << "memo" << int(Qt::Key_Return) << "rich";
    QTest::newRow("rich text box gets no new line") << "rich" << int(Qt::Key_Return) << "number";
    QTest::newRow("numeric edit, no beep") << "number" << int(Qt::Key_Return) << "grid";
}

void tst_Global_Form7::enterMovesToTheNextField()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);

    SampleForm form;
    // Known contents make a stray new line or an overwritten selection visible in the comparisons
    // after the key.
    form.memo->setPlainText(QStringLiteral("12"));
    form.rich->setPlainText(QStringLiteral("12"));
    form.number->setText(QStringLiteral("12"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *start = form.findChild<QWidget *>(from);
    start->setFocus(Qt::TabFocusReason);
    QVERIFY(start->hasFocus());
    // Attached after the focus change, so only a beep caused by Enter itself is counted.
    QSignalSpy beeped(form.number, &framework::TNumEdit::beeped);

    QTest::keyClick(start, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    QCOMPARE(form.first->text(), QString());
    QCOMPARE(form.memo->toPlainText(), QStringLiteral("12"));
    QCOMPARE(form.rich->toPlainText(), QStringLiteral("12"));
    QCOMPARE(form.number->Value(), 12.0);
    QCOMPARE(beeped.count(), 0);
}

void tst_Global_Form7::enterInAGridMovesToTheNextColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");

    QTest::newRow("first to second") << 0 << 1;
    // Column 2 is hidden, so the move from 1 goes to 3 and not to an invisible cell.
    QTest::newRow("hidden column skipped") << 1 << 3;
    // The wrap stays in the same row; it does not go down to the next one.
    QTest::newRow("last wraps to first") << 3 << 0;
}

void tst_Global_Form7::enterInAGridMovesToTheNextColumn()
{
    QFETCH(int, column);
    QFETCH(int, expected);

    SampleForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.grid->setFocus(Qt::TabFocusReason);
    // Row 1 is the middle one of three, so a wrong step up or down would be noticed.
    form.grid->setCurrentIndex(form.model.index(1, column));

    QTest::keyClick(form.grid, Qt::Key_Return);

    QCOMPARE(form.grid->currentIndex(), form.model.index(1, expected));
    QVERIFY(form.grid->hasFocus());
}

void tst_Global_Form7::escapeDoesNotCloseTheWindow()
{
    SampleForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.first->setFocus();
    QTest::keyClick(form.first, Qt::Key_Escape);
    QVERIFY(form.isVisible());
}

void tst_Global_Form7::setFlagKey_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<db::ProviderFlags>("flagsA");
    QTest::addColumn<db::ProviderFlags>("flagsB");
    QTest::addColumn<db::ProviderFlags>("flagsC");

    const db::ProviderFlags before = db::ProviderFlags(db::pfInUpdate) | db::pfInWhere | db::pfHidden;
    // The starting flags without pfInWhere alone. A field left out of the key loses that flag and
    // keeps the others, pfHidden included.
    const db::ProviderFlags lessWhere = db::ProviderFlags(db::pfInUpdate) | db::pfHidden;
    QTest::newRow("A and B become the key") << QStringList{"A", "B"} << keyFlags << keyFlags << lessWhere;
    // "a" does not match field A, so the list acts like one with only unknown names: no key is
    // set, yet WHERE is cleared everywhere.
    QTest::newRow("names are compared with their case")
        << QStringList{"a"} << lessWhere << lessWhere << lessWhere;
    QTest::newRow("unknown names only take every field out of WHERE")
        << QStringList{"X"} << lessWhere << lessWhere << lessWhere;
    // An empty list leaves even pfInWhere in place, unlike a list whose names match nothing.
    QTest::newRow("empty list changes nothing") << QStringList() << before << before << before;
}

void tst_Global_Form7::setFlagKey()
{
    QFETCH(QStringList, keys);
    QFETCH(db::ProviderFlags, flagsA);
    QFETCH(db::ProviderFlags, flagsB);
    QFETCH(db::ProviderFlags, flagsC);

    FieldsOnly data({"A", "B", "C"});
    for (int i = 0; i < data.fieldCount(); ++i)
        data.field(i).setProviderFlags(db::ProviderFlags(db::pfInUpdate) | db::pfInWhere | db::pfHidden);

    TCF_Global_Form7 form;
    form.SetFlagKey(data, keys);

    QCOMPARE(data.field(0).providerFlags(), flagsA);
    QCOMPARE(data.field(1).providerFlags(), flagsB);
    QCOMPARE(data.field(2).providerFlags(), flagsC);
}

void tst_Global_Form7::setFlagFieldStopsAtAnUnknownName()
{
    FieldsOnly data({"A", "B", "C"});
    for (int i = 0; i < data.fieldCount(); ++i)
        data.field(i).setRequired(true);
    const db::ProviderFlags untouched = data.field(2).providerFlags();
    TCF_Global_Form7 form;

    // With no names, no field is touched, so the first one stays required.
    form.SetFlagField(data, {}, db::pfInKey);
    QVERIFY(data.field(0).required());

    // The names are handled in order and nothing is rolled back: A is already changed when X
    // throws, and C is not reached.
    const auto unknown = test::thrown<db::FieldNotFoundError>([&] {
        form.SetFlagField(data, {"A", "X", "C"}, db::pfInKey);
    });
    QVERIFY(unknown);
    QCOMPARE(unknown->fieldName(), QStringLiteral("X"));
    // The given flags replace the old ones entirely, and the field stops being required.
    QCOMPARE(data.field(0).providerFlags(), db::ProviderFlags(db::pfInKey));
    QVERIFY(!data.field(0).required());
    QCOMPARE(data.field(2).providerFlags(), untouched);
    QVERIFY(data.field(2).required());
}

QTEST_MAIN(tst_Global_Form7)
#include "tst_global_form7.moc"
