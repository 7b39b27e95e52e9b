// The saddles and boxes on a round pipe, each figure group in a header of
// its own; a figure is its row there, bound to the branch-on-body method of
// round-bodies/ by its Plugin specialisation.
#pragma once

#include "saddle_plugin.h"
#include "horizontal_saddle.h"
#include "pipe_saddles.h"
