#include "engine/core/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/FirstFrameGate.h"

namespace eng {

namespace {
// The value that follows <key>name</key> in a plist <dict>, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string_view(key.text().get()) == name) return key.next_sibling();
    }
    return {};
}

// All numbers of a "{{x,y},{w,h}}" or "{x,y}" string; nothing when the text is not that shape.
std::optional<std::vector<float>> numbers(std::string_view text, size_t count) {
    std::vector<float> out;
    std::string buffer(text);
    const char* p = buffer.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p || !std::isfinite(v)) return std::nullopt;
        out.push_back(v);
        p = end;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

using ParsedFrame = SpriteFrameCache::Sheet::Frame;

// Reads one frame dictionary; on failure, `error` says what is wrong.
bool parseFrame(pugi::xml_node dict, ParsedFrame& out, std::string& error) {
    auto field = [&](const char* key, size_t count) -> std::optional<std::vector<float>> {
        pugi::xml_node value = dictValue(dict, key);
        if (std::string_view(value.name()) != "string") {
            error = std::string("no '") + key + "'";
            return std::nullopt;
        }
        auto v = numbers(value.text().get(), count);
        if (!v) error = std::string("bad '") + key + "' \"" + value.text().get() + "\"";
        return v;
    };
    auto frame = field("frame", 4);
    if (!frame) return false;
    out.rect = Rect{(*frame)[0], (*frame)[1], (*frame)[2], (*frame)[3]};
    if (out.rect.origin.x < 0 || out.rect.origin.y < 0 || out.rect.size.width < 0 || out.rect.size.height < 0) {
        error = "negative 'frame'";
        return false;
    }
    std::string_view rotated = dictValue(dict, "rotated").name();
    out.rotated = rotated == "true";
    auto offset = field("offset", 2);
    if (!offset) return false;
    out.offset = Point{(*offset)[0], (*offset)[1]};
    auto source = field("sourceSize", 2);
    if (!source) return false;
    out.original = Size{(*source)[0], (*source)[1]};
    return true;
}

// Reads and checks the plist and finds its picture; false after one log line naming the fault.
bool readSheet(const std::string& plist, SpriteFrameCache::Sheet& sheet) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plist);
    if (path.empty()) {
        warn("Sprite sheet '%s' not found", plist.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(path);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        warn("Sprite sheet '%s' is not a plist: %s at byte %td", path.c_str(), parsed.description(), parsed.offset);
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node framesDict = dictValue(root, "frames");
    if (!root || std::string_view(framesDict.name()) != "dict") {
        warn("Sprite sheet '%s' has no frames dictionary", path.c_str());
        return false;
    }

    sheet = {};
    sheet.path = path;
    for (pugi::xml_node key = framesDict.child("key"); key; key = key.next_sibling("key")) {
        ParsedFrame frame;
        frame.name = key.text().get();
        std::string error;
        pugi::xml_node dict = key.next_sibling();
        if (std::string_view(dict.name()) != "dict") error = "not a dictionary";
        if (!error.empty() || !parseFrame(dict, frame, error)) {
            warn("Sprite sheet '%s': frame '%s': %s", path.c_str(), frame.name.c_str(), error.c_str());
            return false;
        }
        sheet.frames.push_back(frame);
    }

    // The texture sits next to the plist; without a name it is the plist's own name as .png.
    std::filesystem::path texturePath(path);
    pugi::xml_node metadata = dictValue(root, "metadata");
    std::string textureName = dictValue(metadata, "textureFileName").text().get();
    if (textureName.empty()) textureName = texturePath.filename().replace_extension(".png").string();
    texturePath = texturePath.parent_path() / textureName;
    if (!files->isFileExist(texturePath.string())) {
        warn("Sprite sheet '%s': texture '%s' not found", path.c_str(), textureName.c_str());
        return false;
    }
    sheet.texturePath = texturePath.string();
    sheet.whiteTexel = dictValue(metadata, "whiteTexel").text().get();
    return true;
}

// False after one log line when a frame reaches beyond the sheet's w x h picture.
bool framesFit(const SpriteFrameCache::Sheet& sheet, int width, int height) {
    const auto tw = static_cast<float>(width), th = static_cast<float>(height);
    for (const ParsedFrame& f : sheet.frames) {
        // A rotated picture covers h x w texels.
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + w > tw || f.rect.origin.y + h > th) {
            warn("Sprite sheet '%s': frame '%s' lies outside its %d x %d texture", sheet.path.c_str(), f.name.c_str(),
                 width, height);
            return false;
        }
    }
    return true;
}
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// No worker threads: the picture decodes when its frames are first needed.
constexpr std::launch kDecodeLaunch = std::launch::deferred;
#else
constexpr std::launch kDecodeLaunch = std::launch::async;
#endif

// The worker decodes at a lower priority: the frames drawn meanwhile (the first one above all)
// come first where they share a processor.
void yieldToFrames() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}
} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never destroyed: nothing it holds is torn down at exit after what it depends on.
    static auto* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    finishLoading(); // sheets asked for earlier add their frames first
    Sheet sheet;
    if (!readSheet(plist, sheet)) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(sheet.texturePath);
    if (!texture) return false; // the texture cache has said why
    if (!framesFit(sheet, texture->getPixelsWide(), texture->getPixelsHigh())) return false;
    addFrames(sheet, texture);
    return true;
}

bool SpriteFrameCache::addSpriteFramesInBackground(const std::string& plist) {
    Sheet sheet;
    if (!readSheet(plist, sheet)) return false;
    if (Texture2D* texture = TextureCache::getInstance()->getTextureForKey(sheet.texturePath)) {
        if (!framesFit(sheet, texture->getPixelsWide(), texture->getPixelsHigh())) return false;
        addFrames(sheet, texture);
        return true;
    }
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(sheet.texturePath);
    int width = 0, height = 0;
    std::string error;
    if (!readPngSize(bytes.data(), bytes.size(), width, height, error)) {
        warnUndecodable(sheet.texturePath, error);
        return false;
    }
    if (!framesFit(sheet, width, height)) return false;
    auto decode = [bytes = std::move(bytes)] {
        if (kDecodeLaunch == std::launch::async) {
            FirstFrameGate::wait(); // the first frame does not need it
            yieldToFrames();
        }
        Decoded out;
        if (!decodePng(bytes.data(), bytes.size(), out.image, out.error)) {
            if (out.error.empty()) out.error = "broken image data";
        }
        return out;
    };
    _pending.push_back({std::move(sheet), std::async(kDecodeLaunch, std::move(decode))});
    return true;
}

void SpriteFrameCache::finishLoading() {
    std::vector<Pending> pending;
    pending.swap(_pending);
    for (Pending& p : pending) {
        Decoded decoded = p.pixels.get();
        if (!decoded.error.empty()) {
            warnUndecodable(p.sheet.texturePath, decoded.error);
            continue;
        }
        Texture2D* texture =
            TextureCache::getInstance()->addDecodedImage(p.sheet.texturePath, std::move(decoded.image));
        if (texture) addFrames(p.sheet, texture);
    }
}

void SpriteFrameCache::addFrames(const Sheet& sheet, Texture2D* texture) {
    for (const ParsedFrame& f : sheet.frames)
        addSpriteFrame(SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original), f.name);
    // Our own atlases name a white texel; others have none, and a bad one is ignored.
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const auto texel = sheet.whiteTexel.empty() ? std::nullopt : numbers(sheet.whiteTexel, 2);
    if (!texel) return;
    const float wx = (*texel)[0], wy = (*texel)[1];
    if (wx >= 1 && wy >= 1 && wx + 1 <= tw && wy + 1 <= th) texture->setWhiteTexel(Point{wx + 0.5f, wy + 0.5f});
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end() && !_pending.empty()) {
        finishLoading();
        it = _frames.find(name);
    }
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    finishLoading(); // sheets asked for earlier add their frames first
    frame->retain();
    auto [it, inserted] = _frames.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    _pending.clear(); // each waits for its worker
    std::map<std::string, SpriteFrame*> frames;
    frames.swap(_frames);
    for (auto& [name, frame] : frames) frame->release();
}

} // namespace eng
