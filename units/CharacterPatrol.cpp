#include "units/CharacterPatrol.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace vosk {

void CharacterPatrol::SetStat(const Character::ModelData& model) {
    recognizeRange = model.recognizeRange;
}
void CharacterPatrol::Init() {}
void CharacterPatrol::StartPatrol() {}
void CharacterPatrol::Dead() {
    colliderEnabled = false;
}
void CharacterPatrol::BattleMode(bool battle) {
    battleMode = battle;
}
void CharacterPatrol::SetEnableCollider(bool enable) {
    colliderEnabled = enable;
}
void CharacterPatrol::SetPatrolTarget(engine::Collider2D* target) {
    patrolTarget = target;
}
void CharacterPatrol::SetPatrolTransform(engine::Transform* target) {
    patrolTransform = target ? target->gameObject() : nullptr;
}
void CharacterPatrol::SetPatrolArea(engine::Rect area) {
    patrolArea = area;
}
void CharacterPatrol::SetPatrolY(float y) {
    patrolY = y;
}
void CharacterPatrol::SetExploreLeader() {
    exploreRole = ExploreRole::LEADER;
}
void CharacterPatrol::SetExploreCrew() {
    exploreRole = ExploreRole::CREW;
}
void CharacterPatrol::SetExploreWait() {
    exploreRole = ExploreRole::WAIT;
}
void CharacterPatrol::SetRange(float range) {
    recognizeRange = range;
}

ENGINE_COMPONENT(CharacterPatrol, "CharacterPatrol", ENGINE_FIELD(CharacterPatrol, recognizeRange),
                 ENGINE_FIELD(CharacterPatrol, patrolArea));

}  // namespace vosk
