#pragma once

#include <QString>
#include <QVariant>

namespace r13::reporting {

// The rows a report (or its sub-report) runs through. The engine knows no database: a client data
// set implements this, and MemoryRowSource serves tests and benchmarks.
class RowSource {
public:
    virtual ~RowSource() = default;

    // Opens the data when it is closed; the engine calls it before reading. May throw.
    virtual void open() {}
    virtual bool isOpen() const { return true; }

    virtual int rowCount() const = 0;
    virtual int fieldCount() const = 0;
    // Field names compare case-insensitively; -1 when there is no such field.
    virtual int fieldIndex(const QString &name) const = 0;
    // A null QVariant for an empty value.
    virtual QVariant value(int row, int field) const = 0;
};

} // namespace r13::reporting
