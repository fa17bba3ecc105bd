// Loads PNG files (through libpng) into textures once and keeps them for the whole run.
// Owns one reference to every texture it loaded. Decoding of bytes lives in ImageDecoder.
#pragma once
#include <map>
#include <string>

#include "engine/core/Texture2D.h"

namespace eng {

struct DecodedImage;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Looks the file up through FileUtils. nullptr (and one log line) when missing or broken.
    Texture2D* addImage(const std::string& file);
    // Keeps pixels decoded elsewhere (on a worker thread) as the texture of `path`, a full path
    // as addImage keys it; the texture already kept for it when there is one.
    Texture2D* addDecodedImage(const std::string& path, DecodedImage image);
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeAllTextures();

private:
    Texture2D* keep(const std::string& path, Texture2D* texture);
    std::map<std::string, Texture2D*> _textures;
};

} // namespace eng
