// The calculation calls into the figure's plug-in, on the host's own
// results (kept with the input by the calculation state, calc_state.h).
//
// Every sequence (see calc_sequence.h) loads the plug-in named by the
// calculation input, finds the exports it needs by name, calls them, copies
// what the host keeps into its own results, hands the plug-in's results back
// to the plug-in's free export and releases the library again: nothing of a
// plug-in stays loaded between two sequences.  A plug-in that cannot be
// loaded, or lacks an export the sequence needs, stops the sequence before
// any call: the recalculation flags stay set and the host results stay as
// they were.
#pragma once

#include "calc_input.h"
#include "calc_sequence.h"
#include "records.h"
#include "wait_dialog.h"

namespace host {

// The condition check: sets the ok flag of every condition record.
ConditionCheck CheckConditions(fw::CalcInput& input);

// The space geometry, when `spaceDirty` is set: rebuilds `drawing`, centres
// it on the origin and sets `scale` to 1 / its size (1 for a drawing of no
// size).  Returns true when it recalculated.
bool RecalculateSpace(fw::CalcInput& input, fw::SpaceDrawing& drawing, int& spaceDirty, double& scale,
                      WaitDialog* wait = nullptr);

// The plane geometry and technology, when a flag is set: the geometry (with
// its group point lists de-spiked) when `geometryDirty` is set, then the
// technology pass, whose result replaces `result` (keeping its job name);
// finally linked options take over what the pass wrote into the options.
// Returns true when it recalculated.
bool RecalculateDevelopment(fw::CalcInput& input, fw::TechResult& result, int& geometryDirty,
                            int& technologyDirty, WaitDialog* wait = nullptr);

}  // namespace host
