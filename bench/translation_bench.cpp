// What a catalog adds to the drill's start: choosing the language and loading its catalogs
// (read, checked, converted into the code page, the font's glyphs for the page made), against
// the same call when no catalog is in force; and the drill's first screen drawn either way
// on the headless host.
//   build/bench/translation_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/sumbuddy.h"
#include "hosts/headless/headless.h"

namespace {

void load(const char* language) {
    toolkit::load_translations({.option = language,
                                .program_domain = kTextDomain,
                                .locale_folder = SUMBUDDY_LOCALE_DIR,
                                .env = [](const char*) -> const char* { return nullptr; }});
}

// English: the option names no language, the environment none.
void BM_LoadTranslations_None(benchmark::State& state) {
    for (auto _ : state) load("");
}
BENCHMARK(BM_LoadTranslations_None);

void BM_LoadTranslations(benchmark::State& state, const char* language) {
    for (auto _ : state) load(language);
    toolkit::unload_translations();
}
BENCHMARK_CAPTURE(BM_LoadTranslations, fr, "fr");
BENCHMARK_CAPTURE(BM_LoadTranslations, pl, "pl");
BENCHMARK_CAPTURE(BM_LoadTranslations, uk, "uk");

// The main screen as the drill first draws it (pictures read from the data folder).
void BM_FirstScreen(benchmark::State& state, const char* language) {
    if (chdir(SUMBUDDY_DATA_DIR) != 0) state.SkipWithError("no data folder");
    headless::reset();
    load(language);
    for (auto _ : state) {
        init_screen();
        init_menu();
        init_icons();
    }
    toolkit::unload_translations();
}
BENCHMARK_CAPTURE(BM_FirstScreen, english, "");
BENCHMARK_CAPTURE(BM_FirstScreen, uk, "uk");

}  // namespace

BENCHMARK_MAIN();
