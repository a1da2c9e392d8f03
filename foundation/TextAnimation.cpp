/*
 * Two coroutines that rewrite a label between timed waits. The label may be destroyed during a
 * wait, so each tests its reference again before writing and ends quietly when it is gone.
 */
#include "foundation/TextAnimation.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "foundation/TextFormat.h"
#include "platform/ui/Text.h"

namespace vosk {

engine::Routine TextAnimation::TextLineAni(engine::Ref<engine::Text> label, float delay,
                                           std::string target) {
    if (!label) co_return;
    label->SetText("");
    size_t start = 0;
    for (;;) {
        // "a\nb" shows "a", then "b"; a text ending in a newline adds one empty line as its last
        // step.
        size_t end = target.find('\n', start);
        std::string line =
            target.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!label) co_return;  // the label went away with its screen
        label->SetText(label->text() + line + "\n");
        co_await engine::WaitForSeconds(delay);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    co_await engine::NextFrame();
}

engine::Routine TextAnimation::TextNumberAni(engine::Ref<engine::Text> label, float duration,
                                             float delay, int target) {
    // A step of no time would never end.
    if (!(duration > 0) || !(delay > 0)) {
        co_await engine::NextFrame();
        co_return;
    }
    // With a delay of 0.5, a duration of 2 and a target of 100 the step is 25. A target of 3 gives
    // 0.75, floored to 0, which selects the random digits below.
    const auto step = static_cast<int64_t>(std::floor(double(delay) / duration * target));
    // One generator for all labels, seeded on first use and not locked, so it relies on the
    // main-thread rule.
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    float time = 0;
    int64_t current = 0;
    while (time < duration) {
        co_await engine::WaitForSeconds(delay);
        if (!label) co_return;
        if (step > 0) {
            current += step;
            label->SetText(TextFormat::Format("{0:n0}", current));
        } else {
            label->SetText(TextFormat::Format("{0:n0}", digit(rng)));
        }
        time += delay;
    }
    co_await engine::NextFrame();
}

}  // namespace vosk
