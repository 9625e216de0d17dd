/*
 * Turns the bytes of a compiled message catalog into a hash map and answers lookups from it. parse
 * settles the byte order from the first word, then walks the two string tables in step, pairing
 * entry i of one with entry i of the other. The strings are copied into the map, so the input
 * bytes may go once parse returns.
 */
#include "gui/catalog.h"

#include <cstdint>

namespace toolkit {

namespace {

constexpr uint32_t kMagic = 0x950412DE;
constexpr uint32_t kMagicSwapped = 0xDE120495;
constexpr size_t kHeaderSize = 28;

// Checks no bounds: the caller makes sure that offset + 4 fits. Bytes DE 12 04 95 give 0x950412DE
// unswapped and 0xDE120495 swapped.
uint32_t word_at(std::string_view bytes, size_t offset, bool swapped) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
        value |= static_cast<uint32_t>(byte) << (swapped ? 8 * (3 - i) : 8 * i);
    }
    return value;
}

// The string that entry `index` of the table at `table` describes (length, offset), checked
// to lie inside the file with its terminating NUL.
std::optional<std::string_view> string_at(std::string_view bytes, uint32_t table, uint32_t index,
                                          bool swapped) {
    // Summed in 64 bits because 32 would wrap: table 0xFFFFFFF8 with index 1 would come out as 0
    // and pass the check.
    const uint64_t entry = static_cast<uint64_t>(table) + 8ULL * index;
    if (entry + 8 > bytes.size()) return std::nullopt;
    const uint32_t length = word_at(bytes, static_cast<size_t>(entry), swapped);
    const uint32_t offset = word_at(bytes, static_cast<size_t>(entry + 4), swapped);
    if (static_cast<uint64_t>(offset) + length + 1 > bytes.size()) return std::nullopt;
    if (bytes[offset + length] != '\0') return std::nullopt;
    return bytes.substr(offset, length);
}

}  // namespace

std::optional<Catalog> Catalog::parse(std::string_view bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<Catalog> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize) return fail("too short for a catalog");
    bool swapped = false;
    const uint32_t magic = word_at(bytes, 0, false);
    if (magic == kMagicSwapped) {
        swapped = true;
    } else if (magic != kMagic) {
        return fail("not a compiled catalog");
    }
    const uint32_t revision = word_at(bytes, 4, swapped);
    // Only the upper half decides: 0x00010002 passes, 0x00020000 is refused.
    if ((revision >> 16) > 1) return fail("a catalog revision this reader does not know");
    const uint32_t count = word_at(bytes, 8, swapped);
    const uint32_t originals = word_at(bytes, 12, swapped);
    const uint32_t translations = word_at(bytes, 16, swapped);
    // Each entry takes 8 bytes in each table and at least one NUL of each string.
    if (static_cast<uint64_t>(count) * 18 > bytes.size()) return fail("more entries than fit");

    Catalog catalog;
    // The check above must come first, or a damaged count could ask for a huge reservation here.
    catalog.entries_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> id = string_at(bytes, originals, i, swapped);
        const std::optional<std::string_view> text = string_at(bytes, translations, i, swapped);
        if (!id || !text) return fail("an entry lies outside the file");
        // Plurals: "id\0plural" and "form 0\0form 1...": the first of each.
        const std::string_view key = id->substr(0, id->find('\0'));
        const std::string_view first = text->substr(0, text->find('\0'));
        if (key.empty() || first.empty()) continue;  // the header, or nothing to look up
        // emplace keeps the earlier entry when a key occurs twice.
        catalog.entries_.emplace(std::string(key), std::string(first));
    }
    return catalog;
}

// Context "menu" and id "Open" look up "menu", 0x04, "Open". The result points into the map, so it
// must not outlive the entry.
const std::string* Catalog::find(std::string_view context, std::string_view id) const {
    std::string key;
    if (!context.empty()) {
        key.reserve(context.size() + 1 + id.size());
        key.append(context);
        key.push_back('\x04');
    }
    key.append(id);
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace toolkit
