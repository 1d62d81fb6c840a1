/*
 * Gathers parameter values into per-port packets and posts them to the host controller.
 * RegisterPacket links a parameter ID to the single Packet for its port, which several parameters
 * may share, and to a cloned handler. SetDirty flags the packets linked to a parameter. Dispatch
 * runs the handler for each flagged entry and posts the filled packet. All of these, and the
 * destructor, hold mMutex. Initialize must supply the controller and effect parameters before
 * Dispatch or the default handler can succeed.
 */
#include "AAX_CPacketDispatcher.h"

#include "AAX_IEffectParameters.h"
#include "AAX_IParameter.h"
#include "AAX_VController.h"

#include <cstring>

namespace
{
    template <typename Value>
    void writeValue (Packet& packet, Value value)
    {
        // The packet carries the value's raw bytes: an int32_t or float gives 4 bytes, a double
        // gives 8.
        packet.mDataSize = (int32_t) sizeof (Value);
        packet.mData.resize (sizeof (Value));
        std::memcpy (packet.mData.data(), &value, sizeof (Value));
    }
}

AAX_CPacketDispatcher::AAX_CPacketDispatcher() = default;

AAX_CPacketDispatcher::~AAX_CPacketDispatcher()
{
    OwnerTrackingMutex::LockGuard guard (mMutex);
    mHandlers.clear();
    mPackets.clear();
}

void AAX_CPacketDispatcher::Initialize (AAX_VController* controller, AAX_IEffectParameters* effectParameters)
{
    mController = controller;
    mEffectParameters = effectParameters;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID paramID, AAX_CFieldIndex portID, const AAX_IPacketHandler* handler)
{
    if (paramID == nullptr || handler == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    OwnerTrackingMutex::LockGuard guard (mMutex);

    auto& packet = mPackets[portID];

    if (packet == nullptr)
        packet = std::make_unique<Packet> (portID);

    // The dispatcher stores its own clone of the handler, so the caller's handler (even a
    // temporary one) need not outlive this call.
    mHandlers.emplace (paramID, std::make_pair (packet.get(), std::unique_ptr<AAX_IPacketHandler> (handler->Clone())));
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID paramID, AAX_CFieldIndex portID)
{
    // This handler object lives only on the stack; the clone made above is the one that gets kept.
    const AAX_CPacketHandler<AAX_CPacketDispatcher> handler (this, &AAX_CPacketDispatcher::FillSingleValuePacket);
    return RegisterPacket (paramID, portID, &handler);
}

AAX_Result AAX_CPacketDispatcher::SetDirty (AAX_CParamID paramID)
{
    if (paramID == nullptr)
        return AAX_SUCCESS;

    OwnerTrackingMutex::LockGuard guard (mMutex);

    const auto range = mHandlers.equal_range (paramID);

    for (auto entry = range.first; entry != range.second; ++entry)
        entry->second.first->mDirty = true;

    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::Dispatch()
{
    OwnerTrackingMutex::LockGuard guard (mMutex);
    AAX_Result result = AAX_SUCCESS;

    for (auto& [paramID, entry] : mHandlers)
    {
        auto& packet = *entry.first;

        if (! packet.mDirty)
            continue;

        // A handler failure skips the post but still clears the flag, so that value is not sent
        // until SetDirty is called again. The returned result reflects only the last post.
        if (entry.second->Call (paramID.c_str(), packet) == AAX_SUCCESS)
            result = mController != nullptr
                       ? mController->PostPacket (packet.mFieldIndex, packet.mData.data(), (uint32_t) packet.mDataSize)
                       : AAX_ERROR_NULL_OBJECT;

        // Clearing the flag here means that when several parameters share one packet, only the
        // first of them reached in iteration fills and posts it.
        packet.mDirty = false;
    }

    return result;
}

AAX_Result AAX_CPacketDispatcher::FillSingleValuePacket (AAX_CParamID paramID, Packet& packet)
{
    AAX_IParameter* parameter = nullptr;

    if (mEffectParameters == nullptr
         || mEffectParameters->GetParameter (paramID, &parameter) != AAX_SUCCESS
         || parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    bool boolValue = false;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    double doubleValue = 0.0;

    // The order of checks decides the encoding: a parameter that answers as bool is sent as a
    // 4-byte int32_t 1 or 0, never as a float.
    if (parameter->GetValueAsBool (&boolValue))
        writeValue (packet, (int32_t) (boolValue ? 1 : 0));
    else if (parameter->GetValueAsFloat (&floatValue))
        writeValue (packet, floatValue);
    else if (parameter->GetValueAsInt32 (&intValue))
        writeValue (packet, intValue);
    else if (parameter->GetValueAsDouble (&doubleValue))
        writeValue (packet, doubleValue);
    else
        return AAX_ERROR_NULL_OBJECT;

    return AAX_SUCCESS;
}
