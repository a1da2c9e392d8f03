/// Object templates and scene files. One JSON node per object:
///
///   { "name": "Panel", "active": true, "layer": 5, "tag": "Untagged",
///     "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
///     "components": [ { "type": "Text", "text": "hi", "target": "Title" } ],
///     "children": [ { ... },
///       { "template": "Prefabs/UI/button", "name": "Yes", "position": [100, 0],
///         "overrides": { "Label": { "Text": { "text": "yes" }, "active": true } } } ] }
///
/// A node with "template" places a copy of that template and then applies the node's own keys;
/// "overrides" maps a child path of the placed copy ("" for its root) to component fields by
/// type name and to the object keys name, active, layer, tag, position, rotation, scale.
/// Reference fields name a child path of the file's root node.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Builds the asset tree of one node. Errors (unknown component type, bad field) are logged
/// naming `sourcePath` and the field, and collected in `errors` when given; the rest loads.
GameObject* BuildTemplate(const nlohmann::json& node, const std::string& sourcePath,
                          std::vector<std::string>* errors = nullptr);

/// Builds several root trees of one scene file; "/Name/..." paths may cross between them.
std::vector<GameObject*> BuildSceneRoots(const nlohmann::json& nodes, const std::string& sourcePath,
                                         std::vector<std::string>* errors = nullptr);

}  // namespace engine
