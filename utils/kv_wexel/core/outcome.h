// The front end's operations report refusals with the tool set's one failure
// type; these are its names inside kvwexel.
#pragma once

#include "sys/result.h"

namespace kvwexel {

using sys::Outcome;
using sys::Result;

}  // namespace kvwexel
