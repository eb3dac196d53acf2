#pragma once

#include "reporting/layout/PageSet.h"
#include "reporting/layout/ReportGenerator.h"
#include "reporting/model/MemoryRowSource.h"
#include "reporting/model/Report.h"

#include <memory>

// A small report whose arithmetic is easy to follow: paper 100 x 100 mm, margins 10 mm, page
// header and footer 10 mm, so the body runs from 20 to 80 mm (60 mm); detail rows 10 mm high.
// Rows carry GRUPO (outer group), SUB (inner group), PESO and TEXTO.
struct LayoutFixture {
    static constexpr double BodyTop = 20.0;
    static constexpr double BodyBottom = 80.0;

    r13::reporting::MemoryRowSource rows{
        {QStringLiteral("GRUPO"), QStringLiteral("SUB"), QStringLiteral("PESO"), QStringLiteral("TEXTO")}};
    r13::reporting::Report report{QStringLiteral("fixture")};

    LayoutFixture()
    {
        using namespace r13::reporting;
        report.setPageSize(QSizeF(100, 100));
        report.setMargins(QMarginsF(10, 10, 10, 10));
        report.setRowSource(&rows);
        report.setPrintDateTime(QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
        report.pageHeader().setHeight(10);
        report.pageHeader().addLabel(QStringLiteral("titulo"), QStringLiteral("Título"), 0, 0, 80, 5);
        report.pageFooter().setHeight(10);
        report.pageFooter()
            .addSystemVariable(QStringLiteral("paginas"), SystemVariable::PageOfPages, 40, 0, 40, 5)
            .setAlignment(Qt::AlignRight);
        report.detail().setHeight(10);
        report.detail().addDataText(QStringLiteral("peso"), QStringLiteral("PESO"), 0, 0, 30, 5);
    }

    void addRows(const QString &group, int count, double weight = 1.0,
                 const QString &sub = QStringLiteral("s"))
    {
        for (int i = 0; i < count; ++i)
            rows.appendRow({group, sub, weight, QString()});
    }

    std::shared_ptr<r13::reporting::PageSet> generate()
    {
        return r13::reporting::ReportGenerator(report).generate();
    }

    // The tops (mm) of the items of one element on one page, in painting order.
    static QList<double> tops(const r13::reporting::PageSet &pages, int page, const QString &name)
    {
        QList<double> out;
        for (const auto &item : pages.itemsNamed(page, name))
            out << double(item.y);
        return out;
    }
    static QStringList texts(const r13::reporting::PageSet &pages, int page, const QString &name)
    {
        QStringList out;
        for (const auto &item : pages.itemsNamed(page, name))
            out << item.text;
        return out;
    }
};
