// The drill's command line. Each option is one row of `kOptions`; --help is made from them.
#include "app/command_line.h"

#include <cstdio>
#include <functional>

#ifndef SUMBUDDY_VERSION
#define SUMBUDDY_VERSION "unknown"
#endif

namespace command_line {
namespace {

struct OptionSpec {
    std::string_view name;        // without the leading "--"
    std::string_view value_name;  // empty: the option takes no value
    std::string_view help;
    // Takes the value into the options; returns an error line, or "" when it is taken.
    std::function<std::string(Options&, std::string_view value)> take;
};

// The options that run the drill. --help and --version are answered before these.
const std::vector<OptionSpec>& options_table() {
    static const std::vector<OptionSpec> table = {
        {"language", "LANG",
         "texts in LANG (fr, de, es, pt_BR, it, nl, sv, pl, uk)",
         [](Options& options, std::string_view value) -> std::string {
             if (value.empty()) return "option '--language' needs a value (LANG)";
             options.language = std::string(value);
             return "";
         }},
    };
    return table;
}

std::string usage_hint(std::string_view program) {
    return "try '" + std::string(program) + " --help'";
}

std::string help_text(std::string_view program) {
    std::string text = "Usage: " + std::string(program) + " [OPTION]...\n";
    text +=
        "An arithmetic flash-card drill for young children, played with the mouse alone.\n"
        "\n"
        "  -h, --help        show this help and exit\n"
        "      --version     show the version and exit\n";
    for (const OptionSpec& spec : options_table()) {
        std::string left = "      --" + std::string(spec.name);
        if (!spec.value_name.empty()) left += " " + std::string(spec.value_name);
        if (left.size() < 18)
            left.resize(18, ' ');
        else
            left += "  ";
        text += left + std::string(spec.help) + "\n";
    }
    text +=
        "\n"
        "Keys: Alt+Enter toggles full screen, F12 saves a picture of the screen,\n"
        "Ctrl+F8 mutes and unmutes, Alt+F4 closes the window.\n"
        "The manual page, " +
        std::string(program) + "(1), says more.\n";
    return text;
}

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

}  // namespace

Outcome parse(const std::vector<std::string_view>& args, std::string_view program) {
    Outcome outcome;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            if (i + 1 < args.size()) {
                return refuse("unexpected argument '" + std::string(args[i + 1]) + "'", program);
            }
            break;
        }
        if (arg == "-h" || arg == "--help") return answer(help_text(program));
        if (arg == "--version") {
            return answer("Sumbuddy " SUMBUDDY_VERSION "\n");
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            if (arg.size() > 1 && arg[0] == '-') {
                return refuse("unknown option '" + std::string(arg) + "'", program);
            }
            return refuse("unexpected argument '" + std::string(arg) + "'", program);
        }
        const std::string_view body = arg.substr(2);
        const size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        if (name == "help" || name == "version") {
            return refuse("option '--" + std::string(name) + "' takes no value", program);
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : options_table()) {
            if (s.name == name) spec = &s;
        }
        if (spec == nullptr) {
            return refuse("unknown option '--" + std::string(name) + "'", program);
        }
        std::string_view value;
        if (spec->value_name.empty()) {
            if (equals != std::string_view::npos) {
                return refuse("option '--" + std::string(name) + "' takes no value", program);
            }
        } else if (equals != std::string_view::npos) {
            value = body.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return refuse("option '--" + std::string(name) + "' needs a value (" +
                              std::string(spec->value_name) + ")",
                          program);
        }
        std::string error = spec->take(outcome.options, value);
        if (!error.empty()) return refuse(std::move(error), program);
    }
    return outcome;
}

Outcome parse(int argc, char** argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

int report(const Outcome& outcome, std::string_view title) {
    if (!outcome.output.empty()) {
        std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
        std::fflush(stdout);
    }
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(title.size()), title.data(),
                     outcome.error.c_str());
    }
    return outcome.status;
}

}  // namespace command_line
