// A program's texts in the family's language: GNU gettext catalogs (.mo) read by the
// toolkit itself, and the texts the screen draws converted once into the code page the
// language needs (bgi/code_pages.h).
//
// Each program has its own text domain; the toolkit and the hosts share `kToolkitDomain`.
// A catalog is <locale folder>/<language>/LC_MESSAGES/<domain>.mo. Which language:
//   1. the program's --language option;
//   2. the languages of LANGUAGE, in order (also when the locale is C);
//   3. the first of LC_ALL, LC_MESSAGES and LANG that is set; exactly "C" or "POSIX"
//      (or C.<codeset>) means English.
// A language "pt_BR.UTF-8@x" is looked for as pt_BR, then pt. The first language with a
// catalog of the program's domain is used, whether or not the machine has its locale; an
// English one ("en", "en_GB") before it ends the search in English.
//
// With no catalog in force every lookup gives back its text unchanged and the font keeps
// code page 437, so the program draws exactly what it did before it was translated.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bgi/code_pages.h"

namespace toolkit {

inline constexpr const char* kToolkitDomain = "sumbuddy-toolkit";

// The languages to look for, in order, from the option and the environment (`env` reads a
// variable, nullptr when it is not set). Empty: English.
std::vector<std::string> language_preferences(std::string_view option,
                                              const std::function<const char*(const char*)>& env);

// The code page that draws `language` ("fr", "pt_BR", "uk"...); 437 for any other.
bgi::CodePage code_page_for(std::string_view language);

struct TranslationSetup {
    std::string_view option;          // --language, or empty
    const char* program_domain = "";  // the program's domain, which decides the language
    std::string locale_folder;        // empty: the installed share/locale, else the build's
    // Reads a variable of the environment (default: getenv).
    std::function<const char*(const char*)> env;
};

// Chooses the language and loads its catalogs (the program's and the toolkit's); switches
// the font to the language's code page. Says on standard error, in one line, why English is
// used when it must be: a language asked for with --language that has no catalog, or a
// catalog that is damaged. Returns the language in force ("" for English).
std::string load_translations(const TranslationSetup& setup);

// Back to English and code page 437 (for tests).
void unload_translations();

// The language in force, "" for English.
const std::string& language_in_force();

// The translation of `id` in `domain`, in UTF-8 (for standard error and titles), or `id`.
const char* tr(const char* domain, const char* id);
// The same for a drawn text: in the code page in force, or `id` itself when untranslated.
const char* tr_drawn(const char* domain, const char* id);
// A drawn text with a context (pgettext).
const char* tr_drawn(const char* domain, const char* context, const char* id);

// A code page 437 byte the program draws (a symbol such as 0xF6, the division sign) as the
// page in force has it; the byte itself while 437 is in force, '?' when the page lacks it.
char drawn_symbol(uint8_t cp437_code);

}  // namespace toolkit
