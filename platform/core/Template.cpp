/*
 * Turns JSON nodes into GameObject trees, either one asset tree or the roots of a scene. BuildNode
 * creates an object or clones a placed template, then FillNode applies object keys, components,
 * overrides and children, and the children go back through BuildNode. Field readers may leave work
 * in the ReadContext's deferred list; it runs only once the whole tree, or all roots of a scene,
 * are built, so a reference can name an object that comes later in the file. Unknown keys and bad
 * values are reported through the context and skipped, while an exception that escapes destroys
 * the tree being built.
 */
#include "platform/core/Template.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine {

// The loader's way to GameObject's private tree building: asset objects, attached without hooks.
class TemplateReader {
public:
    static GameObject* NewObject(std::string name) { return GameObject::NewAsset(std::move(name)); }
    static void AttachChild(GameObject* parent, GameObject* child) {
        parent->AttachChildRaw(child);
    }
    static void AttachComponent(GameObject* go, Component* c, const ComponentType& type) {
        go->AttachComponentRaw(c, type, true);
    }
};

namespace {
using json = nlohmann::json;

// Deeper trees are a broken or hostile file, not a screen: every level costs a call frame.
constexpr int kMaxDepth = 100;

// A node's "name" when it is a text; a missing or wrong one names the object "GameObject" (the
// wrong one is reported where the object keys are applied).
std::string NodeName(const json& node) {
    auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : "GameObject";
}

// Decides which keys go to ApplyObjectKey. A key handled there must be listed here too, or a node
// skips it and an override takes it for a component type name.
bool IsObjectKey(const std::string& k) {
    return k == "name" || k == "active" || k == "layer" || k == "tag" || k == "position" ||
           k == "rotation" || k == "scale";
}

// A value of the wrong type throws in its conversion, before the setter runs. So a bad key costs
// only itself, and a placed copy keeps what its template gave it.
void ApplyObjectKey(GameObject* go, const std::string& k, const json& v, ReadContext& ctx,
                    const std::string& where) {
    try {
        if (k == "name")
            go->SetName(v.get<std::string>());
        else if (k == "active")
            go->SetActive(v.get<bool>());
        else if (k == "tag")
            go->SetTag(v.get<std::string>());
        else if (k == "position")
            go->transform().SetLocalPosition(v.get<Vector3>());
        else if (k == "rotation")
            go->transform().SetLocalRotation(JsonToFloat(v));
        else if (k == "scale") {
            Vector3 s = v.get<Vector3>();
            // A scale of two numbers means a flat one: [2, 3] becomes (2, 3, 1), so z is not left
            // to the Vector3 reader.
            if (v.is_array() && v.size() == 2) s.z = 1;
            go->transform().SetLocalScale(s);
        } else if (k == "layer") {
            int layer =
                v.is_string() ? LayerMask::NameToLayer(v.get<std::string>()) : JsonToInt<int>(v);
            // Layers are 0 to 31, whether given by name or by number. 31 is set; 32 is reported
            // and the object keeps its layer.
            if (layer < 0 || layer > 31)
                ctx.Error("object '" + where + "': unknown layer " + v.dump());
            else
                go->SetLayer(layer);
        }
    } catch (const std::exception& e) {
        ctx.Error("object '" + where + "': bad value for '" + k + "': " + e.what());
    }
}

// Serves both a component node and an override. nlohmann::json keeps object keys sorted, so fields
// are read in alphabetical order, not in file order; a reader must not rely on another field
// having been read first.
void ReadFields(Component* c, const ComponentType& type, const json& fields, ReadContext& ctx,
                const std::string& where) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == "type") continue;
        // Handled ahead of the field table, so a type's own field named "enabled" would never be
        // reached from here.
        if (it.key() == "enabled") {
            if (it->is_boolean()) c->SetEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            ctx.Error("object '" + where + "': component '" + type.name + "' has no field '" +
                      it.key() + "'");
            continue;
        }
        try {
            f->read(c, *it, ctx);
        } catch (const std::exception& e) {
            ctx.Error("object '" + where + "': component '" + type.name +
                      "': bad value for field '" + it.key() + "': " + e.what());
        }
    }
}

// Matches through IsA instead of comparing names, and the first hit in component order wins. With
// two Text components on an object, an override of "Text" reaches only the first.
Component* FindByTypeName(GameObject* go, const std::string& name) {
    for (Component* c : go->components())
        if (c->type() && c->type()->IsA(name)) return c;
    return nullptr;
}

// Builds the paths shown in messages: "Panel" and "Yes" give "Panel/Yes". An empty second part
// leaves the slash, so an override of the placed root itself is reported as "Panel/".
std::string Join(const std::string& a, const std::string& b) {
    return a.empty() ? b : a + "/" + b;
}

GameObject* BuildNode(const json& node, ReadContext& ctx, const std::string& where, int depth);

void AddChildren(GameObject* go, const json& node, ReadContext& ctx, const std::string& where,
                 int depth) {
    auto it = node.find("children");
    if (it == node.end()) return;
    if (!it->is_array()) {
        ctx.Error("object '" + where + "': 'children' must be an array");
        return;
    }
    // The root has depth 0, so an object at depth 100 still loads but its children do not. An
    // empty array passes at any depth, as it adds no level.
    if (!it->empty() && depth >= kMaxDepth) {
        ctx.Error("object '" + where + "': children nested deeper than " +
                  std::to_string(kMaxDepth) + " levels are not loaded");
        return;
    }
    for (const json& ch : *it) {
        if (!ch.is_object()) {
            ctx.Error("object '" + where + "': a child must be an object node");
            continue;
        }
        // The child comes back complete, with its own subtree, before it is attached. While its
        // fields are read it therefore has no parent yet, which is one reason references have to
        // wait for the deferred run.
        TemplateReader::AttachChild(go, BuildNode(ch, ctx, Join(where, NodeName(ch)), depth + 1));
    }
}

void FillNode(GameObject* go, const json& node, ReadContext& ctx, const std::string& where,
              int depth);

// Returns a detached object that the caller attaches or keeps as a root. If filling it throws, the
// object is destroyed here and the exception goes on to the caller.
GameObject* BuildNode(const json& node, ReadContext& ctx, const std::string& where, int depth) {
    GameObject* go = nullptr;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        const GameObject* proto = Resources::LoadTemplate(t->get<std::string>());
        if (proto) {
            CopyContext cc;
            cc.intoScene = ctx.scene;
            go = CloneTree(proto, nullptr, cc);
        } else {
            ctx.Error("object '" + where + "': placed template '" + t->get<std::string>() +
                      "' is missing");
        }
    }
    // Also reached when the placed template is missing: a plain object takes its place, so the
    // node's own keys, components and children still load.
    if (!go) go = TemplateReader::NewObject(NodeName(node));
    // Set before FillNode descends, so the outermost object becomes the root and nested nodes find
    // it already taken.
    if (!ctx.root) ctx.root = go;
    try {
        FillNode(go, node, ctx, where, depth);
    } catch (...) {
        // Nothing half-built stays behind: the pending references point into this tree.
        ctx.deferred.clear();
        if (ctx.root == go) ctx.root = nullptr;
        // A child that throws has not been attached to its parent yet. Each level of the unwinding
        // therefore destroys just its own tree, and nothing is destroyed twice.
        DestroyImmediate(go);
        throw;
    }
    return go;
}

// The order matters. Overrides run after the components, so an override of "" can reach a
// component this node has just added, and before the children, so paths search the placed copy and
// not the children listed in this node.
void FillNode(GameObject* go, const json& node, ReadContext& ctx, const std::string& where,
              int depth) {
    for (auto it = node.begin(); it != node.end(); ++it)
        if (IsObjectKey(it.key())) ApplyObjectKey(go, it.key(), *it, ctx, where);

    if (auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array())
            ctx.Error("object '" + where + "': 'components' must be an array");
        else
            for (const json& cj : *comps) {
                auto t = cj.is_object() ? cj.find("type") : cj.end();
                if (!cj.is_object() || t == cj.end() || !t->is_string()) {
                    ctx.Error("object '" + where + "': a component needs its \"type\" as a text");
                    continue;
                }
                const std::string& typeName = t->get_ref<const std::string&>();
                const ComponentType* type = FindComponentType(typeName);
                if (!type) {
                    ctx.Error("object '" + where + "': unknown component type '" + typeName + "'");
                    continue;
                }
                if (!type->create) {
                    ctx.Error("object '" + where + "': component type '" + typeName +
                              "' cannot be created");
                    continue;
                }
                Component* c = type->create();
                // Attached before its fields are read, so a component is already part of the tree
                // if a reader throws, and goes away with it.
                TemplateReader::AttachComponent(go, c, *type);
                ReadFields(c, *type, cj, ctx, where);
            }
    }

    if (auto ov = node.find("overrides"); ov != node.end() && ov->is_object()) {
        // Paths that name one object twice ("", ".", "A/..") would read its reference fields
        // twice, and the second read moves the lists the first one's pending references point
        // into: only the first override of an object applies.
        std::vector<const GameObject*> overridden;
        // Paths come in sorted order, and each is looked up only when its turn comes. If the
        // override of "A" renames it to "B", a later path "B" can find that same object and is
        // then refused as a repeat.
        for (auto it = ov->begin(); it != ov->end(); ++it) {
            std::string path = it.key();
            GameObject* target = path.empty() ? go : go->Find(path);
            std::string twhere = Join(where, path);
            if (!target) {
                ctx.Error("override names no object at '" + twhere + "'");
                continue;
            }
            if (std::find(overridden.begin(), overridden.end(), target) != overridden.end()) {
                ctx.Error("override of '" + twhere + "' names an object already overridden");
                continue;
            }
            // Recorded before the value is checked, so even a malformed override uses up its
            // object.
            overridden.push_back(target);
            if (!it->is_object()) {
                ctx.Error("override of '" + twhere + "' must be an object");
                continue;
            }
            for (auto f = it->begin(); f != it->end(); ++f) {
                // Object keys are tried first. In { "Text": { ... }, "active": true }, "active"
                // sets the object's state and "Text" is looked up among its components.
                if (IsObjectKey(f.key())) {
                    ApplyObjectKey(target, f.key(), *f, ctx, twhere);
                    continue;
                }
                Component* c = FindByTypeName(target, f.key());
                if (!c) {
                    ctx.Error("override of '" + twhere + "': no component '" + f.key() + "'");
                    continue;
                }
                if (f->is_object()) ReadFields(c, *c->type(), *f, ctx, twhere);
            }
        }
    }

    AddChildren(go, node, ctx, where, depth);
}

void RunDeferred(ReadContext& ctx) {
    // Resolving may not add more work, but keep to index order and tolerate growth.
    for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
    ctx.deferred.clear();
}
}  // namespace

// Returns nullptr when the node cannot be read as a whole; errors in single fields still give a
// tree. A caller that passes `errors` should check both.
GameObject* BuildTemplate(const json& node, const std::string& sourcePath,
                          std::vector<std::string>* errors) {
    ReadContext ctx;
    ctx.templatePath = sourcePath;
    ctx.errors = errors;
    GameObject* root = nullptr;
    try {
        root = BuildNode(node, ctx, NodeName(node), 0);
        RunDeferred(ctx);
        return root;
    } catch (const std::exception& e) {
        ctx.deferred.clear();
        // Set only when BuildNode returned, so this covers a failure in the deferred work. A throw
        // inside BuildNode has already destroyed its tree and leaves root null.
        if (root) DestroyImmediate(root);
        ctx.Error(std::string("cannot be read: ") + e.what());
        return nullptr;
    }
}

std::vector<GameObject*> BuildSceneRoots(const json& nodes, const std::string& sourcePath,
                                         std::vector<std::string>* errors) {
    std::vector<GameObject*> roots;
    if (!nodes.is_array()) {
        Debug::LogError("scene '" + sourcePath + "': expected an array of objects");
        return roots;
    }
    // Pairs the two hooks on every way out, exceptions included. Declared before the contexts, it
    // is destroyed after them, so the end hook runs once they are gone.
    struct Hooks {
        Hooks() {
            if (SceneReadHooks::begin) SceneReadHooks::begin();
        }
        ~Hooks() {
            if (SceneReadHooks::end) SceneReadHooks::end();
        }
    } hooks;
    // One context per root, so relative paths start at that root, and "/Name/.." crosses over.
    std::vector<std::unique_ptr<ReadContext>> ctxs;
    // Holds `roots` by reference, so a context made for the first root also sees roots added
    // later, but it must not be called after this function returns. "HUD/Bar/Fill" picks the root
    // "HUD" and asks it for "Bar/Fill"; of two roots with the same name the first wins.
    auto lookup = [&roots](const std::string& path) -> GameObject* {
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* r : roots)
            if (r->name() == first)
                return slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
        return nullptr;
    };
    for (const json& n : nodes) {
        auto ctx = std::make_unique<ReadContext>();
        ctx->templatePath = sourcePath;
        ctx->errors = errors;
        ctx->sceneLookup = lookup;
        // Handed on as CopyContext::intoScene when a node places a template.
        ctx->scene = true;
        if (!n.is_object()) {
            ctx->Error("a scene object must be an object node");
            continue;
        }
        try {
            // A context is kept only if its root was built. One unreadable root is reported and
            // dropped, and the others still load.
            roots.push_back(BuildNode(n, *ctx, NodeName(n), 0));
            ctxs.push_back(std::move(ctx));
        } catch (const std::exception& e) {
            ctx->Error("object '" + NodeName(n) + "' cannot be read: " + e.what());
        }
    }
    // Waits until every root is in the list: a reference in the first root to an object under the
    // third would find nothing any earlier.
    for (auto& c : ctxs) RunDeferred(*c);
    return roots;
}

}  // namespace engine
