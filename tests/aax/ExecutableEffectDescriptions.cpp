// The library's registration routine calls the plug-in client's effect description;
// the test program registers nothing itself, so it describes nothing.

#include "AAX_Init.h"

AAX_Result GetEffectDescriptions (AAX_ICollection*)
{
    return 0;
}
