#pragma once

#include <QString>
#include <vector>

namespace r13::reporting {

// A picture format for numbers as the report definitions write them: up to three sections
// "positive;negative;zero" of '0' (digit), '#' (optional digit), ',' (group thousands) and '.'
// (decimal point), with literal text around them (quoted or plain). Output uses the Brazilian
// separators: "#,0.000;-#,0.000" turns -1234.5675 into "-1.234,568". Without a negative section a
// '-' goes before the positive one. A value that rounds to zero takes the zero section if any.
class NumberFormat {
public:
    explicit NumberFormat(const QString &picture);

    bool isEmpty() const { return m_sections.empty(); }
    QString format(double value) const;

private:
    struct Section {
        QString prefix;
        QString suffix;
        int minIntegerDigits = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
        bool thousands = false;
        bool hasDigits = false;
    };
    static Section parseSection(const QString &text);
    static QString formatSection(const Section &section, double magnitude);

    std::vector<Section> m_sections;
};

} // namespace r13::reporting
