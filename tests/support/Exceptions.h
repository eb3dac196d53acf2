#pragma once

// Catching what a call throws, for QVERIFY and QCOMPARE (Qt 5.15 has no
// QVERIFY_THROWS_EXCEPTION).

#include <QString>
#include <exception>
#include <optional>

namespace r13::test {

// A copy of the Exception that call throws, or nothing when it throws none: for checks of the
// error's own fields. The copy is an Exception, so name the type whose fields are checked (a
// std::exception copy keeps no what(); thrownMessage does).
template <class Exception, class Call> std::optional<Exception> thrown(Call call)
{
    try {
        call();
    } catch (const Exception &error) {
        return error;
    }
    return std::nullopt;
}

// The what() of the Exception that call throws, or nothing when it throws none.
template <class Exception, class Call> std::optional<QString> thrownMessage(Call call)
{
    try {
        call();
    } catch (const Exception &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

// Whether call throws an Exception (of any type, std::exception or not).
template <class Exception, class Call> bool throws(Call call)
{
    try {
        call();
    } catch (const Exception &) {
        return true;
    }
    return false;
}

} // namespace r13::test

// Runs expr; an exception fails the test with its message.
#define VERIFY_NO_THROW(expr)                                                                                \
    do {                                                                                                     \
        try {                                                                                                \
            expr;                                                                                            \
        } catch (const std::exception &e_) {                                                                 \
            QFAIL(qPrintable(QStringLiteral(#expr " threw: ") + QString::fromUtf8(e_.what())));              \
        }                                                                                                    \
    } while (false)
