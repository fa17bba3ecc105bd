// Sprite frames by name, loaded from plist atlases ("format 2" frame dictionaries, parsed with
// pugixml). Owns one reference to every frame; textures come from TextureCache.
#pragma once
#include <map>
#include <string>

#include "engine/core/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Loads every frame of the atlas. False (and one log line naming the file and the problem)
    // when the plist or its texture is missing or malformed; frames already loaded stay.
    bool addSpriteFramesWithFile(const std::string& plist);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return _frames.size(); }

private:
    std::map<std::string, SpriteFrame*> _frames;
};

} // namespace eng
