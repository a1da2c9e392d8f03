/// Walks its object along the trail another unit leaves, keeping the path distance it had to
/// that unit when following began (the explore crew's invisible markers behind the leader).
/// Every frame the target's new position joins the trail, and the follower walks as far along
/// the trail, oldest point first, as the target moved. Nothing happens while the trail is empty
/// or the target stands on its newest point. Independent of CharacterMove.
#pragma once
#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace vosk {

struct Character;

class WayFollowObject : public engine::Component {
public:
    /// The unit whose trail is walked.
    engine::Ref<Character> target;
    /// The trail not yet walked, oldest first.
    std::deque<engine::Vector3> targetWays;

    /// Sets the target; an empty trail starts at the target's position. `speed` is not used.
    void SetTarget(Character* unit, float speed);

    void Update() override;

private:
    void Walk(float distance);
};

}  // namespace vosk
