#pragma once

#include <QByteArray>
#include <QString>

namespace r13::suitedb {

// A salted, iterated SHA-256 of a password, as the suite database stores it.
struct PasswordHash {
    QByteArray salt; // hex
    QByteArray hash; // hex
    int iterations = 0;

    // Hashes `password` with `salt` (hex); a random salt when `salt` is empty.
    static PasswordHash make(const QString &password, const QByteArray &salt = {});
    // True when `password` gives the stored hash; compares in constant time.
    bool matches(const QString &password) const;
};

} // namespace r13::suitedb
