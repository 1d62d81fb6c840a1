/*
 * Holds one parameter's value as a T. It converts that value through the cloned taper delegate to
 * and from the host's normalized form, and through the cloned display delegate to and from text.
 * The value setters end in SetValue. With an automation delegate attached, SetValue only posts a
 * request, and the value is stored when UpdateNormalizedValue is later called with the confirmed
 * value; without one, it stores at once. mNeedNotify makes the next UpdateNormalizedValue store
 * and post a value even when it equals the stored one, which matters after construction and after
 * a taper change. Typed reads and writes succeed only for T itself, and the automation delegate is
 * borrowed, not owned.
 */
#pragma once

#include "AAX_Assert.h"
#include "AAX_CParameterValue.h"
#include "AAX_CString.h"
#include "AAX_IAutomationDelegate.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_ITaperDelegate.h"

#include <atomic>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>

// A parameter over a value type T with its taper, display and automation delegates.
template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
    AAX_CParameter (AAX_CParamID identifier, const AAX_IString& name, T defaultValue,
                    const AAX_ITaperDelegate<T>& taperDelegate, const AAX_IDisplayDelegate<T>& displayDelegate,
                    bool automatable = false);
    ~AAX_CParameter() override;

    AAX_CParameter (const AAX_CParameter&) = delete;
    AAX_CParameter& operator= (const AAX_CParameter&) = delete;

    AAX_IParameterValue* CloneValue() const override;
    AAX_CParamID Identifier() const override;
    void SetName (const AAX_CString& name) override;
    const AAX_CString& Name() const override;
    void AddShortenedName (const AAX_CString& name) override;
    const AAX_CString& ShortenedName (int32_t iNumCharacters) const override;
    void ClearShortenedNames() override;
    bool Automatable() const override;
    void SetAutomationDelegate (AAX_IAutomationDelegate* iAutomationDelegate) override;
    void Touch() override;
    void Release() override;
    void SetNormalizedValue (double newNormalizedValue) override;
    double GetNormalizedValue() const override;
    void SetNormalizedDefaultValue (double normalizedDefault) override;
    double GetNormalizedDefaultValue() const override;
    void SetToDefaultValue() override;
    void SetNumberOfSteps (uint32_t numSteps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t GetStepValue() const override;
    double GetNormalizedValueFromStep (uint32_t iStep) const override;
    uint32_t GetStepValueFromNormalizedValue (double normalizedValue) const override;
    void SetStepValue (uint32_t iStep) override;
    bool GetValueString (int32_t iMaxNumChars, AAX_CString* valueString) const override;
    bool GetValueString (AAX_CString* valueString) const override;
    bool GetNormalizedValueFromBool (bool value, double* normalizedValue) const override;
    bool GetNormalizedValueFromInt32 (int32_t value, double* normalizedValue) const override;
    bool GetNormalizedValueFromFloat (float value, double* normalizedValue) const override;
    bool GetNormalizedValueFromDouble (double value, double* normalizedValue) const override;
    bool GetNormalizedValueFromString (const AAX_CString& valueString, double* normalizedValue) const override;
    bool GetBoolFromNormalizedValue (double normalizedValue, bool* value) const override;
    bool GetInt32FromNormalizedValue (double normalizedValue, int32_t* value) const override;
    bool GetFloatFromNormalizedValue (double normalizedValue, float* value) const override;
    bool GetDoubleFromNormalizedValue (double normalizedValue, double* value) const override;
    bool GetStringFromNormalizedValue (double normalizedValue, int32_t iMaxNumChars, AAX_CString& valueString) const override;
    bool GetStringFromNormalizedValue (double normalizedValue, AAX_CString& valueString) const override;
    bool SetValueFromString (const AAX_CString& newValueString) override;
    bool GetValueAsBool (bool* value) const override;
    bool GetValueAsInt32 (int32_t* value) const override;
    bool GetValueAsFloat (float* value) const override;
    bool GetValueAsDouble (double* value) const override;
    bool GetValueAsString (AAX_IString* value) const override;
    bool SetValueWithBool (bool value) override;
    bool SetValueWithInt32 (int32_t value) override;
    bool SetValueWithFloat (float value) override;
    bool SetValueWithDouble (double value) override;
    bool SetValueWithString (const AAX_IString& value) override;
    void SetType (AAX_EParameterType iControlType) override;
    AAX_EParameterType GetType() const override;
    void SetOrientation (AAX_EParameterOrientation iOrientation) override;
    AAX_EParameterOrientation GetOrientation() const override;
    void SetTaperDelegate (AAX_ITaperDelegateBase& inTaperDelegate, bool inPreserveValue = true) override;
    void SetDisplayDelegate (AAX_IDisplayDelegateBase& inDisplayDelegate) override;
    void UpdateNormalizedValue (double newNormalizedValue) override;

    // Not part of the interface: the typed, string, step, default and normalized setters all end
    // here.
    void SetValue (T newValue);

private:
    void RegisterWith (AAX_IAutomationDelegate* iAutomationDelegate);

    template <typename V>
    bool NormalizedValueOf (V value, double* normalizedValue) const;

    AAX_CString mName;
    // Ordered by length, which lets ShortenedName find the longest fitting name with upper_bound.
    std::map<uint32_t, AAX_CString> mShortenedNames;
    bool mAutomatable;
    uint32_t mNumSteps = 0;
    AAX_EParameterType mType = AAX_eParameterType_Continuous;
    AAX_EParameterOrientation mOrientation = AAX_eParameterOrientation_Default;
    std::unique_ptr<AAX_ITaperDelegate<T>> mTaperDelegate;
    std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplayDelegate;
    // Borrowed: the destructor unregisters from it but never deletes it.
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    // Set where the value is stored without the host (or the taper changes), read and
    // cleared where the host confirms a value, which may be another thread: like the value,
    // a flag that crosses threads without a lock.
    std::atomic<bool> mNeedNotify { true };
    AAX_CParameterValue<T> mValue;
    // Kept as a real value: the constructor stores it as given, while SetNormalizedDefaultValue
    // constrains it through the taper.
    T mDefaultValue;
};

// Both delegates are cloned, so the caller's objects may be destroyed after construction. mValue
// starts at T() and SetToDefaultValue replaces it: no automation delegate is attached yet and
// mNeedNotify starts true, so the default is stored at once even if it equals T().
template <typename T>
AAX_CParameter<T>::AAX_CParameter (AAX_CParamID identifier, const AAX_IString& name, T defaultValue,
                                   const AAX_ITaperDelegate<T>& taperDelegate, const AAX_IDisplayDelegate<T>& displayDelegate,
                                   bool automatable)
    : mName (name.Get()),
      mAutomatable (automatable),
      mTaperDelegate (taperDelegate.Clone()),
      mDisplayDelegate (displayDelegate.Clone()),
      mValue (identifier, T()),
      mDefaultValue (defaultValue)
{
    // A new parameter is continuous.
    SetNumberOfSteps (128);
    SetToDefaultValue();
}

template <typename T>
AAX_CParameter<T>::~AAX_CParameter()
{
    // A host exception leaving a destructor would end the host's process.
    if (mAutomationDelegate != nullptr)
    {
        try
        {
            mAutomationDelegate->UnregisterParameter (Identifier());
        }
        catch (...)
        {
        }
    }

    mAutomationDelegate = nullptr;
    mTaperDelegate.reset();
    mDisplayDelegate.reset();
}

// The caller owns the returned object; it holds the value read at the time of the call and does
// not follow later changes.
template <typename T>
AAX_IParameterValue* AAX_CParameter<T>::CloneValue() const          { return new AAX_CParameterValue<T> (Identifier(), mValue.Get()); }

// The identifier lives in mValue, which keeps at most 31 characters and cuts a longer one.
template <typename T>
AAX_CParamID AAX_CParameter<T>::Identifier() const                  { return mValue.Identifier(); }

template <typename T>
void AAX_CParameter<T>::SetName (const AAX_CString& name)
{
    // Skips copying when passed its own name; the host is told of a change either way, even when
    // the text is the same.
    if (&name != &mName)
        mName = name;

    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->ParameterNameChanged (Identifier());
}

template <typename T>
const AAX_CString& AAX_CParameter<T>::Name() const                  { return mName; }

template <typename T>
void AAX_CParameter<T>::AddShortenedName (const AAX_CString& name)
{
    // Names are keyed by length, so a later name of the same length replaces the earlier one.
    mShortenedNames[name.Length()] = name;
}

template <typename T>
const AAX_CString& AAX_CParameter<T>::ShortenedName (int32_t iNumCharacters) const
{
    // The full name comes back for a negative count, when there are no shortened names, or when
    // the full name already fits the count.
    if (iNumCharacters < 0 || mShortenedNames.empty() || (int64_t) iNumCharacters >= (int64_t) mName.Length())
        return mName;

    // The longest name that fits, else the shortest there is.
    auto fitting = mShortenedNames.upper_bound ((uint32_t) iNumCharacters);

    // Example with shortened names of 4 and 8 characters: a count of 6 makes upper_bound find the
    // 8 entry and std::prev gives the 4-character name; a count of 3 lands on the first entry, so
    // the 4-character name comes back although it is longer than asked.
    if (fitting == mShortenedNames.begin())
        return fitting->second;

    return std::prev (fitting)->second;
}

template <typename T>
void AAX_CParameter<T>::ClearShortenedNames()                        { mShortenedNames.clear(); }

template <typename T>
bool AAX_CParameter<T>::Automatable() const                         { return mAutomatable; }

template <typename T>
void AAX_CParameter<T>::SetAutomationDelegate (AAX_IAutomationDelegate* iAutomationDelegate)
{
    // The parameter takes the new delegate also when the host throws on the unregistration
    // or the registration, as its owner may delete the old one once this call has ended;
    // the host's exception is passed on after that.
    if (mAutomationDelegate != nullptr)
    {
        try
        {
            mAutomationDelegate->UnregisterParameter (Identifier());
        }
        catch (...)
        {
            // If the old delegate throws, the new one is still registered before the exception is
            // rethrown; should registration throw as well, that second exception is the one that
            // leaves, with the pointer already taken.
            RegisterWith (iAutomationDelegate);
            throw;
        }
    }

    RegisterWith (iAutomationDelegate);
}

template <typename T>
void AAX_CParameter<T>::RegisterWith (AAX_IAutomationDelegate* iAutomationDelegate)
{
    // The pointer is stored before RegisterParameter, so the parameter holds the new delegate even
    // when registration throws; a null delegate just detaches.
    mAutomationDelegate = iAutomationDelegate;

    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->RegisterParameter (Identifier());
}

template <typename T>
void AAX_CParameter<T>::Touch()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostTouchRequest (Identifier());
}

template <typename T>
void AAX_CParameter<T>::Release()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostReleaseRequest (Identifier());
}

template <typename T>
void AAX_CParameter<T>::SetValue (T newValue)
{
    // The value is judged by its normalized form, the one sent to the host or fed to
    // UpdateNormalizedValue.
    const double normalized = mTaperDelegate->RealToNormalized (newValue);

    // The taper keeps a value that is not a number as it is: such a value is no value
    // at all, so it is neither asked of the host nor stored.
    if (! std::isfinite (normalized))
        return;

    // With a delegate attached the stored value does not change here; reads keep giving the old
    // value until the host calls UpdateNormalizedValue.
    if (mAutomationDelegate != nullptr)
    {
        // A request to the host; the value is stored when the host confirms it. The
        // host's touch is released also when the request throws.
        Touch();

        try
        {
            mAutomationDelegate->PostSetValueRequest (Identifier(), normalized);
        }
        catch (...)
        {
            Release();
            throw;
        }

        Release();
    }
    else
    {
        // The flag is raised first so UpdateNormalizedValue stores the value even when it equals
        // the current one. What gets stored is the taper's real value for this normalized value,
        // which need not be newValue exactly.
        mNeedNotify.store (true, std::memory_order_relaxed);
        UpdateNormalizedValue (normalized);
    }
}

template <typename T>
void AAX_CParameter<T>::UpdateNormalizedValue (double newNormalizedValue)
{
    // The confirmed value is turned back into a T and checked again, so a normalized value the
    // taper maps to a non-finite real is dropped without a post.
    const T real = mTaperDelegate->NormalizedToReal (newNormalizedValue);

    if (! std::isfinite (real))
        return;

    // Repeated confirmations are ignored unless a notify is pending: after a store the flag is
    // cleared, so confirming 0.5 twice stores and posts once.
    if (! mNeedNotify.load (std::memory_order_relaxed) && real == mValue.Get())
        return;

    mValue.Set (real);

    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue (Identifier(), newNormalizedValue);

    // Cleared only after the post, so if PostCurrentValue throws, the flag stays set and the next
    // update stores and posts again.
    mNeedNotify.store (false, std::memory_order_relaxed);
}

// The normalized value goes to a real and back to normalized in SetValue, so the host receives the
// taper's round trip of it rather than the number passed in.
template <typename T>
void AAX_CParameter<T>::SetNormalizedValue (double newNormalizedValue)     { SetValue (mTaperDelegate->NormalizedToReal (newNormalizedValue)); }

template <typename T>
double AAX_CParameter<T>::GetNormalizedValue() const                        { return mTaperDelegate->RealToNormalized (mValue.Get()); }

template <typename T>
void AAX_CParameter<T>::SetNormalizedDefaultValue (double normalizedDefault)
{
    // Only the default changes; the current value stays until SetToDefaultValue is called.
    mDefaultValue = mTaperDelegate->ConstrainRealValue (mTaperDelegate->NormalizedToReal (normalizedDefault));
}

template <typename T>
double AAX_CParameter<T>::GetNormalizedDefaultValue() const                 { return mTaperDelegate->RealToNormalized (mDefaultValue); }

template <typename T>
void AAX_CParameter<T>::SetToDefaultValue()                                 { SetValue (mDefaultValue); }

template <typename T>
void AAX_CParameter<T>::SetNumberOfSteps (uint32_t numSteps)
{
    // Zero steps are refused and reported to the host; the previous count stays.
    if (! (0 < numSteps))
    {
        AAX::trace::AssertToHost (AAX_CParameterDetail::assertionSourcePath, 847, "0 < numSteps");
        return;
    }

    mNumSteps = numSteps;
}

template <typename T>
uint32_t AAX_CParameter<T>::GetNumberOfSteps() const                        { return mNumSteps; }

template <typename T>
uint32_t AAX_CParameter<T>::GetStepValue() const                            { return GetStepValueFromNormalizedValue (GetNormalizedValue()); }

template <typename T>
double AAX_CParameter<T>::GetNormalizedValueFromStep (uint32_t iStep) const
{
    const double numSteps = (double) mNumSteps;

    if (numSteps < 2.0)
        return 0.0;

    // Steps are spread evenly: with 5 steps, step 2 gives 2/4 = 0.5 and step 7 gives 1.75, clamped
    // to 1; with fewer than 2 steps every step maps to 0.
    const double x = (1.0 / (numSteps - 1.0)) * (double) iStep;
    return x < 0.0 ? 0.0 : (x < 1.0 ? x : 1.0);
}

template <typename T>
uint32_t AAX_CParameter<T>::GetStepValueFromNormalizedValue (double normalizedValue) const
{
    const double numSteps = (double) mNumSteps;

    if (numSteps < 2.0)
        return 0;

    // Dividing by the step width and adding 0.5 before truncation rounds to the nearest step: with
    // 5 steps, 0.3 gives 1.7 and so step 1, 0.4 gives 2.1 and step 2, and 2.0 gives 8.5, clamped
    // to step 4.
    double x = normalizedValue / (1.0 / (numSteps - 1.0)) + 0.5;

    // A value that is not a number counts as the first step.
    if (! (x > 0.0))
        x = 0.0;

    if (x > numSteps - 1.0)
        x = numSteps - 1.0;

    return (uint32_t) x;
}

template <typename T>
void AAX_CParameter<T>::SetStepValue (uint32_t iStep)
{
    // With fewer than 2 steps the call does nothing, rather than setting the normalized value to
    // 0.
    if (mNumSteps < 2)
        return;

    SetNormalizedValue (GetNormalizedValueFromStep (iStep));
}

template <typename T>
bool AAX_CParameter<T>::GetValueString (int32_t, AAX_CString* valueString) const
{
    // The text is always complete: the maximum length is not applied here.
    return mDisplayDelegate->ValueToString (mValue.Get(), valueString);
}

template <typename T>
bool AAX_CParameter<T>::GetValueString (AAX_CString* valueString) const
{
    return mDisplayDelegate->ValueToString (mValue.Get(), valueString);
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromBool (bool value, double* normalizedValue) const
{
    return NormalizedValueOf (value, normalizedValue);
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromInt32 (int32_t value, double* normalizedValue) const
{
    return NormalizedValueOf (value, normalizedValue);
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromFloat (float value, double* normalizedValue) const
{
    return NormalizedValueOf (value, normalizedValue);
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromDouble (double value, double* normalizedValue) const
{
    return NormalizedValueOf (value, normalizedValue);
}

// The typed queries answer only for the parameter's own value type.
template <typename T>
template <typename V>
bool AAX_CParameter<T>::NormalizedValueOf (V value, double* normalizedValue) const
{
    // Example: for a float parameter, GetNormalizedValueFromDouble fails even for a double a float
    // could hold.
    if constexpr (std::is_same_v<T, V>)
    {
        // A null out pointer makes the query fail instead of writing.
        if (normalizedValue == nullptr)
            return false;

        *normalizedValue = mTaperDelegate->RealToNormalized (value);
        return true;
    }
    else
    {
        (void) value; (void) normalizedValue;
        return false;
    }
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromString (const AAX_CString& valueString, double* normalizedValue) const
{
    // The parsed value is not checked against the taper's range before conversion.
    T parsed {};

    if (normalizedValue == nullptr || ! mDisplayDelegate->StringToValue (valueString, &parsed))
        return false;

    *normalizedValue = mTaperDelegate->RealToNormalized (parsed);
    return true;
}

template <typename T>
bool AAX_CParameter<T>::GetBoolFromNormalizedValue (double normalizedValue, bool* value) const
{
    // Converts through the taper first; getAs then writes only when T is the requested type,
    // leaving the out value untouched otherwise.
    return AAX_CParameterDetail::getAs (mTaperDelegate->NormalizedToReal (normalizedValue), value);
}

template <typename T>
bool AAX_CParameter<T>::GetInt32FromNormalizedValue (double normalizedValue, int32_t* value) const
{
    return AAX_CParameterDetail::getAs (mTaperDelegate->NormalizedToReal (normalizedValue), value);
}

template <typename T>
bool AAX_CParameter<T>::GetFloatFromNormalizedValue (double normalizedValue, float* value) const
{
    return AAX_CParameterDetail::getAs (mTaperDelegate->NormalizedToReal (normalizedValue), value);
}

template <typename T>
bool AAX_CParameter<T>::GetDoubleFromNormalizedValue (double normalizedValue, double* value) const
{
    return AAX_CParameterDetail::getAs (mTaperDelegate->NormalizedToReal (normalizedValue), value);
}

template <typename T>
bool AAX_CParameter<T>::GetStringFromNormalizedValue (double normalizedValue, int32_t iMaxNumChars, AAX_CString& valueString) const
{
    const T real = mTaperDelegate->NormalizedToReal (normalizedValue);
    const bool written = mDisplayDelegate->ValueToString (real, iMaxNumChars, &valueString);
    // The text is written even when false is returned: false means no text, or a real value
    // outside the taper's minimum and maximum. For a taper over 0 to 10, if NormalizedToReal gives
    // 12, the text for 12 is written and false returned.
    return written && mTaperDelegate->GetMinimumValue() <= real && real <= mTaperDelegate->GetMaximumValue();
}

template <typename T>
bool AAX_CParameter<T>::GetStringFromNormalizedValue (double normalizedValue, AAX_CString& valueString) const
{
    const T real = mTaperDelegate->NormalizedToReal (normalizedValue);
    const bool written = mDisplayDelegate->ValueToString (real, &valueString);
    return written && mTaperDelegate->GetMinimumValue() <= real && real <= mTaperDelegate->GetMaximumValue();
}

template <typename T>
bool AAX_CParameter<T>::SetValueFromString (const AAX_CString& newValueString)
{
    T parsed {};

    // A string that does not parse leaves the value as it is; true after a parse does not mean the
    // value changed, since SetValue may drop a non-finite value or only post a request.
    if (! mDisplayDelegate->StringToValue (newValueString, &parsed))
        return false;

    SetValue (parsed);
    return true;
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsBool (bool* value) const                  { return mValue.GetValueAsBool (value); }

template <typename T>
bool AAX_CParameter<T>::GetValueAsInt32 (int32_t* value) const              { return mValue.GetValueAsInt32 (value); }

template <typename T>
bool AAX_CParameter<T>::GetValueAsFloat (float* value) const                { return mValue.GetValueAsFloat (value); }

template <typename T>
bool AAX_CParameter<T>::GetValueAsDouble (double* value) const              { return mValue.GetValueAsDouble (value); }

template <typename T>
bool AAX_CParameter<T>::GetValueAsString (AAX_IString* value) const
{
    if (value == nullptr)
        return false;

    AAX_CString text;
    // The text comes from the display delegate, unlike mValue's own GetValueAsString, which always
    // fails; on failure the caller's string keeps its old content.
    const bool written = GetValueString (&text);

    if (written)
        *value = text;

    return written;
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithBool (bool value)
{
    // Only an exact type match sets; a bool parameter, for one, refuses SetValueWithInt32 and
    // returns false without change.
    if constexpr (std::is_same_v<T, bool>)   { SetValue (value); return true; }
    else                                     { (void) value; return false; }
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithInt32 (int32_t value)
{
    if constexpr (std::is_same_v<T, int32_t>)    { SetValue (value); return true; }
    else                                         { (void) value; return false; }
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithFloat (float value)
{
    if constexpr (std::is_same_v<T, float>)  { SetValue (value); return true; }
    else                                     { (void) value; return false; }
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithDouble (double value)
{
    if constexpr (std::is_same_v<T, double>) { SetValue (value); return true; }
    else                                     { (void) value; return false; }
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithString (const AAX_IString& value)
{
    // The host text is copied through Get() into an AAX_CString for the display delegate to parse.
    return SetValueFromString (AAX_CString (value.Get()));
}

template <typename T>
void AAX_CParameter<T>::SetType (AAX_EParameterType iControlType)               { mType = iControlType; }

template <typename T>
AAX_EParameterType AAX_CParameter<T>::GetType() const                           { return mType; }

template <typename T>
void AAX_CParameter<T>::SetOrientation (AAX_EParameterOrientation iOrientation) { mOrientation = iOrientation; }

template <typename T>
AAX_EParameterOrientation AAX_CParameter<T>::GetOrientation() const             { return mOrientation; }

template <typename T>
void AAX_CParameter<T>::SetTaperDelegate (AAX_ITaperDelegateBase& inTaperDelegate, bool inPreserveValue)
{
    // A taper of another value type cannot serve this parameter; the current one stays.
    auto* taper = dynamic_cast<AAX_ITaperDelegate<T>*> (&inTaperDelegate);

    if (taper == nullptr)
        return;

    // The normalized value under the old taper is read before the swap, as the non-preserving
    // branch needs it.
    const double oldNormalized = GetNormalizedValue();
    mTaperDelegate.reset (taper->Clone());
    // With an automation delegate, the preserving branch only posts a request, so this flag makes
    // the host's later confirmation be stored and posted even if it equals the current value.
    mNeedNotify.store (true, std::memory_order_relaxed);

    // Example with both tapers linear, 0 to 10 replaced by 0 to 20, and a value of 5: preserving
    // keeps 5, whose normalized value becomes 0.25; otherwise the old normalized 0.5 is kept and
    // stored as 10, directly and without a request to the host.
    if (inPreserveValue)
        SetValue (mValue.Get());
    else
        UpdateNormalizedValue (oldNormalized);
}

template <typename T>
void AAX_CParameter<T>::SetDisplayDelegate (AAX_IDisplayDelegateBase& inDisplayDelegate)
{
    // A display delegate of another value type cannot serve this parameter; the current one stays.
    auto* display = dynamic_cast<AAX_IDisplayDelegate<T>*> (&inDisplayDelegate);

    if (display == nullptr)
        return;

    // The value is unchanged, but its text under the new delegate may differ, so the current
    // normalized value is posted again.
    mDisplayDelegate.reset (display->Clone());

    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue (Identifier(), GetNormalizedValue());
}
