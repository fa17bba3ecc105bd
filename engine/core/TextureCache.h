// Loads PNG files (through libpng) into textures once and keeps them for the whole run.
// Owns one reference to every texture it loaded. Decoding of bytes lives in ImageDecoder.
#pragma once
#include <map>
#include <string>

#include "engine/core/Texture2D.h"

namespace eng {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Looks the file up through FileUtils. nullptr (and one log line) when missing or broken.
    Texture2D* addImage(const std::string& file);
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeAllTextures();

private:
    std::map<std::string, Texture2D*> _textures;
};

} // namespace eng
