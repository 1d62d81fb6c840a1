#pragma once

#include "AAX_IDisplayDelegate.h"
