#include <gtest/gtest.h>

#include "ui/CrewSlots.h"

namespace vosk {
namespace {

Character::Data Row(int id) {
    Character::Data d;
    d.id = id;
    return d;
}

std::vector<int> Ids(const std::vector<Character::Data>& rows) {
    std::vector<int> ids;
    for (const auto& r : rows) ids.push_back(r.id);
    return ids;
}

// The popups hand over the row they show, which is an entry of one of the two lists: a row
// taken out of its place must not become the survivor who moved up into that place.
TEST(CrewSlotsTest, RowsHandedOverFromEitherListMoveTheRightSurvivor) {
    std::vector<Character::Data> slots = {Row(0), Row(0), Row(0)};
    std::vector<Character::Data> free = {Row(1), Row(2), Row(3), Row(4)};
    CrewSlots::Place(slots, free, free[0]);
    CrewSlots::Place(slots, free, free[0]);
    CrewSlots::Place(slots, free, free[0]);
    EXPECT_EQ(Ids(slots), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(free), (std::vector<int>{4}));

    CrewSlots::Place(slots, free, free[0]);  // every place taken: the last gives way
    EXPECT_EQ(Ids(slots), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Ids(free), (std::vector<int>{3}));

    EXPECT_TRUE(CrewSlots::Take(slots, free, slots[1]));
    EXPECT_EQ(Ids(slots), (std::vector<int>{1, 4, 0}));
    EXPECT_EQ(Ids(free), (std::vector<int>{3, 2})) << "the survivor taken out, not the one after";

    EXPECT_FALSE(CrewSlots::Take(slots, free, slots[2])) << "an empty place holds no one";
    EXPECT_FALSE(CrewSlots::Take(slots, free, Row(9)));
    EXPECT_EQ(Ids(free), (std::vector<int>{3, 2}));
}

}  // namespace
}  // namespace vosk
