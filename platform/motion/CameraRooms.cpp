/*
 * Holds a follow camera's view inside rectangles and animates it from one to the next. EnterRoom
 * records the starting view and the target size, then Step blends position and size frame by frame
 * until the transition ends and is reported. Between transitions Step returns false and leaves the
 * view alone, and the follow camera clamps with ClampToRoom. The current room is kept as an index,
 * so the order of the list must hold while it is in use.
 */
#include "platform/motion/CameraRooms.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/motion/FollowCamera.h"

namespace engine {

ENGINE_COMPONENT(CameraRooms, "CameraRooms", ENGINE_FIELD(CameraRooms, rooms),
                 ENGINE_FIELD(CameraRooms, autoEnter));

void FieldTraits<CameraRooms::Room>::Read(CameraRooms::Room& r, const nlohmann::json& j,
                                          ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a camera room is an object");
        return;
    }
    // A value of the wrong type makes get throw, so keys read before it keep their new values and
    // later ones are left as they were.
    try {
        if (j.contains("id")) r.id = j["id"].get<std::string>();
        if (j.contains("rect")) from_json(j["rect"], r.rect);
        if (j.contains("transitionDuration"))
            r.transitionDuration = JsonToFloat(j["transitionDuration"]);
        if (j.contains("ease")) FieldTraits<Ease>::Read(r.ease, j["ease"], ctx);
        if (j.contains("scaleToFit")) r.scaleToFit = j["scaleToFit"].get<bool>();
        if (j.contains("zoom")) r.zoom = j["zoom"].get<bool>();
        if (j.contains("zoomScale")) r.zoomScale = JsonToFloat(j["zoomScale"]);
    } catch (const std::exception& e) {
        ctx.Error(std::string("camera room: ") + e.what());
    }
}

CameraRooms::Room* CameraRooms::GetRoom(int i) {
    return i >= 0 && i < static_cast<int>(rooms.size()) ? &rooms[static_cast<size_t>(i)] : nullptr;
}

int CameraRooms::FindRoom(std::string_view id) const {
    for (size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i].id == id) return static_cast<int>(i);
    return -1;
}

int CameraRooms::RoomAt(Vector2 p) const {
    for (size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i].rect.Contains(p)) return static_cast<int>(i);
    return -1;
}

Vector2 CameraRooms::ClampToRoom(int i, Vector2 c, Vector2 half) const {
    if (i < 0 || i >= static_cast<int>(rooms.size())) return c;
    const Rect& r = rooms[static_cast<size_t>(i)].rect;
    auto axis = [](float v, float lo, float len, float h) {
        // A room narrower than the view is centred, which also keeps the bounds given to
        // std::clamp in order. With lo 0 and h 6, a length of 10 gives 5, while 20 limits v to
        // 6..14.
        return len <= 2 * h ? lo + len / 2 : std::clamp(v, lo + h, lo + len - h);
    };
    return {axis(c.x, r.x, r.width, half.x), axis(c.y, r.y, r.height, half.y)};
}

float CameraRooms::SizeFor(const Room& r, float aspect) const {
    // The smaller limit wins, so the view is the largest that fits inside the room: 40 by 10 at
    // aspect 2 gives min(5, 10) = 5. The floor keeps an empty rect from giving size 0.
    if (r.scaleToFit)
        return std::max(std::min(r.rect.height / 2, r.rect.width / (2 * aspect)), 1e-4f);
    if (r.zoom && r.zoomScale > 0) return baseSize_ / r.zoomScale;  // zoomScale x closer
    return baseSize_;
}

void CameraRooms::EnterRoom(int i, bool useTransition) {
    if (i < 0 || i >= static_cast<int>(rooms.size())) {
        Debug::LogWarning("CameraRooms: no room " + std::to_string(i) + " on '" + name() + "'");
        return;
    }
    if (i == current_ && !transitioning_) return;
    auto* cam = GetComponent<FollowCamera>();
    if (!cam) {
        Debug::LogError("CameraRooms: '" + name() + "' has no FollowCamera");
        return;
    }
    bool sized = [&] {
        const Room* from = GetRoom(current_);
        return from && (from->scaleToFit || from->zoom);
    }();
    // A room that sized the view must not pass its own size on: from size 5, zoomScale 2 gives
    // 2.5, and a plain room entered next returns to 5.
    if (!sized) baseSize_ = cam->size();  // the size rooms return to
    previous_ = current_;
    current_ = i;
    transitioning_ = true;
    pendingJump_ = !useTransition || previous_ < 0;  // the first room is simply where it starts
    t_ = 0;
    fromPos_ = cam->position();
    fromSize_ = cam->size();
    toSize_ = SizeFor(rooms[static_cast<size_t>(i)], cam->aspect());
    onStartedTransition.Invoke(current_, previous_);
}

bool CameraRooms::Step(FollowCamera& cam, Vector2 goal, bool hasTargets, float dt, Vector2& pos,
                       float& size) {
    // No room is picked during a transition. Where rooms overlap the lowest index wins, even over
    // the current room, and a goal outside them all changes nothing.
    if (autoEnter && hasTargets && !transitioning_) {
        int r = RoomAt(goal);
        if (r >= 0 && r != current_) EnterRoom(r);
    }
    if (!transitioning_ || current_ < 0) return false;
    const Room& room = rooms[static_cast<size_t>(current_)];
    float d = pendingJump_ ? 0.f : room.transitionDuration;
    t_ += dt;
    float u = d > 0 ? Evaluate(room.ease, std::min(t_ / d, 1.f)) : 1.f;
    float a = cam.aspect();
    Vector2 to = ClampToRoom(current_, goal, {toSize_ * a, toSize_});
    pos = fromPos_ + (to - fromPos_) * u;
    size = fromSize_ + (toSize_ - fromSize_) * u;
    if (d <= 0 || t_ >= d) {
        pos = to;
        size = toSize_;
        // Cleared before the notice, since clearing it afterwards would cancel a transition
        // started by a listener.
        transitioning_ = false;
        onFinishedTransition.Invoke(current_, previous_);
    }
    return true;
}

}  // namespace engine
