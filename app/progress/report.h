// The report a family reads, and the cards for a spreadsheet: pure functions from records
// to text, the same in the window's build and the browser's.
//
// The page holds, per child, a fact grid per operation (every cell carries data-fact and
// data-state), a row per day with cards, percentage right and median time with a small
// chart, and the ten facts missed most often; with several children, a summary row per
// child first. No script; the chart is inline SVG. The body and the stylesheet are written
// apart: the file has the stylesheet inline, the browser's page links it as report.css.
#pragma once

#include <string>
#include <vector>

#include "app/progress/records.h"

namespace progress {

struct ReportRequest {
    std::string child;  // empty: every child in the records
};

// The page's body (what goes inside <body>).
std::string report_body(const std::vector<Card>& cards, const ReportRequest& request);
// The stylesheet.
const std::string& report_css();
// One self-contained HTML file: the body with the stylesheet inline.
std::string report_page(const std::vector<Card>& cards, const ReportRequest& request);

// Every card (of the child asked for), as RFC 4180 CSV with a header row:
// time,child,drill,a,b,expected,given,right,answer_ms,cards_per_turn,table,max_num
std::string cards_csv(const std::vector<Card>& cards, const ReportRequest& request);

}  // namespace progress
