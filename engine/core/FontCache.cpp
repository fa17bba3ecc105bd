/*
 * Reads BMFont text files and keeps each parsed font under its full path. getFont resolves the
 * name; parse then splits the text into lines, hands each to a reader chosen by its tag, checks
 * the font as a whole and only then loads its page textures. Errors travel as strings, empty
 * meaning success, and a single one discards the whole font. Names that failed are remembered, so
 * they are neither read nor warned about again until clear.
 */
#include "engine/core/FontCache.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"

namespace eng {

namespace {
// One line of a BMFont text file: its tag and its key=value pairs (values may be quoted).
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;

    // No value means missing, malformed or out of range alike, so a caller that supplies a default
    // uses it for all three.
    std::optional<int> integer(const char* key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        int v = 0;
        const char* begin = it->second.data();
        const char* end = begin + it->second.size();
        auto [p, ec] = std::from_chars(begin, end, v);
        // The number must fill the whole value: "-3" is accepted, "12px" and "1.5" are not.
        if (ec != std::errc() || p != end) return std::nullopt;
        return v;
    }
    std::string text(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string{} : it->second;
    }
};

// The carriage return counts as space, so that lines ending in CR LF do not leave it on their last
// value, where it would spoil a number.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The characters from `i` up to the first of `stops` (or a space when `spaces`), moving `i` on.
std::string readUntil(const std::string& raw, size_t& i, const char* stops, bool spaces) {
    // On return `i` rests on the character that stopped the word, or at the end of the text;
    // stepping over it is up to the caller.
    std::string word;
    while (i < raw.size() && std::string_view(stops).find(raw[i]) == std::string_view::npos &&
           !(spaces && isSpace(raw[i])))
        word += raw[i++];
    return word;
}

// A value after '=': quoted (to the closing quote) or up to the next space.
std::string readValue(const std::string& raw, size_t& i) {
    // A '=' at the end of the line gives an empty value.
    if (i >= raw.size() || raw[i] != '"') return readUntil(raw, i, "", true);
    ++i;
    std::string value = readUntil(raw, i, "\"", false);
    // Steps over the closing quote. If there is none, the value has taken the rest of the line and
    // `i` is already at its end.
    if (i < raw.size()) ++i;
    return value;
}

Line splitLine(const std::string& raw) {
    Line line;
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < raw.size() && isSpace(raw[i])) ++i;
    };
    skipSpaces();
    line.tag = readUntil(raw, i, "", true);
    // Each pass consumes a key character or a '=', so the loop ends on malformed lines too. "char
    // id=65 x=10" gives the tag "char" with id "65" and x "10". A key without '=' gets an empty
    // value, and a repeated key keeps its last one.
    for (skipSpaces(); i < raw.size(); skipSpaces()) {
        std::string key = readUntil(raw, i, "= \t", false);
        std::string value;
        if (i < raw.size() && raw[i] == '=') value = readValue(raw, ++i);
        line.values[key] = value;
    }
    return line;
}

// What the lines read so far say; each read* below answers "" or what is wrong with its line.
struct FontFile {
    // Borrowed: parse owns the font while it is being read.
    BMFont* font = nullptr;
    // Names are only gathered here, as nothing requires the 'common' line to come before the
    // pages.
    std::map<int, std::string> pageFiles;
    bool haveCommon = false;
    int pageCount = 0;
};

std::string readCommon(const Line& line, FontFile& f) {
    auto lineHeight = line.integer("lineHeight"), base = line.integer("base");
    auto pages = line.integer("pages");
    if (!lineHeight || !base || *lineHeight <= 0) return "bad 'common' line";
    f.font->lineHeight = static_cast<float>(*lineHeight);
    f.font->base = static_cast<float>(*base);
    // A missing or unreadable count is taken as one page.
    f.pageCount = pages.value_or(1);
    if (f.pageCount < 1 || f.pageCount > 64) return "bad page count";
    f.haveCommon = true;
    return {};
}

std::string readPage(const Line& line, FontFile& f) {
    auto id = line.integer("id");
    std::string file = line.text("file");
    // The identifier is held only to the general limit of 64, since the page count may not be
    // known yet. Pages beyond that count are never loaded.
    if (!id || *id < 0 || *id >= 64 || file.empty()) return "bad 'page' line";
    f.pageFiles[*id] = file;
    return {};
}

std::string readChar(const Line& line, FontFile& f) {
    const char* keys[] = {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance"};
    int v[8];
    // The order of the keys fixes the meaning of v: the first five must not be negative, while the
    // offsets and the advance may be.
    for (int k = 0; k < 8; ++k) {
        auto value = line.integer(keys[k]);
        if (!value) return std::string("'char' without a number for '") + keys[k] + "'";
        v[k] = *value;
    }
    if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0 || v[4] < 0) return "negative 'char' field";
    BMGlyph glyph;
    glyph.rect =
        Rect{static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]), static_cast<float>(v[4])};
    glyph.xOffset = static_cast<float>(v[5]);
    glyph.yOffset = static_cast<float>(v[6]);
    glyph.xAdvance = static_cast<float>(v[7]);
    glyph.page = line.integer("page").value_or(0);
    // A character described twice keeps the later description.
    f.font->glyphs[static_cast<uint32_t>(v[0])] = glyph;
    return {};
}

std::string readKerning(const Line& line, FontFile& f) {
    auto first = line.integer("first"), second = line.integer("second"), amount = line.integer("amount");
    if (!first || !second || !amount || *first < 0 || *second < 0) return "bad 'kerning' line";
    // The key is an ordered pair, so the amount for A before V says nothing about V before A.
    // Neither character needs to be in the font.
    f.font->kernings[{static_cast<uint32_t>(*first), static_cast<uint32_t>(*second)}] = static_cast<float>(*amount);
    return {};
}

// The whole file's checks: a 'common' line, characters, every page named, no character on a
// page that is not.
std::string checkFont(const FontFile& f) {
    if (!f.haveCommon) return "no 'common' line";
    if (f.font->glyphs.empty()) return "no characters";
    // Pages must run from 0 without gaps: a count of 3 needs 0, 1 and 2.
    for (int id = 0; id < f.pageCount; ++id)
        if (!f.pageFiles.count(id)) return "page " + std::to_string(id) + " missing";
    for (const auto& [cp, glyph] : f.font->glyphs) {
        if (glyph.page < 0 || glyph.page >= f.pageCount)
            return "character " + std::to_string(cp) + " on page " + std::to_string(glyph.page) +
                   " that does not exist";
    }
    return {};
}

// Pages sit next to the font file.
std::string loadPages(FontFile& f, const std::filesystem::path& path) {
    for (int id = 0; id < f.pageCount; ++id) {
        // An absolute name in the file replaces the folder, as joining paths does.
        std::filesystem::path page = path.parent_path() / f.pageFiles[id];
        // Tested apart from the loading, so that the message can tell a missing page from an
        // unreadable one.
        if (!FileUtils::getInstance()->isFileExist(page.string())) return "page '" + f.pageFiles[id] + "' not found";
        Texture2D* texture = TextureCache::getInstance()->addImage(page.string());
        if (!texture) return "page '" + f.pageFiles[id] + "' cannot be read";
        // Added in order of identifier, so a glyph's page number is also its index in `pages`.
        f.font->pages.push_back(texture);
    }
    return {};
}

// Parses the whole file; on failure `error` says what is wrong and where.
std::unique_ptr<BMFont> parse(const std::string& text, const std::filesystem::path& path, std::string& error) {
    auto font = std::make_unique<BMFont>();
    font->file = path.string();
    FontFile f;
    f.font = font.get();
    size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        // Line by line, as getline reads them: the last needs no newline.
        const size_t end = std::min(text.find('\n', at), text.size());
        const Line line = splitLine(text.substr(at, end - at));
        // Steps past the newline. For "a\nb" the starts are 0 and 2, and then 4, which lies beyond
        // the text and ends the loop.
        at = end + 1;
        // Lines with other tags, and blank ones, are passed over without an error but still
        // counted in the line number.
        std::string wrong = line.tag == "common"    ? readCommon(line, f)
                            : line.tag == "page"    ? readPage(line, f)
                            : line.tag == "char"    ? readChar(line, f)
                            : line.tag == "kerning" ? readKerning(line, f)
                                                    : std::string{};
        if (!wrong.empty()) {
            error = "line " + std::to_string(number) + ": " + wrong;
            return nullptr;
        }
    }
    error = checkFont(f);
    // Textures are asked for only after the checks, so a font that fails them loads no images.
    if (error.empty()) error = loadPages(f, path);
    return error.empty() ? std::move(font) : nullptr;
}
} // namespace

const BMGlyph* BMFont::glyph(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    // The pointer leads into the font's own map and lasts no longer than that entry; null means
    // the font lacks the character.
    return it == glyphs.end() ? nullptr : &it->second;
}

FontCache* FontCache::getInstance() {
    // Never destroyed: nothing it holds is torn down at exit after what it depends on.
    static auto* instance = new FontCache();
    return instance;
}

const BMFont* FontCache::getFont(const std::string& fntFile) {
    if (_failed.count(fntFile)) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fntFile);
    if (path.empty()) {
        warn("Font '%s' not found", fntFile.c_str());
        _failed.insert(fntFile);
        return nullptr;
    }
    // Looked up by full path, so different names for one file share one font.
    auto found = _fonts.find(path);
    if (found != _fonts.end()) return found->second.get();
    // The same broken file may have been asked for under another name.
    if (_failed.count(path)) return nullptr;
    std::string error;
    std::unique_ptr<BMFont> font = parse(files->getStringFromFile(path), path, error);
    if (!font) {
        warn("Font '%s' is broken: %s", path.c_str(), error.c_str());
        // Both are kept: the name given stops the next call before any search, the path catches
        // other names.
        _failed.insert(fntFile);
        _failed.insert(path);
        return nullptr;
    }
    // Taken before the move, which leaves `font` empty.
    const BMFont* result = font.get();
    _fonts[path] = std::move(font);
    return result;
}

void FontCache::clear() {
    // Destroys the fonts, so pointers handed out by getFont must not be used after this.
    _fonts.clear();
    // Forgetting the failures lets a font that has since been added or repaired be tried again.
    _failed.clear();
}

} // namespace eng
