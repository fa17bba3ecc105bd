#include "engine/core/FontCache.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"

namespace eng {

namespace {
// One line of a BMFont text file: its tag and its key=value pairs (values may be quoted).
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;

    std::optional<int> integer(const char* key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        int v = 0;
        const char* begin = it->second.data();
        const char* end = begin + it->second.size();
        auto [p, ec] = std::from_chars(begin, end, v);
        if (ec != std::errc() || p != end) return std::nullopt;
        return v;
    }
    std::string text(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string{} : it->second;
    }
};

Line splitLine(const std::string& raw) {
    Line line;
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) ++i;
    };
    skipSpaces();
    while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') line.tag += raw[i++];
    for (skipSpaces(); i < raw.size(); skipSpaces()) {
        std::string key;
        while (i < raw.size() && raw[i] != '=' && raw[i] != ' ' && raw[i] != '\t') key += raw[i++];
        std::string value;
        if (i < raw.size() && raw[i] == '=') {
            ++i;
            if (i < raw.size() && raw[i] == '"') {
                for (++i; i < raw.size() && raw[i] != '"'; ++i) value += raw[i];
                if (i < raw.size()) ++i;
            } else {
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') value += raw[i++];
            }
        }
        line.values[key] = value;
    }
    return line;
}

// Parses the whole file; on failure `error` says what is wrong and where.
std::unique_ptr<BMFont> parse(const std::string& text, const std::filesystem::path& path, std::string& error) {
    auto font = std::make_unique<BMFont>();
    font->file = path.string();
    std::map<int, std::string> pageFiles;
    bool haveCommon = false;
    int pageCount = 0;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        Line line = splitLine(raw);
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return nullptr;
        };
        if (line.tag == "common") {
            auto lineHeight = line.integer("lineHeight"), base = line.integer("base");
            auto pages = line.integer("pages");
            if (!lineHeight || !base || *lineHeight <= 0) return fail("bad 'common' line");
            font->lineHeight = static_cast<float>(*lineHeight);
            font->base = static_cast<float>(*base);
            pageCount = pages.value_or(1);
            if (pageCount < 1 || pageCount > 64) return fail("bad page count");
            haveCommon = true;
        } else if (line.tag == "page") {
            auto id = line.integer("id");
            std::string file = line.text("file");
            if (!id || *id < 0 || *id >= 64 || file.empty()) return fail("bad 'page' line");
            pageFiles[*id] = file;
        } else if (line.tag == "char") {
            const char* keys[] = {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance"};
            int v[8];
            for (int k = 0; k < 8; ++k) {
                auto value = line.integer(keys[k]);
                if (!value) return fail(std::string("'char' without a number for '") + keys[k] + "'");
                v[k] = *value;
            }
            if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0 || v[4] < 0) return fail("negative 'char' field");
            BMGlyph glyph;
            glyph.rect = Rect{static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]),
                              static_cast<float>(v[4])};
            glyph.xOffset = static_cast<float>(v[5]);
            glyph.yOffset = static_cast<float>(v[6]);
            glyph.xAdvance = static_cast<float>(v[7]);
            glyph.page = line.integer("page").value_or(0);
            font->glyphs[static_cast<uint32_t>(v[0])] = glyph;
        } else if (line.tag == "kerning") {
            auto first = line.integer("first"), second = line.integer("second"), amount = line.integer("amount");
            if (!first || !second || !amount || *first < 0 || *second < 0) return fail("bad 'kerning' line");
            font->kernings[{static_cast<uint32_t>(*first), static_cast<uint32_t>(*second)}] =
                static_cast<float>(*amount);
        }
    }
    if (!haveCommon) {
        error = "no 'common' line";
        return nullptr;
    }
    if (font->glyphs.empty()) {
        error = "no characters";
        return nullptr;
    }
    for (int id = 0; id < pageCount; ++id) {
        if (!pageFiles.count(id)) {
            error = "page " + std::to_string(id) + " missing";
            return nullptr;
        }
    }
    for (const auto& [cp, glyph] : font->glyphs) {
        if (glyph.page < 0 || glyph.page >= pageCount) {
            error =
                "character " + std::to_string(cp) + " on page " + std::to_string(glyph.page) + " that does not exist";
            return nullptr;
        }
    }
    // Pages sit next to the font file.
    for (int id = 0; id < pageCount; ++id) {
        std::filesystem::path page = path.parent_path() / pageFiles[id];
        if (!FileUtils::getInstance()->isFileExist(page.string())) {
            error = "page '" + pageFiles[id] + "' not found";
            return nullptr;
        }
        Texture2D* texture = TextureCache::getInstance()->addImage(page.string());
        if (!texture) {
            error = "page '" + pageFiles[id] + "' cannot be read";
            return nullptr;
        }
        font->pages.push_back(texture);
    }
    return font;
}
} // namespace

const BMGlyph* BMFont::glyph(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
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
    auto found = _fonts.find(path);
    if (found != _fonts.end()) return found->second.get();
    if (_failed.count(path)) return nullptr;
    std::string error;
    std::unique_ptr<BMFont> font = parse(files->getStringFromFile(path), path, error);
    if (!font) {
        warn("Font '%s' is broken: %s", path.c_str(), error.c_str());
        _failed.insert(fntFile);
        _failed.insert(path);
        return nullptr;
    }
    const BMFont* result = font.get();
    _fonts[path] = std::move(font);
    return result;
}

void FontCache::clear() {
    _fonts.clear();
    _failed.clear();
}

} // namespace eng
