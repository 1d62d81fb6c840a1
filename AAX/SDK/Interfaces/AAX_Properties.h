/*
 * Lists the property keys used in property maps as fixed enumerator values grouped by purpose:
 * plug-in IDs, process procedures, stem formats and buffer length, bypass, side-chain input, GUI,
 * meters and constraints. The values are explicit, so the gaps between groups are deliberate
 * numbering, not missing order.
 */
#pragma once

#include "AAX.h"

/* The fixed int32_t underlying type matches the int32_t keys of AAX_VPropertyMap's local pointer
   map. */
enum AAX_EProperty : int32_t
{
    /* Zero stands for no property. */
    AAX_eProperty_NoID                          = 0,

    AAX_eProperty_ManufacturerID                = 11,
    AAX_eProperty_ProductID                     = 12,
    AAX_eProperty_PlugInID_Native               = 13,
    AAX_eProperty_PlugInID_AudioSuite           = 14,
    AAX_eProperty_PlugInID_TI                   = 15,

    AAX_eProperty_NativeProcessProc             = 36,
    AAX_eProperty_NativeInstanceInitProc        = 37,
    AAX_eProperty_NativeBackgroundProc          = 38,
    AAX_eProperty_TIDLLFileName                 = 39,
    AAX_eProperty_TIProcessProc                 = 40,
    AAX_eProperty_TIInstanceInitProc            = 41,
    AAX_eProperty_TIBackgroundProc              = 42,

    AAX_eProperty_InputStemFormat               = 51,
    AAX_eProperty_OutputStemFormat              = 52,
    AAX_eProperty_AudioBufferLength             = 54,

    AAX_eProperty_CanBypass                     = 60,

    AAX_eProperty_SupportsSideChainInput        = 116,

    AAX_eProperty_NoGUI                         = 151,

    AAX_eProperty_Meter_Type                    = 200,
    AAX_eProperty_Meter_Orientation             = 201,

    AAX_eProperty_Constraint_MultiMonoSupport   = 304,
    AAX_eProperty_ObservesTransportState        = 309,

    /* MinProp and MaxProp bound the named keys: every key from 11 up to 309 lies between 10 and
       401; NoID, at 0, is outside. */
    AAX_eProperty_MinProp                       = 10,
    AAX_eProperty_MaxProp                       = 401
};
