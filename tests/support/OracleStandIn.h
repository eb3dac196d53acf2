#pragma once

#include <QString>
#include <QVector>

// The suite's Oracle as the tests can have it: a Qt SQL driver, registered under the name the
// connection picks when it is there (db/OracleConnectOptions.h), that records every statement with
// each bound value's type, refuses what the plant's Oracle refuses or must not see, and runs the
// text on the embedded suite database (the server name is the suite file).
namespace r13::test::standin {

// One bound value as the driver received it.
struct Bind {
    QString name;     // as written, without the colon
    int metaType = 0; // QMetaType id; 0 for a null without a type
    bool null = false;
};

struct Statement {
    QString sql;
    QVector<Bind> binds;
    QString refusal; // empty when the statement ran
};

// Registers the driver (once per process); from then on every connection to a server that is not
// "sqlite:..." goes through it.
void registerDriver();

// How many connections may be open at once (1, the plant's one login per host, by default).
void setLoginLimit(int sessions);

// What was sent since the last clear(), in order.
QVector<Statement> statements();
void clear();
// Connections open now, and logins refused because another was open.
int openConnections();
int refusedLogins();

// Every refusal recorded since the last clear(), one line each.
QString refusals();

} // namespace r13::test::standin
