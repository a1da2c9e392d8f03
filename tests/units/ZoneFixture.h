// Figures and areas placed by hand for the damage-zone suites: a figure is a health with a
// 1 x 1 body on a body layer; an area is a box trigger on the opposing side's area layer.
#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/HPObject.h"
#include "units/UnitFixture.h"

namespace vosk::test {

class ZoneTest : public UnitTest {
protected:
    HPObject* Figure(float x, int hp = 100) {
        engine::GameObject* go = engine::GameObject::Create("figure");
        go->SetLayer(engine::LayerMask::NameToLayer("PlayerBody"));
        go->transform().SetPosition({x, 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->size = {1, 1};
        auto* h = go->AddComponent<HPObject>();
        h->bodyCollider = box;
        h->SetHP(hp, 1);
        return h;
    }
    /// An inactive area object of width `w` at the origin; add the zone, then switch it on.
    engine::GameObject* Area(float w = 2) {
        engine::GameObject* go = engine::GameObject::Create("area");
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->isTrigger = true;
        box->size = {w, 1};
        return go;
    }
    static void MoveTo(HPObject* f, float x) { f->transform().SetPosition({x, 0, 0}); }
};

}  // namespace vosk::test
