/*
 * Turns static tables of column, type and API key into the eight shared field maps.
 * buildFieldMaps() passes each table to build(), which fills a new map and publishes it through
 * its global pointer; releaseFieldMaps() destroys the maps again. The pointers are shared without
 * a lock, so building and releasing must not overlap with their use on another thread. To change
 * what a record carries, edit its table: one row becomes one entry, in table order.
 */
#include "fieldmaps/UMapeamentoDadosParaJSON.h"

#include <cstddef>
#include <utility>

namespace r13::fieldmaps {

// These pointers own their maps and start out null before any code runs. A raw map or entry
// pointer taken from them is valid only until releaseFieldMaps().
std::unique_ptr<FieldMap> ListaEscalaAbate;
std::unique_ptr<FieldMap> ListaNotaFiscalProdutor;
std::unique_ptr<FieldMap> ListaClassificacaoCarcaca;
std::unique_ptr<FieldMap> ListaCarcacaPesoLote;
std::unique_ptr<FieldMap> ListaCarcacaPeso;
std::unique_ptr<FieldMap> ListaCarcacaLote;
std::unique_ptr<FieldMap> ListaLoteFornecedor;
std::unique_ptr<FieldMap> ListaLadoCarcaca;

namespace {

// The table rows are written in this member order. Column and key are both plain strings, so
// swapping them still compiles and would look for the API key in the data set.
struct Row {
    const char *column; // " " when the key has no source column
    TJSONTipoCampo type;
    const char *apiKey;
};

using T = TJSONTipoCampo;

// The rows of each map in the order the exchange expects them.

const Row ListaEscalaAbateRows[] = {
    {"NUMERO_ORDEM_PRODUCAO", T::tpString, "nr_op"},
    {"DATA_ABATE", T::tpDate, "dt_abate"},
    {"CNPJ_FRIGORIFICO", T::tpString, "cnpj_emp_destino"},
    {"PROPRIEDADE_RURAL", T::tpString, "faz_nome"},
    {"NUMERO_CAR", T::tpString, "faz_num_car"},
    {"INCRA", T::tpString, "faz_num_incra"},
    {" ", T::tpString, "faz_num_lar_lau"},
    {" ", T::tpString, "faz_num_licenca_ambiental"},
    {" ", T::tpString, "faz_num_licenca_operacao"},
    {"NIRF", T::tpString, "faz_num_nirf"},
    {" ", T::tpString, "faz_num_sisbov"},
    {"PROPRIEDADE_ENDERECO", T::tpString, "faz_endereco"},
    {"PROPRIEDADE_CIDADE", T::tpString, "faz_cidade"},
    {"PROPRIEDADE_ESTADO", T::tpString, "faz_estado"},
    {"PROPRIEDADE_CEP", T::tpString, "faz_cep"},
    {"ID_LOTE_ECOTRACE", T::tpString, "nr_lote_abate"},
    {"SEQUENCIA", T::tpString, "nr_escala_abate"},
    {"SEQUENCIA_INICIAL_LOTE", T::tpString, "nr_seq_abate"},
    {"CURRAIS", T::tpString, "nr_currais"},
    {"SIGLA", T::tpString, "mercado"},
    {"QUANTIDADE", T::tpInteger, "qtde"},
    {"ESPECIE", T::tpString, "tipo_animal"},
    {"GTAS", T::tpString, "gtas"},
    {"NOME_PRODUTOR", T::tpString, "prod_nome_razaosocial"},
    {"CNPJ_PROPRIEDADE", T::tpString, "prod_cpf_cnpj"},
    {"INSCRICAO_PRODUTOR", T::tpString, "prod_num_ie"},
    {"NUMERO_RG", T::tpString, "prod_rg"},
    {"RG_ORGAO_EMISSOR", T::tpString, "prod_rg_orgaoemissor"},
    {"DATA_NASCIMENTO_FORNECEDOR", T::tpDate, "prod_dt_nascimento"},
    {"ENDERECO", T::tpString, "prod_endereco"},
    {"CIDADE", T::tpString, "prod_cidade"},
    {"UF", T::tpString, "prod_estado"},
    {"CEP", T::tpString, "prod_cep"},
    {"E_MAIL", T::tpString, "prod_email"},
    {" ", T::tpDate, "dt_alteracao_escala"},
    {"NUMERO_MONITORAMENTO_TAC", T::tpString, "id_monitoramento"},
};

// All three are tpString, which passes text through unchanged, so leading zeros and long runs of
// digits survive.
const Row ListaNotaFiscalProdutorRows[] = {
    {"CHAVE_ACESSO", T::tpString, "chave"},
    {"NUMERO_NOTA_FISCAL_PRODUTOR", T::tpString, "numero"},
    {"SERIE", T::tpString, "serie"},
};

// Neither key nor type follows from the column name: data_abate becomes in_dt_abate, id_contusao
// becomes in_flag_contusao, and id_empresa_abate travels as text while id_raca is an integer.
const Row ListaClassificacaoCarcacaRows[] = {
    {"id_acabamento", T::tpInteger, "in_id_acabamento"},
    {"id_conformacao", T::tpInteger, "in_id_conformacao"},
    {"id_contusao", T::tpInteger, "in_flag_contusao"},
    {"data_abate", T::tpDate, "in_dt_abate"},
    {"id_destino_abate", T::tpInteger, "in_id_destino_abate"},
    {"id_destino_mercado", T::tpNumeric, "in_id_destino_mercado"},
    {"st_genero_animal", T::tpString, "in_st_genero_animal"},
    {"st_forn_cpf_cnpj", T::tpString, "in_st_forn_cpf_cnpj"},
    {"id_escala_abate", T::tpInteger, "in_nr_escala_abate"},
    {"id_empresa_abate", T::tpString, "in_id_empresa_abate"},
    {"st_forn_ie", T::tpString, "in_st_forn_ie"},
    {"id_status_integracao", T::tpInteger, "in_id_status_integracao"},
    {"nr_banda", T::tpInteger, "in_nr_banda"},
    {"id_maturidade", T::tpInteger, "in_id_maturidade"},
    {"nr_lote_abate", T::tpString, "in_nr_lote_abate"},
    {"id_raca", T::tpInteger, "in_id_raca"},
    {"nr_sequencial", T::tpInteger, "in_nr_sequencial"},
    {"nr_sequencial_final", T::tpInteger, "in_nr_sequencial_final"},
    {"st_sisbov", T::tpString, "in_st_sisbov"},
    {"st_chip", T::tpString, "in_st_chip"},
    {"peso", T::tpNumeric, "in_peso"},
    {"in_dif", T::tpString, "in_dif"},
    {"cod_barra_ind", T::tpString, "in_cod_barra_ind"},
};

// SEQUENCIA is an integer sent as in_nr_sequencial here, whereas ListaEscalaAbateRows sends a
// column of that name as text under nr_escala_abate. Check the table before copying a row between
// them.
const Row ListaCarcacaPesoLoteRows[] = {
    {"DATA_ABATE", T::tpDate, "in_dt_abate"},
    {"SEQUENCIA", T::tpInteger, "in_nr_sequencial"},
    {"CARCACA", T::tpInteger, "in_nr_banda"},
    {"PESO", T::tpNumeric, "in_peso"},
    {"ID_LOTE_ECOTRACE", T::tpString, "in_nr_lote_abate"},
};

// The rows of ListaCarcacaPesoLoteRows without the lot; a change to a shared column probably
// concerns both tables.
const Row ListaCarcacaPesoRows[] = {
    {"DATA_ABATE", T::tpDate, "in_dt_abate"},
    {"SEQUENCIA", T::tpInteger, "in_nr_sequencial"},
    {"CARCACA", T::tpInteger, "in_nr_banda"},
    {"PESO", T::tpNumeric, "in_peso"},
};

// Carries the lot but no weight, with the same date, sequence and CARCACA rows as the two tables
// above.
const Row ListaCarcacaLoteRows[] = {
    {"DATA_ABATE", T::tpDate, "in_dt_abate"},
    {"SEQUENCIA", T::tpInteger, "in_nr_sequencial"},
    {"CARCACA", T::tpInteger, "in_nr_banda"},
    {"ID_LOTE_ECOTRACE", T::tpString, "in_nr_lote_abate"},
};

// The keys here start with "v_" instead of "in_", so rows cannot be moved over from the other
// tables unchanged.
const Row ListaLoteFornecedorRows[] = {
    {"data_abate", T::tpDate, "v_dt_abate"},
    {"st_forn_cpf_cnpj", T::tpString, "v_forn_cpf_cnpj"},
    {"st_forn_ie", T::tpString, "v_forn_ie"},
    {"forn_nfs", T::tpString, "v_forn_nfes"},
    {"nr_lote_abate", T::tpString, "v_nr_lote_abate"},
    {"nr_sequencial", T::tpInteger, "v_nr_sequencial"},
    {"nr_sequencial_final", T::tpInteger, "v_nr_sequencial_final"},
    {"id_escala_abate", T::tpInteger, "v_nr_escala_abate"},
};

// The date column is dt_abate, not data_abate as in the table above. Lookups ignore case but not
// spelling, and a column the row lacks yields null without an error, so a misspelt name goes
// unnoticed.
const Row ListaLadoCarcacaRows[] = {
    {"dt_abate", T::tpDate, "in_dt_abate"},
    {"nr_sequencial", T::tpInteger, "in_nr_sequencial"},
    {"nr_lote_abate", T::tpString, "in_nr_lote_abate"},
    {"nr_lado", T::tpInteger, "in_nr_lado"},
};

// N is deduced from the array, so a row added to a table is picked up with no count to adjust.
template <std::size_t N> void build(std::unique_ptr<FieldMap> &list, const Row (&rows)[N])
{
    // A map already built is left untouched, which keeps pointers into it valid when
    // buildFieldMaps() runs again.
    if (list)
        return;
    // Filled aside and published only when complete: if an allocation throws halfway, the global
    // stays null and a later call starts afresh.
    auto built = std::make_unique<FieldMap>();
    for (const Row &row : rows) {
        // Read as Latin-1, so the names in the tables must stay plain ASCII; an accented letter in
        // a UTF-8 source would come out as two wrong characters.
        const QString column = QString::fromLatin1(row.column);
        // The column serves both as the name in the list and as the entry's own column. The five "
        // " rows of ListaEscalaAbateRows therefore share one name, and find(" ") returns just the
        // first, faz_num_lar_lau; reach the others by index.
        built->append(column,
                      std::make_unique<TDeDadosParaJSON>(column, QString::fromLatin1(row.apiKey), row.type));
    }
    list = std::move(built);
}

} // namespace

// Each map is guarded on its own, so after an exception the maps already built remain and the next
// call builds the rest.
void buildFieldMaps()
{
    build(ListaEscalaAbate, ListaEscalaAbateRows);
    build(ListaNotaFiscalProdutor, ListaNotaFiscalProdutorRows);
    build(ListaClassificacaoCarcaca, ListaClassificacaoCarcacaRows);
    build(ListaCarcacaPesoLote, ListaCarcacaPesoLoteRows);
    build(ListaCarcacaPeso, ListaCarcacaPesoRows);
    build(ListaCarcacaLote, ListaCarcacaLoteRows);
    build(ListaLoteFornecedor, ListaLoteFornecedorRows);
    build(ListaLadoCarcaca, ListaLadoCarcacaRows);
}

// The maps do not refer to one another, so the order is free. Destroying a map destroys its
// entries, which lowers TDeDadosParaJSON::liveInstances() accordingly.
void releaseFieldMaps()
{
    ListaEscalaAbate.reset();
    ListaNotaFiscalProdutor.reset();
    ListaClassificacaoCarcaca.reset();
    ListaCarcacaPesoLote.reset();
    ListaCarcacaPeso.reset();
    ListaCarcacaLote.reset();
    ListaLoteFornecedor.reset();
    ListaLadoCarcaca.reset();
}

} // namespace r13::fieldmaps
