#include "support/OddTexts.h"

namespace r13::reporting::demo {

std::shared_ptr<PageSet> oddTextPages(const QString &family)
{
    auto pages = std::make_shared<PageSet>();
    pages->setTitle(QStringLiteral("Textos"));
    pages->addName(QStringLiteral("Texto"));
    Page &page = pages->appendPage();
    double y = 10;
    for (const OddText &odd : kOddTexts) {
        ItemStyle style;
        style.pointSize = 11;
        if (!family.isEmpty())
            style.fontFamily = family;
        style.bold = odd.style == 'b';
        style.italic = odd.style == 'i';
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.style = quint16(pages->addStyle(style));
        item.setRect(QRectF(10, y, 190, 6));
        item.text = QString::fromUtf8(odd.text);
        page.items.push_back(item);
        y += 8;
    }
    return pages;
}

} // namespace r13::reporting::demo
