// The developer switches live with the units that follow them.
#pragma once
#include "units/Cheat.h"
