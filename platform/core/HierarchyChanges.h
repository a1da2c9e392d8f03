/// A count of the changes to who is whose parent and to which components an object holds:
/// parents set, trees and components attached as templates are copied, components marked for
/// destruction (lookups skip those). A cache built from lookups up the tree (the UI's
/// rectangles) compares it to tell it is stale.
#pragma once
#include <cstdint>

namespace engine {
uint64_t HierarchyChanges();
void CountHierarchyChange();
}  // namespace engine
