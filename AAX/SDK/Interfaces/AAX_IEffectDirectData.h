/*
 * Extends the V2 direct-data interface with an initialization call and a timer wakeup that
 * receives typed private-data access.
 */
#pragma once

#include "AAX_IACFEffectDirectData.h"

class AAX_IPrivateDataAccess;

class AAX_IEffectDirectData : public AAX_IACFEffectDirectData_V2
{
public:
    virtual AAX_Result InitializeDirectData() = 0;
    virtual AAX_Result TimerWakeupTyped (AAX_IPrivateDataAccess* iPrivateDataAccess) = 0;

protected:
    ~AAX_IEffectDirectData() = default;
};
