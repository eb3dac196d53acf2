#pragma once

// A suite database in a temporary folder for the session and the host interface: the schema,
// user TESTE with its role password, and three companies (1 with a BMP logo, 2 without a logo
// or city, 3 whose logo is not a picture); TESTE may reach 1 and 2, not 3.

#include "session/RolePasswordSetting.h"
#include "suitedb/SuiteFixture.h"
#include "support/Exceptions.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <optional>

namespace r13::test {

inline QImage sampleLogo()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    return image;
}

inline QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class SessionDatabase {
public:
    SessionDatabase()
    {
        m_path = suitedb::test::createFixture(m_dir);
        suitedb::test::Connection raw = suitedb::test::connectWithRole(m_path);
        addCompany(raw.db.get(), 1, QStringLiteral("Frigorífico Um"), QStringLiteral("Cuiabá"),
                   bmpBytes(sampleLogo()));
        addCompany(raw.db.get(), 2, QStringLiteral("Frigorífico Dois"), QVariant(), QVariant());
        addCompany(raw.db.get(), 3, QStringLiteral("Frigorífico Três"), QStringLiteral("Goiânia"),
                   QByteArray("not a picture"));
        suitedb::grantCompany(raw.db.get(), suitedb::test::kUser, 2);
    }

    bool isValid() const { return m_dir.isValid() && !m_path.isEmpty(); }
    const QString &path() const { return m_path; }
    QString databaseName() const { return QStringLiteral("sqlite:") + m_path; }

    // The host's connection text for this database, CR LF lines, with `companyLine` appended.
    QByteArray connectionText(const QString &companyLine = {}) const
    {
        QString text = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
                           .arg(databaseName(), suitedb::test::kUser, suitedb::test::kPassword);
        if (!companyLine.isNull())
            text += companyLine + QStringLiteral("\r\n");
        return text.toLocal8Bit();
    }

private:
    static void addCompany(sqlite3 *db, int code, const QString &name, const QVariant &city,
                           const QVariant &logo)
    {
        const auto result = suitedb::test::run(
            db,
            QStringLiteral(
                "INSERT INTO KEPLO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, LOGOTIPO) "
                "VALUES (:C, :N, :CI, 'MT', :L)"),
            {code, name, city, logo});
        if (!result.ok())
            qFatal("fixture: %s", qPrintable(result.error));
    }

    QTemporaryDir m_dir;
    QString m_path;
};

// Sets the role password setting (through its environment variable) while it lives.
class RolePasswordScope {
public:
    explicit RolePasswordScope(const QString &password)
        : m_previous(qgetenv(session::RolePasswordSetting::environmentVariable))
    {
        qputenv(session::RolePasswordSetting::environmentVariable, password.toLocal8Bit());
    }
    ~RolePasswordScope() { qputenv(session::RolePasswordSetting::environmentVariable, m_previous); }
    RolePasswordScope(const RolePasswordScope &) = delete;
    RolePasswordScope &operator=(const RolePasswordScope &) = delete;

private:
    QByteArray m_previous;
};

} // namespace r13::test
