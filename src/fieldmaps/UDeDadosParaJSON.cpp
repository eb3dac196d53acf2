/*
 * Holds one column-to-key pairing and counts the living instances: the constructor adds one and
 * the destructor takes it away, with copying deleted so that no instance escapes the count.
 */
#include "fieldmaps/UDeDadosParaJSON.h"

#include <atomic>
#include <utility>

namespace r13::fieldmaps {

namespace {
// Atomic, so that entries created or destroyed on different threads are still counted correctly.
std::atomic<std::size_t> g_liveInstances{0};
}

TDeDadosParaJSON::TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(std::move(ANomeColunaDataSet)), FNomeColunaAPI(std::move(ANomeColunaAPI)),
      FTipoDoCampoJSON(ATipoDoCampoJSon)
{
    ++g_liveInstances;
}

TDeDadosParaJSON::~TDeDadosParaJSON()
{
    --g_liveInstances;
}

// Changes the column recordFromRow() reads, but not the name a FieldMap filed the entry under,
// which is a separate string.
void TDeDadosParaJSON::SetNomeColunaDataSet(const QString &Value)
{
    FNomeColunaDataSet = Value;
}

void TDeDadosParaJSON::SetNomeColunaAPI(const QString &Value)
{
    FNomeColunaAPI = Value;
}

void TDeDadosParaJSON::SetTipoDoCampoJSON(TJSONTipoCampo Value)
{
    FTipoDoCampoJSON = Value;
}

std::size_t TDeDadosParaJSON::liveInstances()
{
    return g_liveInstances.load();
}

} // namespace r13::fieldmaps
