// The fixed part of the demo plant: companies, rights, lines, families, qualifications,
// chambers and addresses, products and suppliers.
#include "suitedb/DemoContext.h"
#include "suitedb/OracleDate.h"
#include "suitedb/SuiteDatabase.h"

namespace r13::suitedb {

namespace {

// Decodes a UTF-8 literal, accents included, into a value that fits straight into the braced lists
// given to insert().
QVariant text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Fills the columns of a row that have no value, such as the logo of companies 2 and 3 or the
// chamber of an outdoor address.
const QVariant null;

void writeCompanies(DemoContext &c)
{
    const char *sql =
        "INSERT INTO KEPLO_FIS_EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ, SIF, CIDADE, UF, LOGOTIPO)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
    // The ids of companies 1 and 2 are fixed on purpose: the user rights, the chambers and the
    // daily writers name them as plain numbers, so they can't be renumbered here alone.
    c.insert(sql, {1, text("Frigorífico Demonstração Ltda"), text("12.345.678/0001-90"), text("2979"),
                   text("Campo Grande"), text("MS"), demoLogoBmp()});
    c.insert(sql, {2, text("Frigorífico Demonstração Ltda - Filial Araguaína"), text("12.345.678/0002-71"),
                   text("3450"), text("Araguaína"), text("TO"), null});
    // A company the demo user has no right to: its lines never show.
    c.insert(sql, {3, text("Frigorífico Parceiro S/A"), text("98.765.432/0001-10"), text("4121"),
                   text("Rolim de Moura"), text("RO"), null});
    // Company 1 classifies by carcass side and prints the emission date; company 2 has no parameters row.
    c.insert("INSERT INTO KEPLO_PEC_PARAMETROS (CODIGO_EMPRESA, UTILIZA_DESCLASSIFICACAO_BANDA, "
             "DATA_EMISSAO_RELATORIO)"
             " VALUES (?1, ?2, ?3)",
             {1, 1, 1});
    c.insert("INSERT INTO KEPLO_PEC_PARAMETROS (CODIGO_EMPRESA, UTILIZA_DESCLASSIFICACAO_BANDA, "
             "DATA_EMISSAO_RELATORIO)"
             " VALUES (?1, ?2, ?3)",
             {3, 0, 0});
}

// Writes the lines and families, then one production table for each pair of them that daily rows
// can use. `opened` is the opening date of all those tables.
void writeLinesAndFamilies(DemoContext &c, const QDate &opened)
{
    const char *line =
        "INSERT INTO KEPLO_PCP_LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, TIPO_PROCESSO,"
        " ATIVA, SIF, LOCAL_PRODUCAO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
    c.insert(line, {1, 1, text("DESOSSA PRINCIPAL"), text("D"), 1, null, null});
    c.insert(line,
             {2, 1, text("DESOSSA MISTA EXPORTAÇÃO"), text("M"), 1, null, text("Unidade Campo Grande II")});
    c.insert(line, {3, 1, text("ABATE BOVINOS"), text("A"), 1, null, null});
    c.insert(line, {4, 1, text("DESOSSA ANTIGA (DESATIVADA)"), text("D"), 0, null, null});
    c.insert(line, {5, 2, text("DESOSSA ARAGUAÍNA"), text("D"), 1, text("3450"), text("Araguaína-TO")});
    c.insert(line, {6, 3, text("DESOSSA PARCEIRO"), text("D"), 1, null, null});
    c.catalog.deboningLines = {{1, {1, 2}}, {2, {5}}};

    const char *family = "INSERT INTO KEPLO_PCP_FAMILIA (ID_FAMILIA, CODIGO_FAMILIA, DESCRICAO, ATIVO,"
                         " REFERENCIA_RASTREABILIDADE) VALUES (?1, ?2, ?3, ?4, ?5)";
    c.insert(family, {1, 10, text("TRASEIRO BOVINO"), 1, 1});
    c.insert(family, {2, 20, text("PONTA DE AGULHA BOVINA"), 1, 2});
    c.insert(family, {3, 30, text("DIANTEIRO BOVINO"), 1, 3});
    c.insert(family, {4, 40, text("TRASEIRO COTA HILTON"), 1, 1});
    c.insert(family, {5, 50, text("RECORTES E APARAS"), 1, null});
    c.insert(family, {6, 60, text("DIANTEIRO COM OSSO (INATIVA)"), 0, 3});
    // Kinds 1 to 3 lead to the families whose REFERENCIA_RASTREABILIDADE has the same number, and
    // kind 0 to family 5, which has none. Families 4 and 6 are stored but receive no production.
    c.catalog.familyOfKind = {{1, 1}, {2, 2}, {3, 3}, {0, 5}};

    qint64 table = 0;
    // Three lines by four families give table ids 1 to 12. The lines are those of deboningLines
    // and the families those of familyOfKind, so each order of the daily writers finds its table.
    for (qint64 lineId : {1, 2, 5}) {
        for (qint64 familyId : {1, 2, 3, 5}) {
            // Indexed by family id, so the blank slots 0 and 4 keep the other names in place; the
            // loop visits neither.
            static const char *const names[] = {"",          "TRASEIRO", "PONTA DE AGULHA",
                                                "DIANTEIRO", "",         "RECORTES"};
            c.insert(
                "INSERT INTO KEPLO_PCP_TABELA_PCP (ID_TABELA_PCP, DESCRICAO, ID_LINHA_PRODUCAO, ID_FAMILIA,"
                " DATA_ABERTURA) VALUES (?1, ?2, ?3, ?4, ?5)",
                {++table,
                 QStringLiteral("DESOSSA %1 - LINHA %2").arg(QString::fromUtf8(names[familyId])).arg(lineId),
                 lineId, familyId, dayNumber(opened)});
            c.catalog.tableOf.insert(lineId * 100 + familyId, table);
        }
    }
}

// The enum values serve as row ids, so the daily writers can store UE or MIP directly without
// looking up the row.
void writeQualifications(DemoContext &c)
{
    const char *sql = "INSERT INTO KEPLO_PEC_DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO,"
                      " CLASSIFICACAO_RASTREABILIDADE, TIPO_DESTINO, MERCADO_INTERNO, ATIVO) VALUES (?1, ?2, "
                      "?3, ?4, ?5, ?6, ?7)";
    c.insert(sql, {qint64(UE), text("UE"), text("União Européia"), text("E"), text("A"), 0, 1});
    c.insert(sql, {qint64(CHN), text("CHN"), text("China"), text("G"), text("A"), 0, 1});
    c.insert(sql, {qint64(CHL), text("CHL"), text("Chile"), text("G"), text("A"), 0, 1});
    c.insert(sql, {qint64(MI), text("MI"), text("Mercado Interno"), text("N"), text("A"), 1, 1});
    c.insert(sql, {qint64(HLT), text("HLT"), text("Cota Hilton"), text("E"), text("A"), 0, 1});
    c.insert(sql, {qint64(RUS), text("RUS"), text("Rússia"), text("G"), text("A"), 0, 1});
    c.insert(sql, {qint64(ARB), text("ARB"), text("Países Árabes (Halal)"), text("G"), text("A"), 0, 1});
    // The one piece destination of the internal market, which piece-weighed lots take.
    c.insert(sql, {qint64(MIP), text("MIP"), text("Mercado Interno - Peças"), text("N"), text("P"), 1, 1});
    // Present in the table but inactive, and no daily writer picks it.
    c.insert(sql, {qint64(ISR), text("ISR"), text("Israel (Kosher) - suspenso"), text("G"), text("A"), 0, 0});
}

// Gives each company five chambers and fourteen addresses, and records the address ids in the
// catalog. Both counters run on across companies: company 1 gets addresses 1 to 14, of which 13 is
// the sequestration one and 14 has no chamber, and company 2 gets 15 to 28.
void writeChambers(DemoContext &c)
{
    const char *chamber =
        "INSERT INTO KEPLO_MAT_CAMARA (ID_CAMARA, CODIGO_EMPRESA, NUMERO_CAMARA, DESCRICAO, TIPO_CAMARA)"
        " VALUES (?1, ?2, ?3, ?4, ?5)";
    const char *address =
        "INSERT INTO KEPLO_MAT_ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO)"
        " VALUES (?1, ?2, ?3)";
    qint64 chamberId = 0;
    qint64 addressId = 0;
    for (int company : {1, 2}) {
        // The reference writes straight into the catalog, and operator[] creates the company's
        // entry on first use.
        DemoAddresses &addresses = c.catalog.addresses[company];
        for (int number = 1; number <= 4; ++number) {
            c.insert(chamber, {++chamberId, company, number,
                               QStringLiteral("CÂMARA DE RESFRIAMENTO %1").arg(number), text("R")});
            for (const char *rail : {"TRILHO A", "TRILHO B", "TRILHO C"}) {
                c.insert(address, {++addressId, chamberId,
                                   QStringLiteral("CAM %1 - %2").arg(number).arg(QLatin1String(rail))});
                addresses.cold << addressId;
            }
        }
        c.insert(chamber, {++chamberId, company, 9, text("CÂMARA DE SEQUESTRO"), text("S")});
        c.insert(address, {++addressId, chamberId, text("SEQUESTRO - TRILHO ÚNICO")});
        addresses.sequestration = addressId;
        c.insert(address, {++addressId, null, text("PÁTIO DE EXPEDIÇÃO")});
        addresses.noChamber = addressId;
    }
}

void writeProductsAndSuppliers(DemoContext &c)
{
    const char *product =
        "INSERT INTO KEPLO_VEN_PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, TIPO_PECA)"
        " VALUES (?1, ?2, ?3, ?4)";
    c.insert(product, {1, text("1001"), text("TRASEIRO BOVINO RESFRIADO"), 1});
    c.insert(product, {2, text("1002"), text("TRASEIRO ESPECIAL (PISTOLA)"), 4});
    c.insert(product, {3, text("1003"), text("PONTA DE AGULHA RESFRIADA"), 2});
    c.insert(product, {4, text("1004"), text("DIANTEIRO BOVINO RESFRIADO"), 3});
    c.insert(product, {5, text("1090"), text("CARNE INDUSTRIAL"), 5});
    // These lists must hold the ids inserted above, since the reception writer draws from them and
    // stores what it draws.
    c.catalog.products = {1, 2, 3, 4, 5};
    const char *entity = "INSERT INTO KEPLO_VEN_ENTIDADE (ID_ENTIDADE, NOME, CNPJ_CPF) VALUES (?1, ?2, ?3)";
    c.insert(entity, {1, text("Frigorífico Boi Gordo Ltda"), text("11.222.333/0001-44")});
    c.insert(entity, {2, text("Cooperativa dos Pecuaristas do Pantanal"), text("22.333.444/0001-55")});
    c.insert(entity, {3, text("Matadouro São João"), text("33.444.555/0001-66")});
    c.catalog.entities = {1, 2, 3};
}

} // namespace

// Must run before the daily writers, which read the lines, tables, addresses and products that
// these steps leave in context.catalog.
void writeDemoCatalog(DemoContext &context, const DemoPlantOptions &options)
{
    writeCompanies(context);
    // With 3 days the tables open 33 days before the end date. That is 31 days before the first
    // slaughter day, whatever the number of days, so no order is older than its table.
    writeLinesAndFamilies(context, options.endDate.addDays(-options.days - 30));
    writeQualifications(context);
    writeChambers(context);
    writeProductsAndSuppliers(context);
}

} // namespace r13::suitedb
