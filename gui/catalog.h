// A compiled GNU gettext message catalog (a .mo file), read whole from its bytes.
//
// Every offset and length in the file is checked against its size before it is used, so a
// damaged or truncated file is refused with a reason instead of being read past its end.
// Plural forms keep their first (singular) translation; entries with an empty translation
// are left out, as gettext leaves them untranslated.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace toolkit {

class Catalog {
  public:
    // The catalog in `bytes`, or nothing with the reason in `error`.
    static std::optional<Catalog> parse(std::string_view bytes, std::string* error);

    // The translation of `id` (in `context` when that is not empty), or nullptr.
    const std::string* find(std::string_view context, std::string_view id) const;

    // Every entry: the key (context, 0x04, id, as the file has it) and its translation.
    const std::unordered_map<std::string, std::string>& entries() const { return entries_; }

  private:
    std::unordered_map<std::string, std::string> entries_;
};

}  // namespace toolkit
