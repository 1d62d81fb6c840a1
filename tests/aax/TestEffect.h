#pragma once

#include "AAX_CEffectParameters.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "TextParameter.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrane::aaxtest
{
    // An effect on the library's effect-parameters base, as a plug-in client derives one.
    class TestEffect : public AAX_CEffectParameters
    {
    public:
        AAX_Result EffectInit() override                  { return effectInit ? effectInit (*this) : AAX_SUCCESS; }

        using AAX_CEffectParameters::ExcludeFromChunk;

        void add (AAX_IParameter* parameter)              { mParameterManager.AddParameter (parameter); }
        void registerPacket (AAX_CParamID id, AAX_CFieldIndex field)   { mPacketDispatcher.RegisterPacket (id, field); }
        int32_t chunkedCount() const                      { return mNumChunkedParameters; }
        int32_t changeCount() const                       { return mNumPlugInChanges; }
        void setChangeCount (int32_t count)               { mNumPlugInChanges = count; }
        const std::set<std::string>& filtered() const     { return mFilteredParameterIDs; }
        bool hasController() const                        { return Controller() != nullptr && Transport() != nullptr; }

        // The primary interface, as the host receives it from a query.
        AAX_IACFEffectParameters_V4* primary()            { return static_cast<AAX_IEffectParameters*> (this); }

        std::function<AAX_Result (TestEffect&)> effectInit;
    };

    // A float parameter on a 0..1 linear taper.
    inline AAX_CParameter<float>* makeFloatParameter (const char* id, float defaultValue = 0.0f)
    {
        return new AAX_CParameter<float> (id, AAX_CString (id), defaultValue, AAX_CLinearTaperDelegate<float>(),
                                          AAX_CNumberDisplayDelegate<float>(), true);
    }

    // Adds a text parameter "name" and a float one, "gain": the effect's controls chunk then
    // grows and shrinks with the text.
    inline TextParameter* addTextAndGain (TestEffect& effect, std::string initialText = "")
    {
        auto* text = new TextParameter ("name", std::move (initialText));
        effect.add (text);
        effect.add (makeFloatParameter ("gain", 0.5f));
        return text;
    }

    // An effect with the float parameters "a" and "b", held by one reference as a host
    // holds it after creating it.
    inline TestEffect* makeEffectWithTwoParameters()
    {
        auto* effect = new TestEffect();
        effect->primary()->AddRef();
        effect->effectInit = [] (TestEffect& e)
        {
            e.add (makeFloatParameter ("a"));
            e.add (makeFloatParameter ("b"));
            return AAX_SUCCESS;
        };

        return effect;
    }

    // A float parameter whose shortened name is fixed by the test.
    class FixedShortNameParameter : public AAX_CParameter<float>
    {
    public:
        FixedShortNameParameter (const char* id, const char* shortName)
            : AAX_CParameter<float> (id, AAX_CString (id), 0.0f, AAX_CLinearTaperDelegate<float>(), AAX_CNumberDisplayDelegate<float>(), true),
              shortened (shortName)
        {
        }

        const AAX_CString& ShortenedName (int32_t) const override    { return shortened; }

        AAX_CString shortened;
    };

    // A chunk record as a host allocates it: the header, then room for the data.
    inline std::vector<char> makeChunkRecord (uint32_t dataSize, AAX_CTypeID id)
    {
        std::vector<char> record (sizeof (AAX_SPlugInChunkHeader) + dataSize + 4, 0);
        reinterpret_cast<AAX_SPlugInChunk*> (record.data())->fChunkID = id;
        return record;
    }

    inline AAX_SPlugInChunk* asChunk (std::vector<char>& record)
    {
        return reinterpret_cast<AAX_SPlugInChunk*> (record.data());
    }
}
