#pragma once

// The save-fault helpers live in tests/support/savefaults.h.
#include "tests/support/savefaults.h"
