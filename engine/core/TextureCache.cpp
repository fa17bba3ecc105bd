#include "engine/core/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/ImageDecoder.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    // Never destroyed: nothing it holds is torn down at exit after what it depends on.
    static auto* instance = new TextureCache();
    return instance;
}

// Keyed by full path, so the same name in two scale folders gives two textures.
Texture2D* TextureCache::addImage(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        warn("Image '%s' not found", file.c_str());
        return nullptr;
    }
    auto found = _textures.find(path);
    if (found != _textures.end()) return found->second;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    Texture2D* texture = createTextureFromPng(bytes, path);
    return texture ? keep(path, texture) : nullptr;
}

Texture2D* TextureCache::addDecodedImage(const std::string& path, DecodedImage image) {
    auto found = _textures.find(path);
    if (found != _textures.end()) return found->second;
    Texture2D* texture = Texture2D::createWithRGBA(std::move(image.rgba), image.width, image.height);
    if (!texture) return nullptr;
    texture->debugName = path;
    return keep(path, texture);
}

Texture2D* TextureCache::keep(const std::string& path, Texture2D* texture) {
    // Decoded again from here should a renderer need the pixels after letting them go.
    texture->setSourceFile(path);
    texture->retain();
    _textures[path] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    auto found = _textures.find(path);
    return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> textures;
    textures.swap(_textures);
    for (auto& [path, texture] : textures) texture->release();
}

} // namespace eng
