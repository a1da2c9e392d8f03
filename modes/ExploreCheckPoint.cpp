/*
 * Runs an exploration check point from its filling to its taking. The leader's entry locks the
 * leader's weapon and starts a countdown; if the leader is still inside when it ends, GetItem pays
 * out the content and releases the weapon. The trigger handlers and the countdown talk through
 * onEnter, while isGet keeps a point from being taken twice until SetData fills it anew.
 */
#include "modes/ExploreCheckPoint.h"

#include <charconv>

#include "foundation/SoundManager.h"
#include "game/CharacterManager.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "game/RewardItem.h"
#include "game/TutorialManager.h"
#include "modes/ExploreCheckPointMarker.h"
#include "modes/ExploreFieldItem.h"
#include "modes/ExploreManager.h"
#include "modes/ExploreZombieManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "ui/GameUIManager.h"
#include "ui/Indicator.h"
#include "units/Character.h"
#include "units/UnitScene.h"
#include "units/Weapon.h"

namespace vosk {

namespace {

// Reads the leading digits and stops at the first other character, so "12_3" gives 12. Empty,
// non-numeric or overflowing text leaves 0, and nothing is thrown.
int Number(std::string_view text) {
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

// The name is matched on the collider's own object, but the Character may sit there or on its
// direct parent.
Character* LeaderOf(engine::Collider2D* other) {
    if (!other || other->gameObject()->name() != ExploreManager::LEADER) return nullptr;
    if (Character* c = other->gameObject()->GetComponent<Character>()) return c;
    engine::Transform* parent = other->transform().parent();
    return parent ? parent->gameObject()->GetComponent<Character>() : nullptr;
}

void LockWeapon(Character* unit, bool locked) {
    if (unit)
        if (Weapon* w = unit->currentWeapon.get()) w->isLock = locked;
}

void Play(engine::GameObject* on, const char* sound) {
    SoundManager::Instance()->PlayEffect(on, sound);
}

}  // namespace

void ExploreCheckPoint::SetData(const Data& content) {
    // The marker is taken before the check point's first frame, as it is made and filled.
    auto* marker = GetComponent<ExploreCheckPointMarker>();
    // A marker from an earlier filling is used again, so the point does not gather several.
    if (!marker) marker = gameObject()->AddComponent<ExploreCheckPointMarker>();
    marker->Show();
    data = content;
    isGet = false;
    getDuration = content.getDuration;
    id = content.id;
    ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
    switch (content.type) {
        case Type::CHARACTER: {
            if (run) {
                Character::Data survivor =
                    CharacterManager::Instance()->GetCharacterData(content.targetCharacterId);
                Character* unit =
                    run->characterPooler.Get(survivor.modelData.path, transform().parent());
                if (unit) {
                    unit->transform().SetPosition(transform().position());
                    unit->SetCharacterData(survivor);
                    unit->SetLayer(true);
                    unit->ExploreWaitCharacter();
                    unit->SetNightMode(true, nullptr);
                    targetCharacter = unit;
                }
                // Counted even when the pool gave no unit: GetItem still grants the survivor by
                // its id and reports the point.
                run->AddCheckPoint();
            }
            // The survivor standing there is the visible content, so no box is shown.
            if (boxObj) boxObj->SetActive(false);
            break;
        }
        case Type::CHARACTER_ITEM:
        case Type::COIN:
        case Type::RESOURCE:
            if (run) run->AddCheckPoint();
            if (boxObj) boxObj->SetActive(true);
            break;
        default:
            break;  // traps and empty points are not counted
    }
}

void ExploreCheckPoint::OnTriggerEnter2D(engine::Collider2D* other) {
    if (isGet) return;
    Character* leader = LeaderOf(other);
    if (!leader) return;
    colliderCharacter = leader;
    LockWeapon(leader, true);
    onEnter = true;
    // One countdown at a time: a new entry drops the former routine and waits from zero.
    StopCoroutine(checking_);
    checking_ = StartCoroutine(CheckGetItem());
}

void ExploreCheckPoint::OnTriggerExit2D(engine::Collider2D* other) {
    if (!LeaderOf(other)) return;
    // The routine is not stopped here. It sees the flag after its next frame, leaves its loop and
    // closes its own countdown marker.
    onEnter = false;
    // After a taking colliderCharacter is already empty, and the exit unlocks nothing.
    if (Character* c = colliderCharacter.get()) LockWeapon(c, false);
    colliderCharacter = {};
}

engine::Routine ExploreCheckPoint::CheckGetItem() {
    UnitScene* scene = UnitScene::Serving();
    engine::Ref<engine::Component> countdown =
        scene ? scene->ShowReloadMarker(&transform(), getDuration) : nullptr;
    float waited = 0;
    // With a getDuration of 2 and frames of 0.5 seconds this takes four frames; a duration of 0 or
    // less does not wait.
    while (onEnter && waited < getDuration) {
        co_await engine::WaitForEndOfFrame();
        waited += engine::Time::deltaTime();
    }
    checking_ = {};
    // The serving scene is asked for again because frames have passed since the marker was shown.
    if (UnitScene* s = UnitScene::Serving(); s && countdown) s->CloseMarker(countdown.get());
    // The leader can leave during the very last frame, when the time is also up, so the flag is
    // tested once more.
    if (onEnter && !isGet) GetItem();
}

namespace {

// The picture over the taken check point.
void ShowPicture(ExploreCheckPoint& point, engine::SpritePtr sprite) {
    ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
    engine::GameObject* copy = run ? run->GetFieldItemObj(&point.transform()) : nullptr;
    if (!copy) return;
    copy->transform().SetLocalPosition(engine::Vector3::zero());
    if (auto* picture = copy->GetComponent<ExploreFieldItem>())
        picture->SetSprite(std::move(sprite));
}

}  // namespace

void ExploreCheckPoint::GetItem() {
    // Set before anything is paid, so an entry from here on is turned away.
    isGet = true;
    if (auto* marker = GetComponent<ExploreCheckPointMarker>()) marker->Close();
    ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    // Loot goes to the display's list (the result panel) and to the run (granted on boarding).
    auto loot = [&](RewardItem::Type type, int rid, int level, int amount) {
        if (GameUIManager* hud = Hud()) hud->GetRewardItems(type, rid, level, amount);
        if (run) run->GetRewardItems(type, rid, level, amount);
    };
    // Only the kinds that SetData counted with AddCheckPoint report CheckPoint here; an empty
    // point and a trap do neither, which keeps the two in step.
    switch (data.type) {
        case Type::NONE:
            if (run) ShowPicture(*this, run->emptySprite);
            Play(gameObject(), "check_point_fail");
            break;
        case Type::CHARACTER: {
            Play(gameObject(), "check_point_box");
            Character* unit = targetCharacter.get();
            loot(RewardItem::Type::CHARACTER,
                 unit && unit->GetData() ? unit->GetData()->modelData.id : data.targetCharacterId,
                 0, 1);
            if (run) {
                run->CheckPoint(id);
                if (unit) {
                    // Without a follow marker the survivor joins the crew from where it stands.
                    if (engine::Transform* marker = run->GetLastWayFollow()) {
                        unit->transform().SetPosition(marker->position());
                        unit->SetPatrolTransform(marker);
                    }
                    unit->SetExploreCrew(run->leaderSpeed);
                    run->AddCrew(unit);
                }
            }
            // Taking a survivor moves a running tutorial one step on; the other kinds leave it
            // alone.
            if (TutorialManager* t = TutorialManager::Instance(); t->isTutorial) t->Next();
            break;
        }
        case Type::CHARACTER_ITEM: {
            Play(gameObject(), "check_point_box");
            const std::string& item = data.targetItemId;
            // The item id reads kind, underscore, level: "3_2" gives kind 3 and level 2. Without
            // an underscore the whole text is the kind and the level is 0.
            auto sep = item.find('_');
            std::string_view text(item);
            const int kind = Number(text.substr(0, sep));
            const int level = sep == std::string::npos ? 0 : Number(text.substr(sep + 1));
            if (gm)
                ShowPicture(*this, gm->GetCharacterItemSprite(
                                       static_cast<Character::ItemType>(kind), level));
            loot(RewardItem::Type::CHARACTER_ITEM, kind, level, 1);
            if (run) run->CheckPoint(id);
            break;
        }
        case Type::COIN:
            if (run) ShowPicture(*this, run->coinSprite);
            Play(gameObject(), "check_point_coin");
            loot(RewardItem::Type::COIN, 0, 0, data.amount);
            if (run) run->CheckPoint(id);
            break;
        case Type::TRAP:
            if (run) ShowPicture(*this, run->emptySprite);
            Play(gameObject(), "check_point_fail");
            // A trap reads the same fields differently: the item id is a number handed to Trap,
            // and the amount goes along as its last argument. Nothing is added to the loot.
            if (ExploreZombieManager::HasInstance() && run)
                ExploreZombieManager::Instance()->Trap(
                    Number(data.targetItemId), transform().position(),
                    run->exploreData.trapSpawnRange, data.amount);
            break;
        case Type::RESOURCE:
            if (gm)
                ShowPicture(*this, gm->GetResourceSprite(
                                       static_cast<Resource::Type>(Number(data.targetItemId))));
            Play(gameObject(), "check_point_box");
            // For a resource the item id holds the resource's number, used both for the picture
            // and for the loot.
            loot(RewardItem::Type::RESOURCE, Number(data.targetItemId), 0, data.amount);
            if (run) run->CheckPoint(id);
            break;
    }
    // The leader is usually still inside, so the weapon is released now instead of at the exit.
    if (Character* c = colliderCharacter.get()) LockWeapon(c, false);
    colliderCharacter = {};
    if (boxObj) boxObj->SetActive(false);
}

ENGINE_COMPONENT(ExploreCheckPoint, "ExploreCheckPoint", ENGINE_FIELD(ExploreCheckPoint, boxObj));

}  // namespace vosk
