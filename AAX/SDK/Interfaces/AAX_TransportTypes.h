#pragma once

#include "AAX.h"

// Payload of the transport-state notification.
struct AAX_TransportStateInfo_V1
{
    int32_t mTransportState = 0;
    bool    mIsRecording = false;
};
