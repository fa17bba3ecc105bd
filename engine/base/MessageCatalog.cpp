#include "engine/base/MessageCatalog.h"

namespace eng {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

uint32_t swapBytes(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24); }

// Reads the file's 32-bit words in its own byte order, refusing any past the end.
class MoWords {
public:
    MoWords(std::string_view bytes, bool swapped) : _bytes(bytes), _swapped(swapped) {}

    std::optional<uint32_t> at(uint64_t offset) const {
        if (offset + 4 > _bytes.size()) return std::nullopt;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(_bytes[offset + i]);
        return _swapped ? swapBytes(v) : v;
    }

    // The string that table entry `index` of the table at `table` describes.
    std::optional<std::string_view> string(uint32_t table, uint32_t index) const {
        const uint64_t entry = uint64_t{table} + uint64_t{index} * 8;
        auto length = at(entry), offset = at(entry + 4);
        // The string is followed by its NUL, which msgfmt writes and the length leaves out.
        if (!length || !offset || uint64_t{*offset} + *length >= _bytes.size()) return std::nullopt;
        return _bytes.substr(*offset, *length);
    }

private:
    std::string_view _bytes;
    bool _swapped;
};

// Where the catalogue's two tables are and how many messages they hold.
struct MoHeader {
    uint32_t count;
    uint32_t originals;
    uint32_t translations;
};

// The header after the magic number, or nothing with the reason in `error`.
std::optional<MoHeader> readHeader(const MoWords& words, size_t fileSize, std::string& error) {
    const auto revision = words.at(4), count = words.at(8), originals = words.at(12), translations = words.at(16);
    if (!revision || !count || !originals || !translations) {
        error = "the catalogue's header is cut short";
        return std::nullopt;
    }
    if ((*revision >> 16) > 1) {
        error = "catalogue revision " + std::to_string(*revision >> 16) + " is not known";
        return std::nullopt;
    }
    // Each message takes two table entries of 8 bytes: more than the file can hold is a lie.
    if (uint64_t{*count} * 16 > fileSize) {
        error = "the catalogue claims more messages than it holds";
        return std::nullopt;
    }
    return MoHeader{*count, *originals, *translations};
}

} // namespace

std::optional<MessageCatalog> MessageCatalog::parse(std::string_view bytes, std::string& error) {
    if (bytes.size() > MAX_BYTES) {
        error = "larger than a catalogue can be";
        return std::nullopt;
    }
    const auto magic = MoWords(bytes, false).at(0);
    if (!magic || (*magic != kMagic && *magic != kMagicSwapped)) {
        error = "not a compiled message catalogue (.mo)";
        return std::nullopt;
    }
    const MoWords words(bytes, *magic == kMagicSwapped);
    const auto header = readHeader(words, bytes.size(), error);
    if (!header) return std::nullopt;

    MessageCatalog catalog;
    for (uint32_t i = 0; i < header->count; ++i) {
        auto original = words.string(header->originals, i), translation = words.string(header->translations, i);
        if (!original || !translation) {
            error = "message " + std::to_string(i) + " lies outside the catalogue";
            return std::nullopt;
        }
        // A plural entry is "singular\0plural"; its translations are separated the same way.
        const std::string_view key = original->substr(0, original->find('\0'));
        const std::string_view text = translation->substr(0, translation->find('\0'));
        if (key.empty()) {
            catalog._header = std::string(text);
        } else if (!text.empty()) {
            catalog._messages.emplace(std::string(key), std::string(text));
        }
    }
    return catalog;
}

std::string_view MessageCatalog::translate(std::string_view context, std::string_view text) const {
    if (_messages.empty()) return text;
    std::string key;
    if (!context.empty()) {
        key.reserve(context.size() + 1 + text.size());
        key.append(context).push_back('\x04');
    }
    key.append(text);
    auto it = _messages.find(key);
    return it == _messages.end() ? text : std::string_view(it->second);
}

} // namespace eng
