/*
 * Wraps the GUI interface; the protected destructor forbids deleting an object through this type.
 */
#pragma once

#include "AAX_IACFEffectGUI.h"

class AAX_IEffectGUI : public AAX_IACFEffectGUI
{
protected:
    ~AAX_IEffectGUI() = default;
};
