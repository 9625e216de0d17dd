// Every text that a child's record shows a person: its messages, the report's words, the
// browser's button. They are kept here together so that they can be marked for translation.
// A `%s` or `%d` is filled in where the text is used (std::snprintf order).
#pragma once

namespace progress::texts {

// ---- Messages (one line on standard error, after "Sumbuddy: ") -------------------------
inline constexpr const char* kNameEmpty = "the child's name is empty";
inline constexpr const char* kNameTooLong = "the child's name is longer than 40 characters";
inline constexpr const char* kNameNotUtf8 = "the child's name is not valid UTF-8";
inline constexpr const char* kNameControl = "the child's name holds a control character";
inline constexpr const char* kNameInvisible =
    "the child's name holds an invisible or direction mark";
inline constexpr const char* kPracticeNeedsChild = "'--practice' needs '--child NAME'";
inline constexpr const char* kReportOnly = "'--%s' goes with '--report'";
inline constexpr const char* kRecordsOnce = "'--records' is given once, except with '--report'";
inline constexpr const char* kGivenTwice = "'--%s' is given twice";
inline constexpr const char* kNotWithReport = "'--%s' is for the drill, not for '--report'";
inline constexpr const char* kEmptyValue = "'--%s' needs a value that is not empty";

inline constexpr const char* kMovedAside =
    "%s was not a sound record; it is kept as %s and a new record is started";
inline constexpr const char* kNotKept = "this turn is not being kept: %s";
inline constexpr const char* kWhyNewer = "%s was written by a newer Sumbuddy";
inline constexpr const char* kWhyForeign = "%s is another program's database";
inline constexpr const char* kWhyDamaged = "%s is damaged";
inline constexpr const char* kWhyCannotWrite = "%s cannot be written (%s)";
inline constexpr const char* kWhyCannotOpen = "%s cannot be opened (%s)";
inline constexpr const char* kRecordRemoved = "%s was removed; the next cards go into a new one";

inline constexpr const char* kReportWritten = "%s\n";  // standard output: the report's path
inline constexpr const char* kReportCannotRead = "%s cannot be read as a record: %s";
inline constexpr const char* kReportCannotWrite = "%s cannot be written (%s)";
inline constexpr const char* kReportNoRecord = "there is no record at %s";
inline constexpr const char* kNoHome = "neither XDG_DATA_HOME nor HOME names a folder";
inline constexpr const char* kNoBrowserStore = "this browser keeps no records for this page";
inline constexpr const char* kBrowserStoreFailed = "the browser did not keep the last card";
inline constexpr const char* kNameRefused = "no record is kept: %s";

// ---- The report ---------------------------------------------------------------------------
inline constexpr const char* kReportTitle = "Sumbuddy: what is known";
inline constexpr const char* kReportTitleFor = "Sumbuddy: what %s knows";
inline constexpr const char* kEmptyRecord = "Nothing has been recorded yet.";
inline constexpr const char* kEmptyRecordFor = "Nothing has been recorded for %s yet.";
inline constexpr const char* kChildren = "Children";
inline constexpr const char* kChild = "Child";
inline constexpr const char* kCards = "Cards";
inline constexpr const char* kRight = "Right";
inline constexpr const char* kMedian = "Median time";
inline constexpr const char* kLastDay = "Last day";
inline constexpr const char* kDay = "Day";
inline constexpr const char* kOverTime = "Over time";
inline constexpr const char* kMostMissed = "Missed most often";
inline constexpr const char* kTimesMissed = "Times missed";
inline constexpr const char* kFact = "Fact";
inline constexpr const char* kNoneMissed = "No fact has been missed.";
inline constexpr const char* kSeconds = "%.1f s";
inline constexpr const char* kPercent = "%d%%";
inline constexpr const char* kChartLabel = "Cards right each day, in percent";
inline constexpr const char* kStateMissed = "missed";
inline constexpr const char* kStateFluent = "fluent";
inline constexpr const char* kStateLearning = "learning";
inline constexpr const char* kStateNew = "new";
inline constexpr const char* kLegendMissed = "wrong on one of its last 3 cards";
inline constexpr const char* kLegendFluent = "right within 3 seconds on 2 of its last 3 cards";
inline constexpr const char* kLegendLearning = "asked, but not yet fluent";
inline constexpr const char* kLegendNew = "not asked yet";
inline constexpr const char* kDrillNames[4] = {"Addition", "Subtraction", "Multiplication",
                                               "Division"};

// ---- The browser page and the menu ----------------------------------------------------------
inline constexpr const char* kProgressButton = "Progress";
inline constexpr const char* kSaveReport = "Save";
inline constexpr const char* kBackToDrill = "Back";
inline constexpr const char* kMenuEntry = "Sumbuddy for %s";
// The window's and the page's title with a child's record ("\u2013": an en dash).
inline constexpr const char* kWindowTitle = "Sumbuddy \u2013 %s";

}  // namespace progress::texts
