// The report file reader (.r13) on any bytes: a ReportError or pages that survive being written and
// read again. Inputs in format 2 are read twice: as they are (the checksum refuses nearly all), and
// with their checksum made right, so that mutations reach every count and limit behind it.
#include "FuzzCheck.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/PageArchive.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <memory>

using r13::fuzz::check;
using namespace r13::reporting;

namespace {

std::shared_ptr<PageSet> readBytes(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        return PageArchive::read(buffer, QStringLiteral("fuzz.r13"));
    } catch (const ReportError &error) {
        check(!error.message().isEmpty(), "an error without a message");
        return nullptr;
    }
}

void checkRoundTrip(const PageSet &pages)
{
    check(pages.pageCount() >= 1 && pages.pageCount() <= int(PageArchive::Limits::Pages), "page count");
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    PageArchive::write(pages, out);
    const std::shared_ptr<PageSet> again = readBytes(written);
    check(again != nullptr, "a file read back from what was read is refused");
    check(again->pageCount() == pages.pageCount() && again->styleCount() == pages.styleCount() &&
              again->imageCount() == pages.imageCount() && again->title() == pages.title(),
          "written and read again, the pages differ");
    for (int p = 0; p < pages.pageCount(); ++p) {
        const auto &a = pages.page(p).items;
        const auto &b = again->page(p).items;
        check(a.size() == b.size(), "items differ after a round trip");
        for (size_t i = 0; i < a.size(); ++i)
            check(a[i].text == b[i].text && a[i].style == b[i].style && a[i].rect() == b[i].rect(),
                  "an item differs after a round trip", a[i].text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Pictures decode through Qt's image plugins.
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    if (const auto pages = readBytes(input))
        checkRoundTrip(*pages);
    if (input.size() > 44 && input.startsWith("R13PAGES") && input[8] == char(2)) {
        const QByteArray content = input.chopped(32);
        if (const auto pages =
                readBytes(content + QCryptographicHash::hash(content, QCryptographicHash::Sha256)))
            checkRoundTrip(*pages);
    }
    return 0;
}
