// The running scene as JSON for automation: one object per node with its type, placement,
// world-space box, picture or text, running actions and children in drawing order.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Node;

nlohmann::json dumpNode(Node& node);
// The running scene (null when there is none) into `file`; false with the reason on failure.
bool writeSceneDump(const std::string& file, std::string& error);

} // namespace eng
