/// Children in cells of `cellSize`, filled row by row (or column by column) from the start
/// corner; the number of columns (or rows) is fixed by `constraintCount` or follows the width.
#pragma once
#include "platform/core/EnumNames.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
ENGINE_ENUM_NAMES(GridConstraint, {{GridConstraint::Flexible, "Flexible"},
                                   {GridConstraint::FixedColumnCount, "FixedColumnCount"},
                                   {GridConstraint::FixedRowCount, "FixedRowCount"}})
enum class GridAxis { Horizontal = 0, Vertical = 1 };
ENGINE_ENUM_NAMES(GridAxis,
                  {{GridAxis::Horizontal, "Horizontal"}, {GridAxis::Vertical, "Vertical"}})

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vector2 preferredSize() const override;
    /// Columns and rows for `count` children at the current width.
    void GridShape(int count, int& columns, int& rows) const;
};

}  // namespace engine
