#pragma once

#include "search/C_PesquisaGlobal7.h"

#include <QString>

namespace r13::search {

// What a caller of the report search dialog fills in before Open. A default-constructed value
// is the reset state the dialog returns to after every use.
struct TParametrosPesquisa {
    QString Sql;                  // the caller's SELECT
    int ResultField = 1;          // carried, not consulted: the key is always the first column (after SEL)
    int DefaultField = 2;         // 1-based position of the preselected search column
    int DefaultOperator = 3;      // 1-based position in the operator list; 3 is "Contendo"
    QString nomeCampoAtivo;       // active-flag column in capitals; empty: found by the dialog when the
                                  // statement mentions ATIVO
    pgStyle Style = pgWordSearch; // carried, not consulted: the word search is always offered
    bool utilizaMultiplasSelecao = false; // mark column and mark buttons; returns every marked key
};

} // namespace r13::search
