// The connection text a host hands over, as raw bytes in the system's 8-bit encoding.
#include "FuzzCheck.h"
#include "host/ConnectionText.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using r13::fuzz::check;

namespace {

// Swaps the case of a-z / A-Z only: full Unicode case mapping may change the length ("ß").
QString swapAsciiCase(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - u'a' + u'A'));
        else if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u - u'A' + u'a'));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromLocal8Bit(reinterpret_cast<const char *>(data), int(size));
    const r13::db::ConnectionParams parsed = r13::host::connectionTextParams(text);
    const QStringList &lines = parsed.lines();

    // CR LF, a lone CR and a lone LF each end one line; nothing else is dropped.
    qsizetype ends = 0;
    qsizetype endChars = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            ++ends;
            endChars += 2;
            ++i;
        } else if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            ++ends;
            ++endChars;
        }
    }
    check(lines.size() == ends + 1, "one line more than line ends", text);
    qsizetype kept = 0;
    for (const QString &line : lines) {
        check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')),
              "line end inside a line", line);
        kept += line.size();
    }
    check(kept + endChars == text.size(), "characters lost between lines", text);

    // The first line of a name gives its value, whatever the case of either spelling.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const auto eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        check(parsed.contains(name) && parsed.contains(swapAsciiCase(name)), "a written name is not found",
              name);
        bool earlier = false;
        for (qsizetype j = 0; j < i && !earlier; ++j) {
            const auto e = lines.at(j).indexOf(QLatin1Char('='));
            earlier = e >= 0 && lines.at(j).left(e).compare(name, Qt::CaseInsensitive) == 0;
        }
        if (!earlier)
            check(parsed.value(name) == line.mid(eq + 1) &&
                      parsed.value(swapAsciiCase(name)) == line.mid(eq + 1),
                  "value is not the first line's", line);
    }
    return 0;
}
