#pragma once

#include <QFlags>

namespace r13::db {

// How a field takes part in the updates a provider would send back to the database.
enum class ProviderFlag {
    InUpdate = 0x1, // written by updates
    InWhere = 0x2,  // locates the row when all usable fields are compared
    InKey = 0x4,    // part of the row's key
    Hidden = 0x8,   // kept from the client
};
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

inline constexpr ProviderFlag pfInUpdate = ProviderFlag::InUpdate;
inline constexpr ProviderFlag pfInWhere = ProviderFlag::InWhere;
inline constexpr ProviderFlag pfInKey = ProviderFlag::InKey;
inline constexpr ProviderFlag pfHidden = ProviderFlag::Hidden;

} // namespace r13::db
