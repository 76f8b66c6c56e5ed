/*
 * Recomputes the position of each active child from its order in the child list on every late
 * update, so added, removed or hidden cells need no notice.
 */
#include "progression/GridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"

void GridLayout::LateUpdate()
{
    Arrange();
}

void GridLayout::Arrange()
{
    engine::GameObject* self = gameObject();
    if (!self || columns < 1) return;
    std::vector<engine::GameObject*> cells;
    for (const auto& child : self->children())
        if (child->activeSelf()) cells.push_back(child.get());
    const int count = int(cells.size());
    // Rounds up: 5 cells in 3 columns give (5 + 2) / 3 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    if (fitHeight && self->hasRect()) self->rect().sizeDelta.y = float(rows) * step.y;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, column = i % columns;
        // A short last row is centred on its own cells: the 2 left over from 5 in 3 columns sit at
        // -0.5 and +0.5 steps.
        const int inRow = std::min(columns, count - row * columns);
        const float x = (float(column) - float(inRow - 1) / 2) * step.x;
        const float y = (float(rows - 1) / 2 - float(row)) * step.y;
        const float z = cells[size_t(i)]->localPosition().z;
        cells[size_t(i)]->SetLocalPosition({x, y, z});
    }
}
