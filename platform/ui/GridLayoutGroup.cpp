/*
 * Measures and places children in a grid of equal cells. Both preferredSize and SetLayout collect
 * the children, then ask GridShape for columns and rows, so measuring and placing agree on the
 * shape. In flexible mode the shape depends on the current width, so that width must be set before
 * the height is measured.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup, "GridLayoutGroup", ENGINE_FIELD(GridLayoutGroup, padding),
                 ENGINE_FIELD(GridLayoutGroup, childAlignment),
                 ENGINE_FIELD(GridLayoutGroup, cellSize), ENGINE_FIELD(GridLayoutGroup, spacing),
                 ENGINE_FIELD(GridLayoutGroup, startAxis),
                 ENGINE_FIELD(GridLayoutGroup, constraint),
                 ENGINE_FIELD(GridLayoutGroup, constraintCount));

void GridLayoutGroup::GridShape(int count, int& cols, int& rows) const {
    int n = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = n;
        // Rounds up so a partly filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
        // rows.
        rows = (count + n - 1) / n;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = n;
        cols = (count + n - 1) / n;
    } else {
        auto* self = GetComponent<RectTransform>();
        float w = self ? self->rect().width - padding.left - padding.right : 0;
        // One spacing is added to the width because n cells have n - 1 gaps. With width 320, cells
        // of 100 and spacing 10, 330 / 110 gives 3 columns; the 0.001 keeps rounding from losing
        // the third.
        cols =
            cellSize.x + spacing.x > 0
                ? static_cast<int>(std::floor((w + spacing.x + 0.001f) / (cellSize.x + spacing.x)))
                : 1;
        cols = std::max(1, cols);
        rows = (count + cols - 1) / cols;
    }
    if (count == 0) rows = cols = 0;
}

Vector2 GridLayoutGroup::preferredSize() const {
    // A separate list from SetLayout's, so measuring during placement does not overwrite the list
    // being walked.
    std::vector<RectTransform*>& kids = measureKids_;
    LayoutChildren(kids);
    int cols = 0, rows = 0;
    GridShape(static_cast<int>(kids.size()), cols, rows);
    float w = padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {w, h};
}

void GridLayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*>& kids = placeKids_;
    LayoutChildren(kids);
    int cols = 0, rows = 0;
    GridShape(static_cast<int>(kids.size()), cols, rows);
    if (kids.empty()) return;
    Rect r = self->rect();
    float usedW = cols * cellSize.x + (cols - 1) * spacing.x,
          usedH = rows * cellSize.y + (rows - 1) * spacing.y;
    float ox = padding.left + AlignOffset(0, usedW, r.width - padding.left - padding.right);
    float oy = padding.top + AlignOffset(1, usedH, r.height - padding.top - padding.bottom);
    for (size_t i = 0; i < kids.size(); ++i) {
        int idx = static_cast<int>(i);
        // With 3 columns and 2 rows, index 4 lands in column 1, row 1 when filling by rows, and in
        // column 2, row 0 when filling by columns.
        int cx = startAxis == GridAxis::Horizontal ? idx % cols : idx / rows;
        int cy = startAxis == GridAxis::Horizontal ? idx / cols : idx % rows;
        PlaceChild(kids[i], ox + cx * (cellSize.x + spacing.x), oy + cy * (cellSize.y + spacing.y),
                   cellSize);
    }
}

}  // namespace engine
