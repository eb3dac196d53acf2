#pragma once

#include "db/DbError.h"

#include <QString>
#include <optional>

namespace r13::db {
class Connection;
}

// Which company a session may work with. A code that names no company, or one the user may not
// reach, would select nothing the suite knows and the report would print another plant's line
// without a word; so every selection and every request is checked first.
namespace r13::session {

// A company that may not be selected; the message says which and why, in Portuguese.
class CompanyRefused : public db::DbError {
public:
    using db::DbError::DbError;
};

// Refuses (CompanyRefused) unless `codigo` is a whole number naming a company of
// KEPLO_FIS.EMPRESA that KEPLO.PERMISSAO_EMPRESA lets the connected user reach. Throws DbError
// when the database cannot tell.
void checkCompany(db::Connection &connection, double codigo);

// Refuses the session's current company (KEPLO.PKG_KEPLO.GET_EMPRESA) as checkCompany does,
// except 0: the connection text named none, and nothing selected it since.
void checkCurrentCompany(db::Connection &connection);

// "DEFAULT COMPANY" as the session set-up reads it: the library's number format (decimal comma),
// surrounding blanks ignored. Nothing when empty (no company named: the set-up selects 0);
// CompanyRefused when the text is not a whole number.
std::optional<double> companyFromText(const QString &text);

} // namespace r13::session
