/*
 * Draws the rows as a ten-column table on portrait A4 pages of a PDF, with every position fixed
 * beforehand in millimetres and scaled to device dots while drawing. The row loop carries one y
 * position down the page. When the next row would not fit, it starts a page, returns to the top of
 * the body and draws title, frame and page number again. With no rows, one page with just these is
 * still written.
 */
#include "PlainListing.h"

#include <QDateTime>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace r13::reporting::demo {

namespace {

constexpr double Left = 6.35;
constexpr double Top = 6.35;
constexpr double BodyTop = 6.35 + 51.065;
constexpr double BodyBottom = 297.0 - 6.35 - 4.233;
constexpr double RowHeight = 3.44;

// Millimetres from Left: rule i is the left edge of column i, and the eleventh closes the table.
// Each box in Cells lies between its two rules, so a change to one table needs the other changed
// too.
const double Rules[] = {0, 13.758, 23.019, 32.015, 42.863, 76.2, 98.162, 106.628, 127.794, 146.315, 197.115};
const struct {
    const char *field;
    double left, width;
    Qt::Alignment align;
} Cells[] = {{"CAMARA", 0.529, 12.7, Qt::AlignRight},
             {"LOTE", 14.552, 7.938, Qt::AlignRight},
             {"SEQUENCIA_ABATE", 24.077, 7.144, Qt::AlignRight},
             {"BANDA", 32.808, 9.79, Qt::AlignHCenter},
             {"NUMERO_DIA", 43.921, 30.427, Qt::AlignHCenter},
             {"PESO", 78.317, 17.463, Qt::AlignRight},
             {"CODIGO_SIF", 99.22, 6.085, Qt::AlignHCenter},
             {"HORARIO_DESOSSA", 108.479, 17.198, Qt::AlignHCenter},
             {"DESTINO", 128.324, 17.198, Qt::AlignHCenter},
             {"STATUS", 147.374, 48.418, Qt::AlignHCenter}};

} // namespace

void writePlainListing(const RowSource &rows, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p(&writer);
    // Dots per millimetre, about 47.24. The pen below, half a point wide, comes to 0.5 / 72 * 1200
    // = 8.3 dots.
    const double s = 1200 / 25.4;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    QFont title = font;
    title.setPointSizeF(14);
    title.setBold(true);
    QPen pen(Qt::black, 0.5 / 72 * 25.4 * s);
    int fields[std::size(Cells)];
    for (size_t i = 0; i < std::size(Cells); ++i)
        fields[i] = rows.fieldIndex(QString::fromLatin1(Cells[i].field));
    const int weight = rows.fieldIndex(QStringLiteral("PESO"));
    double y = BodyTop;
    int page = 1;
    auto header = [&]() {
        p.setFont(title);
        p.drawText(QRectF((Left + 100) * s, (Top + 11.6) * s, 95 * s, 6 * s), Qt::AlignRight,
                   QStringLiteral("Mapeamento de Quartos Desossados"));
        p.drawRect(QRectF(Left * s, (Top + 18.256) * s, 197.3 * s, 32.808 * s));
        // The rows drawn after the header rely on this font being set back.
        p.setFont(font);
        p.drawText(QRectF(Left * s, (BodyBottom + 0.6) * s, 197.3 * s, 3.44 * s), Qt::AlignRight,
                   QStringLiteral("Página %1").arg(page));
    };
    header();
    for (int row = 0; row < rows.rowCount(); ++row) {
        // The body is 229.002 mm high, so 66 rows fit (227.04 mm) and the 67th opens a new page.
        if (y + RowHeight > BodyBottom) {
            writer.newPage();
            ++page;
            y = BodyTop;
            header();
        }
        for (size_t i = 0; i < std::size(Cells); ++i) {
            const QVariant v = rows.value(row, fields[i]);
            const QString text = fields[i] == weight ? QString::number(v.toDouble(), 'f', 3) : v.toString();
            p.drawText(QRectF((Left + Cells[i].left) * s, (y + 0.265) * s, Cells[i].width * s, 3.2 * s),
                       Cells[i].align | Qt::AlignTop, text);
        }
        p.setPen(pen);
        for (const double x : Rules)
            p.drawLine(QPointF((Left + x) * s, y * s), QPointF((Left + x) * s, (y + RowHeight) * s));
        y += RowHeight;
    }
    p.end();
}

} // namespace r13::reporting::demo
