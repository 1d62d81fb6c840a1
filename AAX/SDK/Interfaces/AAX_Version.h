#pragma once

// Revisions of the interface, 0xMMmmpp00 (major, minor, patch).
#define AAX_SDK_2p3p0_REVISION      0x02030000
#define AAX_SDK_2p3p1_REVISION      0x02030100
#define AAX_SDK_2p4p0_REVISION      0x02040000
#define AAX_SDK_2p8p0_REVISION      0x02080000

#define AAX_SDK_CURRENT_REVISION    AAX_SDK_2p8p0_REVISION

// The component-model version that the module reports to the host.
#define AAX_ACF_SDK_VERSION         0x0000020801345980ULL
