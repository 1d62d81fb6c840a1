/*
 * Defines each parameter's ID together with the name shown to users, fifteen pairs in all, and
 * allParameterIds gathers the IDs into one list in the order they are defined below. Each ID and
 * name pair sits on one line. Adding a parameter means adding one line here, one in the header and
 * one entry in the list.
 */
#include "ParameterIds.h"

const juce::String stutterTimeFreeId ("stutterTimeFree"), stutterTimeFreeName ("Stutter Time Free");
const juce::String stutterTimeBpmId  ("stutterTimeBpm"),  stutterTimeBpmName  ("Stutter Time BPM");
const juce::String stutterSyncId     ("stutterSync"),     stutterSyncName     ("Stutter Sync");
const juce::String refreshTimeFreeId ("refreshTimeFree"), refreshTimeFreeName ("Refresh Time Free");
const juce::String refreshTimeBpmId  ("refreshTimeBpm"),  refreshTimeBpmName  ("Refresh Time BPM");
const juce::String refreshSyncId     ("refreshSync"),     refreshSyncName     ("Refresh Sync");
const juce::String inputId           ("input"),           inputName           ("Input");
const juce::String mixId             ("mix"),             mixName             ("Mix");
const juce::String outputId          ("output"),          outputName          ("Output");
const juce::String filterFreqId      ("filterFreq"),      filterFreqName      ("Filter Frequency");
const juce::String filterMixId       ("filterMix"),       filterMixName       ("Filter Mix");
const juce::String fadeVolId         ("fadeVol"),         fadeVolName         ("Fade Volume");
const juce::String fadeMixId         ("fadeMix"),         fadeMixName         ("Fade Mix");
const juce::String stereoWidthId     ("stereoWidth"),     stereoWidthName     ("Stereo Width");
const juce::String stereoMixId       ("stereoMix"),       stereoMixName       ("Stereo Mix");

const juce::StringArray& allParameterIds()
{
    // Built once, on the first call, and shared by every later call. The entries must stay in the
    // order of the definitions above: the stutter, refresh, gain and mix, filter, fade and stereo
    // groups.
    static const juce::StringArray ids { stutterTimeFreeId, stutterTimeBpmId, stutterSyncId,
                                         refreshTimeFreeId, refreshTimeBpmId, refreshSyncId,
                                         inputId, mixId, outputId,
                                         filterFreqId, filterMixId, fadeVolId, fadeMixId,
                                         stereoWidthId, stereoMixId };
    return ids;
}
