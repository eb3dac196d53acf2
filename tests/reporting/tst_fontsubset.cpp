// Font subsets as the PDF writer embeds them: read back by the system's font loader, every glyph a
// text uses keeps its outline under its new number (composite parts and .notdef included), and
// nothing else travels: no other glyphs, no hinting or layout tables.
#include "reporting/output/FontSubset.h"
#include "reporting/output/FontTables.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>
#include <set>

using namespace r13::reporting;

Q_DECLARE_METATYPE(FontSubset::Outlines)

namespace {

constexpr double Size = 1000; // pixels: outlines compared to a thousandth of the em

QRawFont rawFont(const QString &family, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    font.setPixelSize(int(Size));
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
}

// The same outline: the same points, in the same order, to a thousandth of the em.
bool sameOutline(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element ea = a.elementAt(i), eb = b.elementAt(i);
        if (ea.type != eb.type || std::abs(ea.x - eb.x) > 1 || std::abs(ea.y - eb.y) > 1)
            return false;
    }
    return true;
}

// A CFF table: header, a Name INDEX with one name, a Top DICT INDEX with one dictionary.
QByteArray cff(const QByteArray &topDict)
{
    QByteArray out = QByteArray::fromHex("01000401"
                                         "0001"
                                         "01"
                                         "0102") +
                     "A";
    out += QByteArray::fromHex("0001"
                               "01"
                               "01") +
           char(topDict.size() + 1) + topDict;
    return out;
}

} // namespace

class FontSubsetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsWhatTheTextDraws_data();
    void keepsWhatTheTextDraws();
    void cidKeyedCff_data();
    void cidKeyedCff();
};

void FontSubsetTest::keepsWhatTheTextDraws_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontSubset::Outlines>("outlines");
    // Composite glyphs: DejaVu builds accented capitals from parts.
    const auto trueType = FontSubset::Outlines::TrueType, cff = FontSubset::Outlines::Cff;
    QTest::newRow("truetype accents")
        << QStringLiteral("DejaVu Sans") << false << QStringLiteral("Câmara ǺÅ ção") << trueType;
    QTest::newRow("truetype, a character missing")
        << QStringLiteral("Liberation Sans") << true << QStringLiteral("Boi 🐂 7") << trueType;
    QTest::newRow("fallback, 2 glyphs")
        << QStringLiteral("Droid Sans Fallback") << false << QStringLiteral("牛肉") << trueType;
    QTest::newRow("cff") << QStringLiteral("Cabin") << false << QStringLiteral("Câmara fria nº 3 🐂") << cff;
    QTest::newRow("cff bold") << QStringLiteral("Cabin") << true << QStringLiteral("Ação ÅÉ") << cff;
}

void FontSubsetTest::keepsWhatTheTextDraws()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFETCH(FontSubset::Outlines, outlines);
    const QRawFont font = rawFont(family, bold);
    QVERIFY2(
        font.familyName() == family,
        qPrintable(family + QStringLiteral(" (scripts/install-deps.sh) is drawn as ") + font.familyName()));
    const FontSubset face(font);
    QVERIFY(face.isValid());
    QCOMPARE(face.outlines(), outlines);

    const QVector<quint32> glyphs = font.glyphIndexesForString(text);
    std::vector<bool> used(size_t(face.glyphCount()), false);
    std::set<quint32> distinct;
    for (const quint32 g : glyphs) {
        used[g] = true;
        distinct.insert(g);
    }
    std::vector<quint16> numbers;
    const QByteArray program = face.subset(used, numbers);
    QVERIFY(!program.isEmpty());
    for (const char *tag : {"cvt ", "fpgm", "prep", "GSUB", "GPOS", "GDEF", "name", "hdmx", "kern"})
        QVERIFY2(fonttables::table(program, tag).isEmpty(), tag);
    QCOMPARE(fonttables::table(program, outlines == FontSubset::Outlines::Cff ? "CFF " : "glyf").isEmpty(),
             false);

#ifdef Q_OS_WIN
    QSKIP("Windows' font loader refuses faces without the tables a PDF font leaves out (cmap, name)");
#endif
    const QRawFont reread(program, Size, QFont::PreferNoHinting);
    QVERIFY(reread.isValid());
    const FontSubset again(reread);
    QVERIFY(again.isValid());
    // The glyphs drawn, .notdef, and no more than the parts composites take.
    const int kept = again.glyphCount();
    QVERIFY2(kept <= int(distinct.size()) * 3 + 1 && kept < face.glyphCount() / 4,
             qPrintable(QStringLiteral("%1 of %2 glyphs").arg(kept).arg(face.glyphCount())));
    for (const quint32 g : distinct) {
        QVERIFY(g < numbers.size() && (g == 0 || numbers[g] != 0));
        const QString what = QStringLiteral("glyph %1 as %2").arg(g).arg(numbers[g]);
        QVERIFY2(sameOutline(reread.pathForGlyph(numbers[g]), font.pathForGlyph(g)), qPrintable(what));
        QVERIFY2(!font.pathForGlyph(g).isEmpty() || g != 0, "a .notdef without outline in the face");
        QCOMPARE(again.advance(numbers[g]), face.advance(g));
    }
}

void FontSubsetTest::cidKeyedCff_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("cidKeyed");
    // ROS: two string ids and a number, then the operator 12 30.
    QTest::newRow("cid keyed") << cff(QByteArray::fromHex("f7 6c f7 6d 8b 0c 1e")) << true;
    // A real number operand before the operator, which ends with a nibble 0xf.
    QTest::newRow("real before ros") << cff(QByteArray::fromHex("1e 1a 5f 0c 1e")) << true;
    QTest::newRow("name keyed") << cff(QByteArray::fromHex("8b 8b 8b 8b 05 f7 6c 11")) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("cut in the top index")
        << cff(QByteArray::fromHex("f7 6c f7 6d 8b 0c 1e")).left(12) << false;
    QTest::newRow("offsets past the end")
        << QByteArray::fromHex("01000401 0001 04 00000001 ffffffff") << false;
}

void FontSubsetTest::cidKeyedCff()
{
    QFETCH(QByteArray, table);
    QFETCH(bool, cidKeyed);
    QCOMPARE(fonttables::isCidKeyed(table), cidKeyed);
}

QTEST_MAIN(FontSubsetTest)
#include "tst_fontsubset.moc"
