// The panel's page in view as a printed document: a PDF drawn with the platform's PDF
// document, on the paper of the desktop's locale, dates as the desktop writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calculator/calc_state.h"
#include "desk/tables.h"
#include "ui/print_layout.h"

// The document's title: "Kalvex SE — amortization schedule".
std::string PrintTitle(DeskPage page);
// What is printed: the page's table as the panel shows it, with the calculator's inputs
// (N, I/YR, P/YR, PV, PMT, FV, BEGIN/END) and the date made in the header, on `width` ×
// `height` points; the job's name first where one is given (one line, as the title has it).
PrintInput PrintInputFor(const CalcState& s, DeskPage page, const ScheduleOptions& schedule, double width,
                         double height, const std::string& job = {});
// The page as a PDF on the locale's paper; false with a reason. With `chart` (on a page
// that has one), a first sheet holds the page's chart under the title and the inputs.
bool PagePdf(const CalcState& s, DeskPage page, const ScheduleOptions& schedule, std::vector<uint8_t>& pdf,
             std::string* why, bool chart = false, const std::string& job = {});
// A table cell as the panel and the printed page show it: dates as the desktop writes them.
std::string ShownCellText(const CalcState& s, const TableCell& cell);
