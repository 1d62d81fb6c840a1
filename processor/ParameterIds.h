#pragma once

#include <juce_core/juce_core.h>

// The IDs are part of the plug-in's external interface: saved states and host
// automation refer to them. Never rename one.
extern const juce::String stutterTimeFreeId, stutterTimeFreeName;
extern const juce::String stutterTimeBpmId,  stutterTimeBpmName;
extern const juce::String stutterSyncId,     stutterSyncName;
extern const juce::String refreshTimeFreeId, refreshTimeFreeName;
extern const juce::String refreshTimeBpmId,  refreshTimeBpmName;
extern const juce::String refreshSyncId,     refreshSyncName;
extern const juce::String inputId,           inputName;
extern const juce::String mixId,             mixName;
extern const juce::String outputId,          outputName;
extern const juce::String filterFreqId,      filterFreqName;
extern const juce::String filterMixId,       filterMixName;
extern const juce::String fadeVolId,         fadeVolName;
extern const juce::String fadeMixId,         fadeMixName;
extern const juce::String stereoWidthId,     stereoWidthName;
extern const juce::String stereoMixId,       stereoMixName;

/** All fifteen IDs in declaration order: the order of the engine's parameter block. */
const juce::StringArray& allParameterIds();
