#include "suitedb/PasswordHash.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace r13::suitedb {

namespace {

constexpr int kIterations = 20000;

QByteArray digest(const QString &password, const QByteArray &salt, int iterations)
{
    QByteArray value = QByteArray::fromHex(salt) + password.toUtf8();
    for (int i = 0; i < iterations; ++i)
        value = QCryptographicHash::hash(value, QCryptographicHash::Sha256);
    return value.toHex();
}

} // namespace

PasswordHash PasswordHash::make(const QString &password, const QByteArray &salt)
{
    PasswordHash result;
    if (salt.isEmpty()) {
        QByteArray bytes(16, '\0');
        for (char &byte : bytes)
            byte = char(QRandomGenerator::system()->bounded(256));
        result.salt = bytes.toHex();
    } else {
        result.salt = salt;
    }
    result.iterations = kIterations;
    result.hash = digest(password, result.salt, result.iterations);
    return result;
}

bool PasswordHash::matches(const QString &password) const
{
    if (iterations <= 0 || hash.isEmpty())
        return false;
    const QByteArray candidate = digest(password, salt, iterations);
    if (candidate.size() != hash.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < hash.size(); ++i)
        difference |= static_cast<unsigned char>(candidate.at(i) ^ hash.at(i));
    return difference == 0;
}

} // namespace r13::suitedb
