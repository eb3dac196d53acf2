// r13-relatorio.ini, the report window's settings of this computer's user: the large-request
// limits are whole numbers or the defaults, whatever the file holds.
#include "FuzzCheck.h"
#include "report/window/LargeRequestCheck.h"

#include <cstddef>
#include <cstdint>

using r13::fuzz::check;
using r13::report::LargeRequestLimits;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray ini(reinterpret_cast<const char *>(data), int(size));
    QStringList problems;
    const LargeRequestLimits limits =
        LargeRequestLimits::fromIniText(ini, QStringLiteral("r13-relatorio.ini"), &problems);
    check(limits.rows >= 0 && limits.pages >= 0, "a negative limit", QString::fromUtf8(ini));
    check(problems.size() <= 2, "more problems than settings");
    for (const QString &problem : problems)
        check(problem.contains(QStringLiteral("na seção [aviso]")) && problem.size() < 600,
              "a problem that does not say where, or says too much", problem);
    const LargeRequestLimits defaults;
    if (problems.size() == 2)
        check(limits.rows == defaults.rows && limits.pages == defaults.pages, "a refused value was used");
    return 0;
}
