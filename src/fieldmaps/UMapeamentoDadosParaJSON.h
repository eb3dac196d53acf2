#pragma once

#include "fieldmaps/FieldMap.h"

#include <memory>

namespace r13::fieldmaps {

// The eight column-to-API-key maps of the traceability exchange, one per kind of record.
// Null until buildFieldMaps() and again after releaseFieldMaps(); fixed in between.
// Nothing in this library reads them: they are here for the suite's other code.
extern std::unique_ptr<FieldMap> ListaEscalaAbate;
extern std::unique_ptr<FieldMap> ListaNotaFiscalProdutor;
extern std::unique_ptr<FieldMap> ListaClassificacaoCarcaca;
extern std::unique_ptr<FieldMap> ListaCarcacaPesoLote;
extern std::unique_ptr<FieldMap> ListaCarcacaPeso;
extern std::unique_ptr<FieldMap> ListaCarcacaLote;
extern std::unique_ptr<FieldMap> ListaLoteFornecedor;
extern std::unique_ptr<FieldMap> ListaLadoCarcaca;

// Builds every map that is not built yet, in the fixed order. Called when the library
// loads, before the start sequence; calling it again changes nothing.
void buildFieldMaps();

// Releases every map with all its entries and nulls its variable. Called when the library
// unloads; maps already released are skipped, so a second call is harmless.
void releaseFieldMaps();

} // namespace r13::fieldmaps
