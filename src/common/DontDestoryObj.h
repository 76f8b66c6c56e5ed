#pragma once
#include "engine/Component.h"

// Keeps its scene object (with its whole root) alive across scene loads from its creation.
class DontDestoryObj : public engine::Cloneable<DontDestoryObj> {
public:
    // Marks the object to survive scene loads.
    void Awake() override;
};
