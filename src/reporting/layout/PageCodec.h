#pragma once

#include "reporting/layout/PageItem.h"

#include <QByteArray>
#include <vector>

namespace r13::reporting {

// A finished page's items packed tight for keeping in memory (a few bytes of geometry and codes
// plus the text per item), so that a report of thousands of pages holds a fraction of
// what its expanded items take. Lossless: unpacking gives back every field and every UTF-16 unit.
// Only for this process's memory, never for files.
namespace PageCodec {

QByteArray pack(const std::vector<PageItem> &items);
// Throws std::runtime_error for bytes pack() did not make.
std::vector<PageItem> unpack(const QByteArray &packed);

} // namespace PageCodec

} // namespace r13::reporting
