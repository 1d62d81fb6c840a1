#pragma once

#include "AAX.h"
#include "AAX_CMutex.h"
#include "AAX_Errors.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AAX_IEffectParameters;
class AAX_VController;

// One coefficient packet: the bytes that go to one field of the processing context.
struct Packet
{
    explicit Packet (AAX_CFieldIndex fieldIndex) : mFieldIndex (fieldIndex), mData (8, 0) {}

    AAX_CFieldIndex mFieldIndex;
    bool mDirty = true;
    int32_t mDataSize = 0;
    std::vector<uint8_t> mData;
};

// Fills a packet for a parameter.
class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;

    virtual AAX_IPacketHandler* Clone() const = 0;
    virtual AAX_Result Call (AAX_CParamID paramID, Packet& packet) const = 0;
};

// A handler that calls a member operation of a worker object.
template <class Worker>
class AAX_CPacketHandler : public AAX_IPacketHandler
{
public:
    typedef AAX_Result (Worker::*HandlerWithoutID) (Packet&);
    typedef AAX_Result (Worker::*HandlerWithID) (AAX_CParamID, Packet&);

    AAX_CPacketHandler (Worker* worker, HandlerWithoutID handler) : mWorker (worker), mHandler (handler) {}
    AAX_CPacketHandler (Worker* worker, HandlerWithID handler) : mWorker (worker), mHandlerWithID (handler) {}

    AAX_IPacketHandler* Clone() const override      { return new AAX_CPacketHandler (*this); }

    AAX_Result Call (AAX_CParamID paramID, Packet& packet) const override
    {
        if (mHandlerWithID != nullptr)
            return (mWorker->*mHandlerWithID) (paramID, packet);

        if (mHandler != nullptr)
            return (mWorker->*mHandler) (packet);

        return AAX_ERROR_NULL_OBJECT;
    }

private:
    Worker* mWorker = nullptr;
    HandlerWithoutID mHandler = nullptr;
    HandlerWithID mHandlerWithID = nullptr;
};

// Turns parameter changes into coefficient packets and posts them to the host.
class AAX_CPacketDispatcher
{
public:
    AAX_CPacketDispatcher();
    ~AAX_CPacketDispatcher();

    AAX_CPacketDispatcher (const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator= (const AAX_CPacketDispatcher&) = delete;

    void Initialize (AAX_VController* controller, AAX_IEffectParameters* effectParameters);

    AAX_Result RegisterPacket (AAX_CParamID paramID, AAX_CFieldIndex portID, const AAX_IPacketHandler* handler);

    // Registers the stock handler that sends the parameter's value as one 4-byte value.
    AAX_Result RegisterPacket (AAX_CParamID paramID, AAX_CFieldIndex portID);

    AAX_Result SetDirty (AAX_CParamID paramID);
    AAX_Result Dispatch();
    AAX_Result FillSingleValuePacket (AAX_CParamID paramID, Packet& packet);

private:
    // One packet per field; every handler of a parameter fills the packet of its field.
    std::map<AAX_CFieldIndex, std::unique_ptr<Packet>> mPackets;
    std::multimap<std::string, std::pair<Packet*, std::unique_ptr<AAX_IPacketHandler>>> mHandlers;
    AAX_VController* mController = nullptr;
    AAX_IEffectParameters* mEffectParameters = nullptr;
    OwnerTrackingMutex mMutex;
};
