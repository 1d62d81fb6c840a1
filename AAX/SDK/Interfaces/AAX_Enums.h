/*
 * Defines the fixed numeric codes that the module and the host exchange: stem formats, meters,
 * highlight colors, view containers, modifier keys, parameter types and orientations, update
 * sources, notifications, processing states, curves, frame rates, support levels, MIDI nodes,
 * buffer lengths, resources, data ports, private-data options and procedure IDs. Every enum fixes
 * its underlying type to a 32-bit integer, so each value has the same width on both sides of the
 * interface. Some enums are plain ordinals. Others are bit flags combined with OR (modifiers,
 * parameter orientation, private-data options). The rest are four-character codes packed into 32
 * bits (notifications, curve types).
 */
#pragma once

#include "AAX.h"

// Stem (channel) formats. The first thirteen indices, 0 to 12, are the formats every host knows.
enum AAX_EStemFormat : int32_t
{
    // The second argument matches each named layout's channel count: Stereo passes 2, 5_1 passes
    // 6, 7_1_2 passes 10 and Ambi_3_ACN passes 16. The first argument is a running index starting
    // at 0.
    AAX_eStemFormat_Mono        = AAX_STEM_FORMAT (0, 1),
    AAX_eStemFormat_Stereo      = AAX_STEM_FORMAT (1, 2),
    AAX_eStemFormat_LCR         = AAX_STEM_FORMAT (2, 3),
    AAX_eStemFormat_LCRS        = AAX_STEM_FORMAT (3, 4),
    AAX_eStemFormat_Quad        = AAX_STEM_FORMAT (4, 4),
    AAX_eStemFormat_5_0         = AAX_STEM_FORMAT (5, 5),
    AAX_eStemFormat_5_1         = AAX_STEM_FORMAT (6, 6),
    AAX_eStemFormat_6_0         = AAX_STEM_FORMAT (7, 6),
    AAX_eStemFormat_6_1         = AAX_STEM_FORMAT (8, 7),
    AAX_eStemFormat_7_0_SDDS    = AAX_STEM_FORMAT (9, 7),
    AAX_eStemFormat_7_1_SDDS    = AAX_STEM_FORMAT (10, 8),
    AAX_eStemFormat_7_0_DTS     = AAX_STEM_FORMAT (11, 7),
    AAX_eStemFormat_7_1_DTS     = AAX_STEM_FORMAT (12, 8),
    AAX_eStemFormat_7_0_2       = AAX_STEM_FORMAT (13, 9),
    AAX_eStemFormat_7_1_2       = AAX_STEM_FORMAT (14, 10),
    AAX_eStemFormat_Ambi_1_ACN  = AAX_STEM_FORMAT (15, 4),
    AAX_eStemFormat_Ambi_2_ACN  = AAX_STEM_FORMAT (16, 9),
    AAX_eStemFormat_Ambi_3_ACN  = AAX_STEM_FORMAT (17, 16),
    // The three reserved entries take indices 18 to 20 with a count of 0. As a result every index
    // from 0 to 20 is used, and AAX_eStemFormatNum equals 21.
    AAX_eStemFormat_Reserved_1  = AAX_STEM_FORMAT (18, 0),
    AAX_eStemFormat_Reserved_2  = AAX_STEM_FORMAT (19, 0),
    AAX_eStemFormat_Reserved_3  = AAX_STEM_FORMAT (20, 0),

    // This is a plain count, not built with AAX_STEM_FORMAT. It is one past the highest index, 20,
    // so it can bound loops over format indices.
    AAX_eStemFormatNum          = 21,

    // None and Any use the negative indices -1 and -100, which lie outside 0 to 20, so neither can
    // collide with a counted format. The trailing hex values show the resulting 32-bit patterns,
    // with the low half zero.
    AAX_eStemFormat_None        = AAX_STEM_FORMAT (-1, 0),    // 0xFFFF0000
    AAX_eStemFormat_Any         = AAX_STEM_FORMAT (-100, 0),  // 0xFF9C0000
    AAX_eStemFormat_INT32_MAX   = 0x7FFFFFFF
};

enum AAX_EMeterType : int32_t
{
    AAX_eMeterType_Input    = 0,
    AAX_eMeterType_Output   = 1,
    AAX_eMeterType_CLGain   = 2,
    AAX_eMeterType_EGGain   = 3,
    AAX_eMeterType_Analysis = 4,
    AAX_eMeterType_Other    = 5
};

enum AAX_EMeterOrientation : int32_t
{
    AAX_eMeterOrientation_BottomLeft = 0,
    AAX_eMeterOrientation_TopRight   = 1
};

enum AAX_EHighlightColor : int32_t
{
    AAX_eHighlightColor_Red    = 0,
    AAX_eHighlightColor_Blue   = 1,
    AAX_eHighlightColor_Green  = 2,
    AAX_eHighlightColor_Yellow = 3,
    // Num is the number of colors, one past Yellow, and can serve as a bound in range checks.
    AAX_eHighlightColor_Num    = 4
};

enum AAX_EViewContainer_Type : int32_t
{
    AAX_eViewContainer_Type_NULL   = 0,
    AAX_eViewContainer_Type_NSView = 1,
    AAX_eViewContainer_Type_UIView = 2,
    AAX_eViewContainer_Type_HWND   = 3
};

enum AAX_EModifiers : uint32_t
{
    AAX_eModifiers_None            = 0,
    // Each modifier is its own bit, so key states combine with OR. For example, Shift plus Command
    // is 1 | 8 = 9.
    AAX_eModifiers_Shift           = 1u << 0,
    AAX_eModifiers_Control         = 1u << 1,
    AAX_eModifiers_Option          = 1u << 2,
    // Alt is an alias with the same bit as Option, so a test for either one also matches the
    // other.
    AAX_eModifiers_Alt             = AAX_eModifiers_Option,
    AAX_eModifiers_Command         = 1u << 3,
    AAX_eModifiers_SecondaryButton = 1u << 4
};

enum AAX_EParameterType : int32_t
{
    AAX_eParameterType_Discrete   = 0,
    AAX_eParameterType_Continuous = 1
};

// Orientation of a parameter's control: a combination of the flags below.
typedef int32_t AAX_EParameterOrientation;

enum AAX_EParameterOrientationBits : int32_t
{
    // The zero-valued names are the defaults of each pair and set no bit. Because x & 0 is always
    // 0, test the non-zero partner instead. For example, TopMinBottomMax | RotaryWrapMode = 1 | 8
    // = 9.
    AAX_eParameterOrientation_Default               = 0,
    AAX_eParameterOrientation_BottomMinTopMax       = 0,
    AAX_eParameterOrientation_TopMinBottomMax       = 1 << 0,
    AAX_eParameterOrientation_LeftMinRightMax       = 0,
    AAX_eParameterOrientation_RightMinLeftMax       = 1 << 1,
    AAX_eParameterOrientation_RotarySingleDotMode   = 0,
    AAX_eParameterOrientation_RotaryBoostCutMode    = 1 << 2,
    AAX_eParameterOrientation_RotaryWrapMode        = 1 << 3,
    AAX_eParameterOrientation_RotaryLeftMinRightMax = 0,
    AAX_eParameterOrientation_RotaryRightMinLeftMax = 1 << 4
};

enum AAX_EUpdateSource : int32_t
{
    AAX_eUpdateSource_Unspecified = 0,
    AAX_eUpdateSource_Parameter   = 1,
    AAX_eUpdateSource_Chunk       = 2,
    AAX_eUpdateSource_Delay       = 3
};

// Notification types, four-character codes.
enum AAX_ENotificationEvent : uint32_t
{
    // Each value packs four ASCII characters with the first character in the most significant
    // byte, as the trailing comments show.
    AAX_eNotificationEvent_EnteringOfflineMode        = 0x666F722B, // 'for+'
    AAX_eNotificationEvent_ExitingOfflineMode         = 0x666F722D, // 'for-'
    AAX_eNotificationEvent_ASProcessingState          = 0x41535053, // 'ASPS'
    AAX_eNotificationEvent_ASPreviewState             = 0x41535076, // 'ASPv'
    AAX_eNotificationEvent_TrackNameChanged           = 0x74724E6D, // 'trNm'
    AAX_eNotificationEvent_SideChainBeingConnected    = 0x7363436E, // 'scCn'
    AAX_eNotificationEvent_SideChainBeingDisconnected = 0x73634463, // 'scDc'
    AAX_eNotificationEvent_TransportStateChanged      = 0x54785343, // 'TxSC'
    AAX_eNotificationEvent_ParameterNameChanged       = 0x4158706E  // 'AXpn'
};

enum AAX_EProcessingState : int32_t
{
    AAX_eProcessingState_Stop           = 0,
    AAX_eProcessingState_Start          = 1,
    AAX_eProcessingState_StartPass      = 2,
    AAX_eProcessingState_EndPass        = 3,
    AAX_eProcessingState_BeginPassGroup = 4,
    AAX_eProcessingState_EndPassGroup   = 5
};

enum AAX_ECurveType : uint32_t
{
    // None is 0. The other curve types are four-character codes, like the notification events.
    AAX_eCurveType_None      = 0,
    AAX_eCurveType_EQ        = 0x41586571, // 'AXeq'
    AAX_eCurveType_Dynamics  = 0x41586479, // 'AXdy'
    AAX_eCurveType_Reduction = 0x41587264  // 'AXrd'
};

enum AAX_EFrameRate : int32_t
{
    // These are ordinal codes, not rates. AAX_eFrameRate_23976 is 7, placed after the others, so
    // comparing values does not sort frame rates.
    AAX_eFrameRate_Undeclared    = 0,
    AAX_eFrameRate_24Frame       = 1,
    AAX_eFrameRate_25Frame       = 2,
    AAX_eFrameRate_2997NonDrop   = 3,
    AAX_eFrameRate_2997DropFrame = 4,
    AAX_eFrameRate_30NonDrop     = 5,
    AAX_eFrameRate_30DropFrame   = 6,
    AAX_eFrameRate_23976         = 7
};

enum AAX_ESupportLevel : int32_t
{
    // Uninitialized is 0, so zero-filled storage reads as not yet set rather than as any support
    // answer.
    AAX_eSupportLevel_Uninitialized = 0,
    AAX_eSupportLevel_Unsupported   = 1,
    AAX_eSupportLevel_Supported     = 2,
    AAX_eSupportLevel_Disabled      = 3,
    AAX_eSupportLevel_ByProperty    = 4
};

enum AAX_EMIDINodeType : int32_t
{
    AAX_eMIDINodeType_LocalInput  = 0,
    AAX_eMIDINodeType_LocalOutput = 1,
    AAX_eMIDINodeType_Global      = 2,
    AAX_eMIDINodeType_Transport   = 3
};

// Block lengths as powers of two: 1 << value samples.
enum AAX_EAudioBufferLength : int32_t
{
    // Check for Undefined (-1) before computing 1 << value, because a negative shift count is
    // undefined behaviour in C++. The defined range runs from 0 (1 sample) to 10 (1024 samples).
    AAX_eAudioBufferLength_Undefined = -1,
    AAX_eAudioBufferLength_1         = 0,
    AAX_eAudioBufferLength_1024      = 10,
    // Max is an alias of the 1024 entry, so a valid length satisfies 0 <= value <= 10.
    AAX_eAudioBufferLength_Max       = AAX_eAudioBufferLength_1024
};

enum AAX_EResourceType : int32_t
{
    AAX_eResourceType_None      = 0,
    AAX_eResourceType_PageTable = 1
};

enum AAX_EDataInPortType : int32_t
{
    AAX_eDataInPortType_Unbuffered  = 0,
    AAX_eDataInPortType_Buffered    = 1,
    AAX_eDataInPortType_Incremental = 2
};

enum AAX_EPrivateDataOptions : int32_t
{
    // These flags combine with OR. KeepOnReset | External is 3, and DefaultOptions (0) sets
    // neither flag.
    AAX_ePrivateDataOptions_DefaultOptions = 0,
    AAX_ePrivateDataOptions_KeepOnReset    = 1 << 0,
    AAX_ePrivateDataOptions_External       = 1 << 1
};

// Procedure IDs of the two creation procedures an effect registers.
enum AAX_EProcPtrID : uint32_t
{
    kAAX_ProcPtrID_Create_EffectParameters = 0,
    kAAX_ProcPtrID_Create_EffectGUI        = 1
};
