// r13.ini as the plant's administrator may write it: the role password is taken literally.
#include "FuzzCheck.h"
#include "session/RolePasswordSetting.h"

#include <cstddef>
#include <cstdint>

using r13::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray ini(reinterpret_cast<const char *>(data), int(size));
    const QString value =
        r13::session::literalIniValue(ini, QStringLiteral("database"), QStringLiteral("RolePassword"));
    if (value.isNull())
        return 0;
    check(!value.contains(QLatin1Char('\n')), "a value runs past its line", value);
    // Case of the names does not matter.
    check(r13::session::literalIniValue(ini, QStringLiteral("DATABASE"), QStringLiteral("rolepassword")) ==
              value,
          "names compared with case", value);
    const QString statement = r13::session::roleStatement(value);
    const QString opening = QStringLiteral("SET ROLE KEPLO_USER IDENTIFIED BY \"");
    check(statement.startsWith(opening) && statement.endsWith(QLatin1Char('"')) &&
              statement.size() > opening.size(),
          "the role statement is not one quoted identifier", statement);
    // Inside the quotes every run of double quotes is even, so none closes the identifier early.
    const QString quoted = statement.mid(opening.size(), statement.size() - opening.size() - 1);
    qsizetype run = 0;
    for (const QChar c : quoted + QLatin1Char(' ')) {
        if (c == QLatin1Char('"'))
            ++run;
        else if (run % 2 != 0)
            check(false, "a double quote inside the identifier is not doubled", statement);
        else
            run = 0;
    }
    check(QString(quoted).replace(QStringLiteral("\"\""), QStringLiteral("\"")) == value,
          "the identifier is not the password", statement);
    return 0;
}
