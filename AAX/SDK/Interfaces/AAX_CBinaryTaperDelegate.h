#pragma once

#include "AAX_ITaperDelegate.h"
