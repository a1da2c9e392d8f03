/// Rooms of a follow camera (on the FollowCamera's object): rectangles the view stays inside.
/// Entering another room animates the camera from where it is to its view in the new room over
/// the room's transition time, reporting the start and the end with (current, previous) room
/// indices. While the camera has targets, the room holding their centre is entered by itself.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/motion/Ease.h"

namespace engine {

class FollowCamera;

class CameraRooms : public Component {
public:
    struct Room {
        std::string id;
        Rect rect;
        float transitionDuration = 1;
        Ease ease = Ease::InOutQuad;
        bool scaleToFit = false;  // size the view to show the whole room
        bool zoom = false;        // size the view to zoomScale x the size before any room zoom
        float zoomScale = 1.5f;
    };

    std::vector<Room> rooms;
    /// Enter rooms by the targets' centre.
    bool autoEnter = true;
    Event<int, int> onStartedTransition;   // (current, previous)
    Event<int, int> onFinishedTransition;  // (current, previous)

    void AddRoom(Room r) { rooms.push_back(std::move(r)); }
    /// The room at `i`, or nullptr.
    Room* GetRoom(int i);
    /// Index of the room with `id`, or -1.
    int FindRoom(std::string_view id) const;
    /// Index of the first room holding `p`, or -1.
    int RoomAt(Vector2 p) const;

    /// Enters room `i` (nothing when it is the current room or out of range). Without a
    /// transition, with a zero transition time, or as the first room, the camera jumps; both
    /// notices are sent either way (the end on the next frame).
    void EnterRoom(int i, bool useTransition = true);
    int currentRoomIndex() const { return current_; }
    int previousRoomIndex() const { return previous_; }
    bool IsTransitioning() const { return transitioning_; }

    /// `c` clamped so a view of half extents `half` stays inside room `i`.
    Vector2 ClampToRoom(int i, Vector2 c, Vector2 half) const;

private:
    friend class FollowCamera;
    friend struct FieldTraits<Room>;
    /// Called by the follow camera each frame: may switch rooms, and runs the transition.
    /// Updates `pos` and `size` while it animates; returns true while it drives the camera.
    bool Step(FollowCamera& cam, Vector2 goal, bool hasTargets, float dt, Vector2& pos,
              float& size);
    float SizeFor(const Room& r, float aspect) const;

    int current_ = -1, previous_ = -1;
    bool transitioning_ = false;
    bool pendingJump_ = false;
    float t_ = 0;
    Vector2 fromPos_;
    float fromSize_ = 0, toSize_ = 0;
    float baseSize_ = 0;  // the size before any room changed it
};

/// A room in a template: {"id", "rect": [x, y, w, h], "transitionDuration", "ease", "scaleToFit",
/// "zoom", "zoomScale"}; absent keys keep their defaults.
template <>
struct FieldTraits<CameraRooms::Room> {
    static void Read(CameraRooms::Room& r, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(CameraRooms::Room& dst, const CameraRooms::Room& src, CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
