/*
 * Walks the node tree depth first and builds one JSON object per node, nesting the children in
 * their parent's object. Each call hands its world transform down, so a node only adds its own
 * step to it. writeSceneDump() builds the whole tree in memory before it opens the file.
 */
#include "engine/platform/headless/SceneDump.h"

#include <cmath>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// Four decimals: enough for design units, and no float noise in the file.
double tidy(float v) {
    // The value is widened to double before scaling: 1.23456 becomes 12345.6, rounds to 12346 and
    // is written as 1.2346.
    double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    // A value such as -0.00001 rounds to negative zero, which compares equal to 0 and is replaced
    // by the positive one.
    return r == 0 ? 0.0 : r; // no "-0.0"
}

nlohmann::json pair(float a, float b) { return nlohmann::json::array({tidy(a), tidy(b)}); }

nlohmann::json dumpNode(Node& node, const AffineTransform& parentToWorld) {
    const AffineTransform toWorld = parentToWorld * node.getNodeToParentTransform();
    const Size size = node.getContentSize();
    const Rect box = toWorld.apply(Rect{0, 0, size.width, size.height});
    nlohmann::json out = {
        {"type", node.getTypeName()},
        {"tag", node.getTag()},
        {"z", node.getLocalZOrder()},
        {"position", pair(node.getPositionX(), node.getPositionY())},
        {"anchor", pair(node.getAnchorPoint().x, node.getAnchorPoint().y)},
        {"size", pair(size.width, size.height)},
        {"scale", pair(node.getScaleX(), node.getScaleY())},
        {"rotation", tidy(node.getRotation())},
        {"opacity", node.getOpacity()},
        {"visible", node.isVisible()},
        {"box",
         nlohmann::json::array({tidy(box.origin.x), tidy(box.origin.y), tidy(box.size.width), tidy(box.size.height)})},
        {"frame", node.getDescriptionFrame()},
        {"text", node.getDescriptionText()},
        {"actions", node.getNumberOfRunningActions()},
    };
    nlohmann::json children = nlohmann::json::array();
    // Sorting comes before the loop because the array takes the order of getChildren(); it is also
    // why the node is not const.
    node.sortAllChildren();
    for (Node* child : node.getChildren()) children.push_back(dumpNode(*child, toWorld));
    out["children"] = std::move(children);
    return out;
}
} // namespace

// Starts from the parent's world transform, so a node inside a tree gets the same box as in a dump
// of the whole scene.
nlohmann::json dumpNode(Node& node) {
    const AffineTransform parentToWorld =
        node.getParent() ? node.getParent()->getNodeToWorldTransform() : AffineTransform::identity();
    return dumpNode(node, parentToWorld);
}

bool writeSceneDump(const std::string& file, std::string& error) {
    Scene* scene = Director::getInstance()->getRunningScene();
    nlohmann::json json = scene ? dumpNode(*scene) : nlohmann::json();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write '" + file + "'";
        return false;
    }
    // A text that is not UTF-8 (a label's) is written with replacement characters, not thrown.
    out << json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Closing flushes the buffer, so a write error that shows up only then, such as a full disk,
    // is caught by the check below.
    out.close();
    if (!out) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

} // namespace eng
