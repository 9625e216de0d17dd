/*
 * Picks one language, loads its gettext catalogs into memory and answers text lookups from them.
 * load_translations() gets candidate languages from the option or the environment, takes the first
 * that has a catalog for the program's domain, and fills a map from domain to key to text. The
 * tr() functions search that map through find() and hand back the caller's own pointer on a miss.
 * The map, the language name, the font's code page and the host's translator are global and are
 * switched together, so a pointer from a lookup lasts only until the next load or unload.
 */
#include "gui/translation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>

#include "gui/catalog.h"
#include "host.h"

#ifndef SUMBUDDY_SHARE_FROM_BIN
#define SUMBUDDY_SHARE_FROM_BIN "../share"
#endif
#ifndef SUMBUDDY_BUILD_LOCALE_DIR
#define SUMBUDDY_BUILD_LOCALE_DIR ""
#endif

namespace toolkit {

namespace {

// The catalogs are no bigger than this; a larger file is not one of ours.
constexpr size_t kMaxCatalogBytes = 1 << 20;

// Both forms are stored so that a lookup can return a plain pointer without converting. `drawn` is
// in the code page chosen at load, so a change of page needs a new load.
struct Texts {
    std::string utf8;
    std::string drawn;
};

struct Domain {
    std::unordered_map<std::string, Texts> texts;  // by key (context 0x04 id)
};

std::string g_language;
std::map<std::string, Domain, std::less<>> g_domains;

// Empty parts are dropped: "fr::de" gives fr and de.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "pt_BR.UTF-8@euro" (or "pt-BR") as the languages to look for: pt_BR, pt.
void add_candidates(std::string_view name, std::vector<std::string>& out) {
    const size_t cut = name.find_first_of(".@");
    std::string language(name.substr(0, cut));
    for (char& c : language)
        if (c == '-') c = '_';
    // The codeset is already cut off, so "C.UTF-8" arrives here as "C" and adds nothing either.
    if (language.empty() || language == "C" || language == "POSIX") return;
    // Only letters and one underscore: a folder name, never a path.
    for (const char c : language) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && c != '_') return;
    }
    auto add = [&out](std::string candidate) {
        // Keeps the first place of a repeated language: "pt_BR:pt" gives pt_BR, pt and not pt
        // twice.
        for (const std::string& known : out)
            if (known == candidate) return;
        out.push_back(std::move(candidate));
    };
    add(language);
    const size_t underscore = language.find('_');
    if (underscore != std::string::npos) add(language.substr(0, underscore));
}

#ifndef __EMSCRIPTEN__
std::string executable_folder() {
    char path[PATH_MAX];
    // readlink() writes no NUL, so one byte of the buffer is held back for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    path[length] = '\0';
    const std::string whole(path);
    const size_t slash = whole.rfind('/');
    return slash == std::string::npos ? "" : whole.substr(0, slash);
}

bool is_folder(const std::string& path) {
    struct stat s {};
    return !path.empty() && stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}
#endif

// The folder next to the installed program wins. The build's folder is returned without a check;
// if it is absent, no catalog is found in it and English stays.
std::string default_locale_folder() {
#ifdef __EMSCRIPTEN__
    return "/locale";
#else
    const std::string bin = executable_folder();
    if (!bin.empty()) {
        // The pieces are joined as adjacent string literals, so the macro must be one. With the
        // default, a program in /usr/bin looks in /usr/bin/../share/locale.
        const std::string installed = bin + "/" SUMBUDDY_SHARE_FROM_BIN "/locale";
        if (is_folder(installed)) return installed;
    }
    return SUMBUDDY_BUILD_LOCALE_DIR;
#endif
}

std::string catalog_path(const std::string& folder, const std::string& language,
                         const char* domain) {
    return folder + "/" + language + "/LC_MESSAGES/" + domain + ".mo";
}

bool is_file(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The catalog at `path`, or nothing with the reason.
std::optional<Catalog> read_catalog(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = "could not be opened";
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    size_t got = 0;
    // The size is tested before appending, so `bytes` never passes the limit. A chunk that would
    // pass it leaves `got` above 0, which tells "too big" from the end of the file: 256 full
    // chunks fit exactly, and one more byte ends the loop with `got` at 1.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 &&
           bytes.size() + got <= kMaxCatalogBytes)
        bytes.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        *error = "could not be read";
        return std::nullopt;
    }
    if (got > 0) {
        *error = "too big for a catalog";
        return std::nullopt;
    }
    return Catalog::parse(bytes, error);
}

// The host's translator takes only the message, so the domain is fixed here.
const char* translate_host_message(const char* message) {
    return tr(kToolkitDomain, message);
}

// The result points into g_domains, not at `key`, so callers may pass a temporary key.
const Texts* find(const char* domain, std::string_view key) {
    if (g_domains.empty()) return nullptr;
    const auto d = g_domains.find(std::string_view(domain));
    if (d == g_domains.end()) return nullptr;
    const auto t = d->second.texts.find(std::string(key));
    return t == d->second.texts.end() ? nullptr : &t->second;
}

}  // namespace

std::vector<std::string> language_preferences(std::string_view option,
                                              const std::function<const char*(const char*)>& env) {
    std::vector<std::string> languages;
    // A given option shuts out the environment completely, even when it yields no candidate, as
    // "C" does.
    if (!option.empty()) {
        add_candidates(option, languages);
        return languages;
    }
    auto value = [&env](const char* name) -> std::string_view {
        const char* v = env(name);
        return v ? v : "";
    };
    for (const std::string& entry : split(value("LANGUAGE"), ':')) add_candidates(entry, languages);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view locale = value(name);
        if (locale.empty()) continue;
        add_candidates(locale, languages);
        // The first variable that is set decides even if it adds nothing: LC_ALL=C hides
        // LANG=fr_FR, though languages from LANGUAGE remain.
        break;
    }
    return languages;
}

bgi::CodePage code_page_for(std::string_view language) {
    // Without an underscore find() gives npos and the whole name is kept; "pt_BR" becomes "pt" and
    // so gets 850.
    const std::string_view base = language.substr(0, language.find('_'));
    for (const char* western : {"fr", "de", "es", "pt", "it", "nl", "sv"})
        if (base == western) return bgi::CodePage::cp850;
    if (base == "pl") return bgi::CodePage::cp852;
    if (base == "uk") return bgi::CodePage::cp1125;
    return bgi::CodePage::cp437;
}

std::string load_translations(const TranslationSetup& setup) {
    // Unloading first means that each early return below leaves English in force.
    unload_translations();
    const std::function<const char*(const char*)> env =
        setup.env ? setup.env : [](const char* name) -> const char* { return std::getenv(name); };
    const std::vector<std::string> languages = language_preferences(setup.option, env);
    if (languages.empty()) return "";
    const std::string folder =
        setup.locale_folder.empty() ? default_locale_folder() : setup.locale_folder;
    const char* name = host::program().name;

    std::string chosen;
    for (const std::string& language : languages) {
        if (language == "en" || language.starts_with("en_")) break;  // English is asked for
        // Only the program's domain counts here; a toolkit catalog alone does not select a
        // language.
        if (is_file(catalog_path(folder, language, setup.program_domain))) {
            chosen = language;
            break;
        }
    }
    if (chosen.empty()) {
        const std::string_view asked = setup.option;
        const bool english =
            asked == "en" || asked.starts_with("en_") || asked == "C" || asked == "POSIX";
        // Only a language named by the option is reported; one from the environment falls back to
        // English silently.
        if (!asked.empty() && !english) {
            // Said before the catalog is there: in English.
            std::fprintf(stderr, "%s: no texts in the language %s; English is used\n", name,
                         std::string(setup.option).c_str());
        }
        return "";
    }

    const bgi::CodePage page = code_page_for(chosen);
    // Filled locally, so a damaged second catalog cannot leave the first one in force by itself.
    std::map<std::string, Domain, std::less<>> domains;
    for (const char* domain : {setup.program_domain, kToolkitDomain}) {
        const std::string path = catalog_path(folder, chosen, domain);
        if (!is_file(path)) continue;  // a program may come without the toolkit's catalog
        std::string error;
        std::optional<Catalog> catalog = read_catalog(path, &error);
        if (!catalog) {
            std::fprintf(stderr, "%s: %s: %s; English is used\n", name, path.c_str(),
                         error.c_str());
            return "";
        }
        Domain& d = domains[domain];
        for (const auto& [key, text] : catalog->entries())
            d.texts.emplace(key, Texts{text, bgi::from_utf8(page, text)});
    }
    // All catalogs are read by now, and the steps from here on have no failure return.
    g_domains = std::move(domains);
    g_language = chosen;
    bgi::set_code_page(page);
    host::set_translator(translate_host_message);
    return chosen;
}

void unload_translations() {
    g_domains.clear();
    g_language.clear();
    bgi::set_code_page(bgi::CodePage::cp437);
    host::set_translator(nullptr);
}

const std::string& language_in_force() {
    return g_language;
}

const char* tr(const char* domain, const char* id) {
    const Texts* t = find(domain, id);
    return t ? t->utf8.c_str() : id;
}

const char* tr_drawn(const char* domain, const char* id) {
    const Texts* t = find(domain, id);
    return t ? t->drawn.c_str() : id;
}

const char* tr_drawn(const char* domain, const char* context, const char* id) {
    // Spares building the key when no catalog is loaded.
    if (g_domains.empty()) return id;
    std::string key(context);
    key.push_back('\x04');
    key.append(id);
    const Texts* t = find(domain, key);
    return t ? t->drawn.c_str() : id;
}

char drawn_symbol(uint8_t cp437_code) {
    const bgi::CodePage page = bgi::code_page();
    if (page == bgi::CodePage::cp437) return static_cast<char>(cp437_code);
    // Goes through Unicode because the same symbol can have another code in the page in force; 0
    // means the page has none.
    const uint8_t code =
        bgi::code_from_unicode(page, bgi::unicode_from_code(bgi::CodePage::cp437, cp437_code));
    return static_cast<char>(code != 0 ? code : '?');
}

}  // namespace toolkit
