// The toolkit's reader of compiled message catalogs (.mo files): whatever it accepts, every
// entry it keeps has a non-empty key and translation, and every text it gives converts into
// each code page with one byte a character.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bgi/code_pages.h"
#include "gui/catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto catalog = toolkit::Catalog::parse(bytes, &error);
    if (!catalog) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& [key, text] : catalog->entries()) {
        if (key.empty() || text.empty()) std::abort();
        for (const bgi::CodePage page : {bgi::CodePage::cp850, bgi::CodePage::cp1125}) {
            int missing = 0;
            const std::string drawn = bgi::from_utf8(page, text, &missing);
            if (drawn.size() > text.size()) std::abort();
        }
    }
    return 0;
}
