#pragma once

// Rows for the deboning map without a database: the report's fields in memory, and a legend.

#include "report/layout/DeboningMapReport.h"
#include "reporting/model/MemoryRowSource.h"

#include <QDate>
#include <QDateTime>

inline QStringList mapFields()
{
    return {QStringLiteral("DATA_ENTRADA"),   QStringLiteral("OP"),
            QStringLiteral("OP_DESCRICAO"),   QStringLiteral("LINHA_PRODUCAO_OP"),
            QStringLiteral("LINHA_PRODUCAO"), QStringLiteral("SIF"),
            QStringLiteral("CODIGO_SIF"),     QStringLiteral("CAMARA"),
            QStringLiteral("LOTE"),           QStringLiteral("SEQUENCIA_ABATE"),
            QStringLiteral("BANDA"),          QStringLiteral("NUMERO_DIA"),
            QStringLiteral("PESO"),           QStringLiteral("HORARIO_DESOSSA"),
            QStringLiteral("DESTINO"),        QStringLiteral("STATUS"),
            QStringLiteral("USUARIO")};
}

// `count` quarters of one order entered on `day`, 100 kg and up.
inline void addOrderRows(r13::reporting::MemoryRowSource &rows, const QDate &day, int order, int count)
{
    const QDateTime entry(day, QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        rows.appendRow({entry, order, QStringLiteral("%1 DESOSSA TRASEIRO - Abate: 08/03/2024").arg(order),
                        QStringLiteral("(1) DESOSSA 1"), QStringLiteral("(1) DESOSSA 1"),
                        QStringLiteral("Serviço de Inspeção Federal - 1234 - Cidade"), 1234, 3, 12, i + 1,
                        i % 2 ? QStringLiteral("B") : QStringLiteral("A"),
                        QStringLiteral("105000000%1").arg(i, 5, 10, QLatin1Char('0')), 100.0 + i,
                        QStringLiteral("08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')), QStringLiteral("UE"),
                        QStringLiteral("UE, CHI, MI"), QStringLiteral("DEMO")});
    }
}

// Legend rows: QUANTIDADE_TRASEIRO, _DIANTEIRO, _PA, PESO_TRASEIRO, _DIANTEIRO, _PA,
// PESO_CLASSIFICACAO, QUANTIDADE_CLASSIFICACAO, CLASSIFICACAO_RASTREABILIDADE, DESCRICAO_DESTINO.
inline void addLegendRow(r13::reporting::MemoryRowSource &legend, double traseiro, double dianteiro,
                         double pa, const QString &destino)
{
    legend.appendRow({traseiro, dianteiro, pa, traseiro * 50, dianteiro * 45, pa * 20,
                      traseiro * 50 + dianteiro * 45 + pa * 20, traseiro + dianteiro + pa,
                      QStringLiteral("E"), destino});
}
