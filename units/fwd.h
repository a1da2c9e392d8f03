/// The units' classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

struct Character;
class CharacterMove;
class CharacterPatrol;
class DotDamageCharacter;
class ExplosionObject;
class HPObject;
class WayFollowObject;
class Weapon;
struct WeaponData;
struct CharacterSprite;

enum class DamageType;

}  // namespace vosk
