// MessageCatalog: one compiled GNU gettext catalogue (.mo) held in memory, looked up by the
// English text and its context. Reads the file's bytes in either byte order and checks every
// offset against the buffer, so a truncated or hostile file is refused, never read past.
// Owns copies of its strings; it knows nothing of languages or where the files live.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class MessageCatalog {
public:
    // A catalogue that holds nothing: every lookup answers with the English text.
    MessageCatalog() = default;

    // The catalogue in `bytes`, or nothing with `error` saying what is wrong with it.
    static std::optional<MessageCatalog> parse(std::string_view bytes, std::string& error);

    // The translation of `text` in `context` ("" for none), or `text` itself when the
    // catalogue has none. Of a plural entry, the singular form.
    std::string_view translate(std::string_view context, std::string_view text) const;

    // Translated messages, the header entry not counted.
    size_t size() const { return _messages.size(); }
    // Every translation, in no particular order (the font tool takes its characters from them).
    template <class F>
    void forEachTranslation(F&& visit) const {
        for (const auto& [key, text] : _messages) visit(std::string_view(text));
    }
    // The header entry ("Language: de\n..."), empty when there is none.
    const std::string& getHeader() const { return _header; }

    // A file this large is not a catalogue of ours.
    static constexpr size_t MAX_BYTES = 16 * 1024 * 1024;

private:
    // Keyed by the context, "\x04", the text: how msgfmt writes a message with a context.
    std::unordered_map<std::string, std::string> _messages;
    std::string _header;
};

} // namespace eng
