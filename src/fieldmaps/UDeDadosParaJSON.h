#pragma once

#include <QString>
#include <cstddef>

namespace r13::fieldmaps {

// JSON type in which a mapped value travels. The ordinals are part of the exchange's
// contract with the suite's other code: never reorder.
enum class TJSONTipoCampo : int {
    tpString = 0,
    tpNumeric = 1,
    tpInteger = 2,
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,
    tpMoney = 6,
};

// One map entry: a data-set column paired with the traceability interface's JSON key.
// Owned by exactly one FieldMap, hence not copyable.
class TDeDadosParaJSON {
public:
    // ANomeColunaDataSet is " " when the interface key has no source column.
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);
    ~TDeDadosParaJSON();
    TDeDadosParaJSON(const TDeDadosParaJSON &) = delete;
    TDeDadosParaJSON &operator=(const TDeDadosParaJSON &) = delete;

    const QString &NomeColunaDataSet() const { return FNomeColunaDataSet; }
    const QString &NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }

    void SetNomeColunaDataSet(const QString &Value);
    void SetNomeColunaAPI(const QString &Value);
    void SetTipoDoCampoJSON(TJSONTipoCampo Value);

    // Entries alive in the process right now; lets the release at unload be checked for leaks.
    static std::size_t liveInstances();

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

} // namespace r13::fieldmaps
