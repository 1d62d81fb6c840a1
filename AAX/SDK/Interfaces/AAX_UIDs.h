#pragma once

#include "AAX.h"

// Host feature whose properties tell which stem formats the host supports.
// {729DD3E6-D3DC-484C-9169-F064A012601D}
inline constexpr AAX_Feature_UID AAXATTR_ClientFeature_StemFormat { 0x729DD3E6, 0xD3DC, 0x484C, { 0x91, 0x69, 0xF0, 0x64, 0xA0, 0x12, 0x60, 0x1D } };

// Attribute of the host definition that holds the host's version.
// {950CF999-37AA-49DE-8DCC-BE7FA73E6AEE}
inline constexpr acfUID AAXATTR_Client_Version { 0x950CF999, 0x37AA, 0x49DE, { 0x8D, 0xCC, 0xBE, 0x7F, 0xA7, 0x3E, 0x6A, 0xEE } };
