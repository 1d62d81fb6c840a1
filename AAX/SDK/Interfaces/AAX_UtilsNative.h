#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
