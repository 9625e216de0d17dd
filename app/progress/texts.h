// Every text that a child's record shows a person: its messages, the report's words, the
// browser's button. They are kept here together so that they can be marked for translation.
// A `%s` or `%d` is filled in where the text is used (std::snprintf order).
#pragma once

#include "gui/translation.h"

#ifndef N_
#define N_(text) text
#endif

namespace progress::texts {

// A text of this file in the language in force, in UTF-8 (none of them is drawn by the
// screen's font: they go to standard error, the report's HTML and the page).
inline const char* tr(const char* text) {
    return toolkit::tr("sumbuddy", text);
}

// ---- Messages (one line on standard error, after "Sumbuddy: ") -------------------------
// TRANSLATORS: why a child's name (--child NAME, ?child=NAME) is refused; on standard error after
// "Sumbuddy: ", or after "no record is kept: " under the page's picture.
inline constexpr const char* kNameEmpty = N_("the child's name is empty");
inline constexpr const char* kNameTooLong = N_("the child's name is longer than 40 characters");
inline constexpr const char* kNameNotUtf8 = N_("the child's name is not valid UTF-8");
inline constexpr const char* kNameControl = N_("the child's name holds a control character");
inline constexpr const char* kNameInvisible =
    N_("the child's name holds an invisible or direction mark");
// TRANSLATORS: on standard error after "Sumbuddy: "; the options stay as they are.
inline constexpr const char* kPracticeNeedsChild = N_("'--practice' needs '--child NAME'");
// TRANSLATORS: %s is an option's name without its "--".
inline constexpr const char* kReportOnly = N_("'--%s' goes with '--report'");
inline constexpr const char* kRecordsOnce = N_("'--records' is given once, except with '--report'");
inline constexpr const char* kGivenTwice = N_("'--%s' is given twice");
inline constexpr const char* kNotWithReport = N_("'--%s' is for the drill, not for '--report'");
inline constexpr const char* kEmptyValue = N_("'--%s' needs a value that is not empty");

// TRANSLATORS: on standard error after "Sumbuddy: "; the %s are file names.
inline constexpr const char* kMovedAside =
    N_("%s was not a sound record; it is kept as %s and a new record is started");
// TRANSLATORS: %s is one of the reasons below ("... was written by a newer Sumbuddy", ...).
inline constexpr const char* kNotKept = N_("this turn is not being kept: %s");
inline constexpr const char* kWhyNewer = N_("%s was written by a newer Sumbuddy");
inline constexpr const char* kWhyForeign = N_("%s is another program's database");
inline constexpr const char* kWhyDamaged = N_("%s is damaged");
// TRANSLATORS: the first %s is a file name, the second the system's reason.
inline constexpr const char* kWhyCannotWrite = N_("%s cannot be written (%s)");
inline constexpr const char* kWhyCannotOpen = N_("%s cannot be opened (%s)");
inline constexpr const char* kRecordRemoved =
    N_("%s was removed; the next cards go into a new one");

inline constexpr const char* kReportWritten = "%s\n";  // standard output: the report's path
// TRANSLATORS: the first %s is a file name, the second the reason.
inline constexpr const char* kReportCannotRead = N_("%s cannot be read as a record: %s");
inline constexpr const char* kReportCannotWrite = N_("%s cannot be written (%s)");
inline constexpr const char* kReportNoRecord = N_("there is no record at %s");
// TRANSLATORS: XDG_DATA_HOME and HOME stay as they are.
inline constexpr const char* kNoHome = N_("neither XDG_DATA_HOME nor HOME names a folder");
// TRANSLATORS: after "this turn is not being kept: ", under the page's picture.
inline constexpr const char* kNoBrowserStore = N_("this browser keeps no records for this page");
inline constexpr const char* kBrowserStoreFailed = N_("the browser did not keep the last card");
// TRANSLATORS: under the page's picture; %s is why the name is refused.
inline constexpr const char* kNameRefused = N_("no record is kept: %s");

// ---- The report ---------------------------------------------------------------------------
// TRANSLATORS: the title and the first heading of the report (an HTML page for a family or a
// teacher).
inline constexpr const char* kReportTitle = N_("Sumbuddy: what is known");
// TRANSLATORS: the report's title for one child; %s is the child's name.
inline constexpr const char* kReportTitleFor = N_("Sumbuddy: what %s knows");
// TRANSLATORS: the report of a record with no card in it.
inline constexpr const char* kEmptyRecord = N_("Nothing has been recorded yet.");
// TRANSLATORS: %s is the child's name.
inline constexpr const char* kEmptyRecordFor = N_("Nothing has been recorded for %s yet.");
// TRANSLATORS: the heading of the class summary, a table with a row per child; the texts that
// follow head its columns.
inline constexpr const char* kChildren = N_("Children");
inline constexpr const char* kChild = N_("Child");
inline constexpr const char* kCards = N_("Cards");
inline constexpr const char* kRight = N_("Right");
// TRANSLATORS: the median of the times from a card being shown to its answer.
inline constexpr const char* kMedian = N_("Median time");
// TRANSLATORS: the last day on which the child answered a card.
inline constexpr const char* kLastDay = N_("Last day");
// TRANSLATORS: the heading of the table with a row per day.
inline constexpr const char* kDay = N_("Day");
// TRANSLATORS: the heading of the section with a row and a bar per day.
inline constexpr const char* kOverTime = N_("Over time");
// TRANSLATORS: the heading of the list of the ten facts (cards such as 7 x 8) answered wrong most
// often; its columns follow.
inline constexpr const char* kMostMissed = N_("Missed most often");
inline constexpr const char* kTimesMissed = N_("Times missed");
inline constexpr const char* kFact = N_("Fact");
inline constexpr const char* kNoneMissed = N_("No fact has been missed.");
// TRANSLATORS: a time in seconds, e.g. "2.4 s".
inline constexpr const char* kSeconds = N_("%.1f s");
// TRANSLATORS: a share of cards answered right, e.g. "85%"; %% is the percent sign.
inline constexpr const char* kPercent = N_("%d%%");
// TRANSLATORS: the description of the chart of each day's share of right cards.
inline constexpr const char* kChartLabel = N_("Cards right each day, in percent");
// TRANSLATORS: the states of a fact (a card such as 7 x 8) in the report's grid and its legend,
// each followed by its meaning.
inline constexpr const char* kStateMissed = N_("missed");
inline constexpr const char* kStateFluent = N_("fluent");
inline constexpr const char* kStateLearning = N_("learning");
inline constexpr const char* kStateNew = N_("new");
// TRANSLATORS: what "missed" means; a fact is a card such as 7 x 8.
inline constexpr const char* kLegendMissed = N_("wrong on one of its last 3 cards");
// TRANSLATORS: what "fluent" means.
inline constexpr const char* kLegendFluent = N_("right within 3 seconds on 2 of its last 3 cards");
// TRANSLATORS: what "learning" means.
inline constexpr const char* kLegendLearning = N_("asked, but not yet fluent");
// TRANSLATORS: what "new" means.
inline constexpr const char* kLegendNew = N_("not asked yet");
// TRANSLATORS: the headings of the report's grids, one per operation, as schools name them.
inline constexpr const char* kDrillNames[4] = {N_("Addition"), N_("Subtraction"),
                                               N_("Multiplication"), N_("Division")};

// ---- The browser page and the menu ----------------------------------------------------------
// TRANSLATORS: the page's button that shows the report of the child in the address.
inline constexpr const char* kProgressButton = N_("Progress");
// TRANSLATORS: the button of the report's view that saves the report as a file.
inline constexpr const char* kSaveReport = N_("Save");
// TRANSLATORS: the button of the report's view that goes back to the drill.
inline constexpr const char* kBackToDrill = N_("Back");
// TRANSLATORS: the name of a child's own entry in the desktop's menu; %s is the name.
inline constexpr const char* kMenuEntry = N_("Sumbuddy for %s");
// TRANSLATORS: the window's and the page's title with a child's record; %s is the name. Keep
// "Sumbuddy".
// ("\u2013" is an en dash.)
inline constexpr const char* kWindowTitle = N_("Sumbuddy \u2013 %s");

}  // namespace progress::texts
