// A renderer for tests: keeps every quad and clip call of a frame, in order.
#pragma once
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace testsupport {

// Tests read `entries` after a frame: beginFrame() empties the list and endFrame() leaves it
// alone, so a frame's calls stay until the next one begins. Texture pointers are kept as bare
// addresses to compare with; the recorder does not own them.
class RecordingRenderer : public eng::Renderer {
public:
    struct Entry {
        std::string call; // "quad", "clip", "contents", "end"
        const eng::Texture2D* texture = nullptr;
        eng::Quad quad{};
        float threshold = 0;
        bool inverted = false;
    };
    void beginFrame() override { entries.clear(); }
    void endFrame() override {}
    void drawQuad(const eng::Texture2D* texture, const eng::Quad& quad) override {
        // The members left out of the braces keep their defaults, so a quad's entry has threshold
        // 0 and inverted false whatever clip it was drawn in; the clip shows just in the order of
        // entries.
        entries.push_back({"quad", texture, quad});
    }
    void beginClip(float threshold, bool inverted) override {
        Entry e{"clip"};
        e.threshold = threshold;
        e.inverted = inverted;
        entries.push_back(e);
    }
    void beginClipContents() override { entries.push_back({"contents"}); }
    void endClip() override { entries.push_back({"end"}); }
    void setShownArea(const eng::Rect& area) { _shownArea = area; }

    std::vector<eng::Quad> quads() const {
        std::vector<eng::Quad> out;
        for (const auto& e : entries)
            if (e.call == "quad") out.push_back(e.quad);
        return out;
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.call);
        return out;
    }
    std::vector<Entry> entries;
};

} // namespace testsupport
