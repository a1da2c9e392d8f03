// Templates and scenes: any JSON builds a tree (or the roots of a scene) with named errors for
// what does not read; copies of it are made and everything is freed again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSetup.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::fuzz::Setup setup;
    nlohmann::json node = nlohmann::json::parse(data, data + size, nullptr, false);
    if (node.is_discarded()) return 0;
    std::vector<std::string> errors;
    std::vector<engine::GameObject*> trees;
    if (node.is_object() && !node.contains("objects")) {
        if (engine::GameObject* root = engine::BuildTemplate(node, "fuzz", &errors))
            trees.push_back(root);
    } else {
        // A scene file: the list itself, or an object holding it under "objects".
        const nlohmann::json& objects = node.is_object() ? node["objects"] : node;
        trees = engine::BuildSceneRoots(objects, "fuzz", &errors);
    }
    for (engine::GameObject* root : trees) {
        engine::CopyContext ctx;
        engine::DestroyImmediate(engine::CloneTree(root, nullptr, ctx));
        engine::DestroyImmediate(root);
    }
    return 0;
}
