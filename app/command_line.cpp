// The drill's command line. Each option is one row of `kOptions`; --help is made from them.
#include "app/command_line.h"

#include <cstdio>
#include <functional>
#include <initializer_list>

#include "gui/translation.h"

#include "app/progress/child_name.h"
#include "app/progress/texts.h"

#ifndef SUMBUDDY_VERSION
// The fallback when the build defines no version: `--version` then prints "Sumbuddy unknown". It
// has to be a string literal, because parse_all joins it to its neighbours by literal
// concatenation.
#define SUMBUDDY_VERSION "unknown"
#endif

namespace command_line {
namespace {

// The drill's messages on standard error and its help, in the language in force (UTF-8).
const char* message_text(const char* text) {
    // Looked up at every call and not kept, so a second parse after the catalogs are loaded gives
    // the same messages in the new language.
    return toolkit::tr("sumbuddy", text);
}
// Marks a text for translation but leaves it unchanged. The option table is built once, so
// translating there would freeze the help in the language of the first parse; help_text translates
// each row when it prints it.
#define N_(text) text

// `pattern` with each "%s" in turn replaced by the next of `values`.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    // Inserted values are not scanned again, so a "%s" typed by the user stays as typed. "option
    // '--%s' needs a value (%s)" with {"language", "LANG"} gives "option '--language' needs a
    // value (LANG)". Once the values run out, a further "%s" is copied literally.
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            value != values.end()) {
            out.append(*value++);
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

// An empty `value_name` does more than shape the help: it tells parse_all and language_asked
// whether the following argument belongs to this option.
struct OptionSpec {
    std::string_view name;        // without the leading "--"
    std::string_view value_name;  // empty: the option takes no value
    std::string_view help;
    // Takes the value into the options; returns an error line, or "" when it is taken.
    std::function<std::string(Options&, std::string_view value)> take;
};

// `pattern` is used as a printf format, so it must hold exactly one "%s" and no other conversion.
// The result is cut at 255 bytes.
std::string with_option(const char* pattern, std::string_view option) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, std::string(option).c_str());
    return text;
}

// Options given once at most.
std::string once(bool given_before, std::string_view option) {
    return given_before ? with_option(progress::texts::tr(progress::texts::kGivenTwice), option)
                        : "";
}

// The options that run the drill. --help and --version are answered before these.
const std::vector<OptionSpec>& options_table() {
    // Built on the first call and unchanged afterwards, so parse_all can hold a pointer to a row
    // while it reads the value.
    static const std::vector<OptionSpec> table = {
        // TRANSLATORS: the help of --child; NAME stays as it is.
        {"child", "NAME", N_("keep NAME's record of every card (the window's title shows it)"),
         [](Options& o, std::string_view value) {
             // A non-empty name doubles as the mark that --child was already given; no separate
             // flag is kept.
             if (!o.child.empty()) return once(true, "child");
             std::string why;
             if (!progress::take_child_name(value, &o.child, &why)) return why;
             return std::string();
         }},
        // TRANSLATORS: the help of --records; --report stays as it is.
        {"records", "FILE", N_("the record file to use (several for --report)"),
         [](Options& o, std::string_view value) {
             if (value.empty())
                 return with_option(progress::texts::tr(progress::texts::kEmptyValue), "records");
             // Repeats are collected here without complaint. Whether more than one is allowed
             // depends on --report, which may still follow, so check_together decides.
             o.records.emplace_back(value);
             return std::string();
         }},
        // TRANSLATORS: the help of --practice; --child stays as it is.
        {"practice", "", N_("with --child: favour the facts the child does not know yet"),
         [](Options& o, std::string_view) {
             // The flag must be read before it is set, or the first --practice would already count
             // as a repeat.
             std::string error = once(o.practice, "practice");
             o.practice = true;
             return error;
         }},
        // TRANSLATORS: the help of --report.
        {"report", "", N_("write a report of the record as HTML and exit"),
         [](Options& o, std::string_view) {
             std::string error = once(o.report, "report");
             o.report = true;
             return error;
         }},
        // TRANSLATORS: the help of --csv; --report stays as it is.
        {"csv", "", N_("with --report: write every card as CSV instead"),
         [](Options& o, std::string_view) {
             std::string error = once(o.csv, "csv");
             o.csv = true;
             return error;
         }},
        // TRANSLATORS: the help of --out; --report stays as it is.
        {"out", "FILE", N_("with --report: where to write it"),
         [](Options& o, std::string_view value) {
             // Refusing an empty value also keeps the repeat test below sound, since it takes a
             // non-empty `out` to mean that --out was given.
             if (value.empty())
                 return with_option(progress::texts::tr(progress::texts::kEmptyValue), "out");
             std::string error = once(!o.out.empty(), "out");
             o.out = std::string(value);
             return error;
         }},
        // TRANSLATORS: the help of --language; LANG stays as it is.
        {"language", "LANG", N_("texts in LANG (fr, de, es, pt_BR, it, nl, sv, pl, uk)"),
         [](Options& options, std::string_view value) -> std::string {
             if (value.empty())
                 return fill(message_text("option '--%s' needs a value (%s)"),
                             {"language", "LANG"});
             // No repeat check here: the last one wins, as in language_asked. `--language fr
             // --language de` gives "de".
             options.language = std::string(value);
             return "";
         }},
    };
    return table;
}

// How the options go together; an error line, or "".
std::string check_together(const Options& o) {
    using namespace progress::texts;
    // With --report, --csv, --out and several --records are all allowed, and only --practice
    // clashes. Without it the first failing test names the option: `--csv --out x` is refused for
    // csv.
    if (o.report) {
        if (o.practice) return with_option(tr(kNotWithReport), "practice");
        return "";
    }
    if (o.csv) return with_option(tr(kReportOnly), "csv");
    if (!o.out.empty()) return with_option(tr(kReportOnly), "out");
    if (o.records.size() > 1) return tr(kRecordsOnce);
    if (o.practice && o.child.empty()) return tr(kPracticeNeedsChild);
    return "";
}

std::string usage_hint(std::string_view program) {
    return fill(message_text("try '%s --help'"), {program});
}

std::string help_text(std::string_view program) {
    std::string text = fill(message_text("Usage: %s [OPTION]...\n"), {program});
    text += message_text(
        "An arithmetic flash-card drill for young children, played with the mouse alone.\n");
    text += "\n";
    text += fill("  -h, --help            %s\n", {message_text("show this help and exit")});
    text += fill("      --version         %s\n", {message_text("show the version and exit")});
    for (const OptionSpec& spec : options_table()) {
        std::string left = "      --";
        left += spec.name;
        if (!spec.value_name.empty()) {
            left += ' ';
            left += spec.value_name;
        }
        // Pads the left part to 24 columns so that the help texts line up: "      --child NAME" is
        // 18 characters and gets 6 spaces. A longer one keeps its length and gets two spaces.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        text += left + message_text(std::string(spec.help).c_str()) + "\n";
    }
    text += "\n";
    text += fill(message_text("Keys: Alt+Enter toggles full screen, F12 saves a picture of the "
                              "screen,\nCtrl+F8 mutes and unmutes, Alt+F4 closes the window.\n"
                              "The manual page, %s(1), says more.\n"),
                 {program});
    return text;
}

// Starts from a fresh Outcome, so options read before the error are dropped; parse puts the
// language back.
Outcome refuse(std::string error, std::string_view program) {
    Outcome outcome;
    outcome.action = Outcome::Action::exit;
    outcome.status = 2;
    outcome.error = std::move(error) + " (" + usage_hint(program) + ")";
    return outcome;
}

Outcome answer(std::string output) {
    Outcome outcome;
    outcome.action = Outcome::Action::exit;
    outcome.status = 0;
    outcome.output = std::move(output);
    return outcome;
}

// The last --language of the command line, wherever it stands ("" when none is given), so
// that a help or a refusal that ends the parse early is still in the language asked for.
std::string language_asked(const std::vector<std::string_view>& args) {
    std::string language;
    // Steps over values as parse_all does, so a value that looks like an option is not mistaken
    // for one: in `--child --language fr`, "--language" is the child's name and no language is
    // found.
    for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        const std::string_view arg = args[i];
        if (arg.size() < 3 || arg.substr(0, 2) != "--" || arg.find('=') != std::string_view::npos) {
            if (arg.substr(0, 11) == "--language=") language = std::string(arg.substr(11));
            continue;
        }
        for (const OptionSpec& spec : options_table()) {
            if (spec.name != arg.substr(2) || spec.value_name.empty()) continue;
            if (i + 1 < args.size()) {
                ++i;
                if (spec.name == "language") language = std::string(args[i]);
            }
            break;
        }
    }
    return language;
}

Outcome parse_all(const std::vector<std::string_view>& args, std::string_view program) {
    Outcome outcome;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            // A closing "--" with nothing after it is accepted. The drill takes no plain
            // arguments, so the first one after it is refused.
            if (i + 1 < args.size()) {
                return refuse(fill(message_text("unexpected argument '%s'"), {args[i + 1]}),
                              program);
            }
            break;
        }
        // Answered at once, so later arguments are not checked: `--help --bogus` still prints the
        // help, while `--bogus --help` is refused.
        if (arg == "-h" || arg == "--help") return answer(help_text(program));
        if (arg == "--version") {
            return answer("Sumbuddy " SUMBUDDY_VERSION "\n");
        }
        // A lone "-" or an empty argument counts as a plain argument, "-x" as an unknown option.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            if (arg.size() > 1 && arg[0] == '-') {
                return refuse(fill(message_text("unknown option '%s'"), {arg}), program);
            }
            return refuse(fill(message_text("unexpected argument '%s'"), {arg}), program);
        }
        const std::string_view body = arg.substr(2);
        const size_t equals = body.find('=');
        // Without '=' `equals` is npos and the name is the whole body. Only the first '=' splits:
        // `--out=a=b` gives the value "a=b".
        const std::string_view name = body.substr(0, equals);
        // The bare forms were answered above, so only `--help=...` and `--version=...` get here.
        if (name == "help" || name == "version") {
            return refuse(fill(message_text("option '--%s' takes no value"), {name}), program);
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : options_table()) {
            if (s.name == name) spec = &s;
        }
        if (spec == nullptr) {
            return refuse(fill(message_text("unknown option '--%s'"), {name}), program);
        }
        std::string_view value;
        if (spec->value_name.empty()) {
            if (equals != std::string_view::npos) {
                return refuse(fill(message_text("option '--%s' takes no value"), {name}), program);
            }
        } else if (equals != std::string_view::npos) {
            value = body.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: `--out --csv` writes to a file
            // named "--csv".
            value = args[++i];
        } else {
            return refuse(
                fill(message_text("option '--%s' needs a value (%s)"), {name, spec->value_name}),
                program);
        }
        std::string error = spec->take(outcome.options, value);
        if (!error.empty()) return refuse(std::move(error), program);
    }
    // Checked after the loop, so the order of the options does not matter.
    std::string error = check_together(outcome.options);
    if (!error.empty()) return refuse(std::move(error), program);
    return outcome;
}

}  // namespace

Outcome parse(const std::vector<std::string_view>& args, std::string_view program) {
    Outcome outcome = parse_all(args, program);
    // A refusal or a help carries no options, so the language is searched for again. The caller
    // loads the catalogs with it and then parses a second time.
    if (outcome.options.language.empty()) outcome.options.language = language_asked(args);
    return outcome;
}

Outcome parse(int argc, char** argv) {
    std::vector<std::string_view> args;
    // The views point into argv; the options copy what they keep into strings, so the outcome does
    // not depend on `args`.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

int report(const Outcome& outcome, std::string_view title) {
    if (!outcome.output.empty()) {
        std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
        std::fflush(stdout);
    }
    if (!outcome.error.empty()) {
        // The title is a view without a guaranteed terminator, hence the explicit length.
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(title.size()), title.data(),
                     outcome.error.c_str());
    }
    // Also 0 when the action is run, so the caller must test the action and not this status.
    return outcome.status;
}

}  // namespace command_line
