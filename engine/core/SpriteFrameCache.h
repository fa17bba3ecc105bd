// Sprite frames by name, loaded from plist atlases ("format 2" frame dictionaries, parsed with
// pugixml), at once or with the picture decoding on a worker thread. Owns one reference to
// every frame and the sheets still decoding; textures come from TextureCache.
#pragma once
#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SpriteFrame.h"
#include "engine/platform/ImageDecoder.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Loads every frame of the atlas. False (and one log line naming the file and the problem)
    // when the plist or its texture is missing or malformed; frames already loaded stay.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same, but the picture decodes on a worker thread while the caller goes on. The plist
    // and the picture's header are read and checked now: false and the same log line as above
    // when they fail. The sheet's frames join the cache when a frame the cache lacks is asked
    // for, or at finishLoading(); a picture that turns out broken then gets the same log line
    // as above and adds no frame.
    bool addSpriteFramesInBackground(const std::string& plist);
    // Waits for the sheets still decoding and adds their frames, in the order they were asked for.
    // Every other way of adding frames does this first, so frames join in the order asked for.
    void finishLoading();
    // A frame by name; a name not loaded yet waits for the sheets still decoding first.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Drops every frame, and the sheets still decoding once they are done.
    void removeSpriteFrames();
    // The frames loaded so far, not counting sheets still decoding.
    size_t size() const { return _frames.size(); }

    // What a plist says, checked: its frames and where its picture is.
    struct Sheet {
        struct Frame {
            std::string name;
            Rect rect;
            bool rotated = false;
            Point offset;
            Size original;
        };
        std::string path; // the plist, as found
        std::string texturePath;
        std::vector<Frame> frames;
        std::string whiteTexel; // "{x,y}" or empty
    };

private:
    struct Decoded {
        DecodedImage image;
        std::string error; // empty when decoded
    };
    struct Pending {
        Sheet sheet;
        std::future<Decoded> pixels;
    };
    void addFrames(const Sheet& sheet, Texture2D* texture);

    std::map<std::string, SpriteFrame*> _frames;
    std::vector<Pending> _pending;
};

} // namespace eng
