#pragma once

namespace r13::reporting {
class Report;
}

// The deboning map's column layouts. The changes persist on the report: each generation sets
// them again from the two options, so switching options between requests always gives the
// matching layout.
namespace r13::report {

// Shows or hides the weight and time columns, moves the inspection, qualification and
// conforms-to columns into the room left and widens the last one to the right edge.
void AjustarLayout(reporting::Report &ppRelatorio, bool ckbExibePeso, bool ckbExibeHorario);

// The weight column, the weight totals and the legend's weight columns; hiding them widens the
// legend's pieces columns to fill each group. Showing leaves the two rules beside the column
// as they are (AjustarLayout decides those).
void ExibirPeso(reporting::Report &ppRelatorio);
void OcultarPeso(reporting::Report &ppRelatorio);

// The deboning time column with its two rules.
void ExibirHorario(reporting::Report &ppRelatorio);
void OcultarHorario(reporting::Report &ppRelatorio);

} // namespace r13::report
