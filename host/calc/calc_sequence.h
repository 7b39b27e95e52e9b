// The calculation sequences of the host: each takes the
// calculation input and fills the result objects it is given.
//
// A whole sequence loads the plug-in the input names, finds the exports it
// needs, calls them, copies what the host keeps into the given results,
// hands the plug-in's own results back to its free export and releases the
// library again.  A plug-in that cannot be loaded, or lacks one of the
// exports the sequence needs, stops the sequence before any call and leaves
// the given results as they were.
//
// The steps below work on a plug-in already loaded (the bench keeps one
// loaded while it measures); the caller has checked the exports they need.
#pragma once

#include "calc_input.h"
#include "plugin_exports.h"
#include "records.h"

namespace host {

enum class ConditionCheck {
    kNotRun,   // no plug-in path, or the plug-in could not be used
    kFailed,   // some error condition does not hold
    kHolds,    // every error condition holds
};

// The plane geometry with the group point lists de-spiked; `plane` is the
// plug-in's, to be freed by its free export.  Needs plane.
void PlaneGeometry(const PluginExports& ex, fw::CalcInput& input, fw::PlaneResult& plane);

// The development: with `geometry` the plane geometry (as PlaneGeometry),
// then the technology pass on it (on an empty plane result without), whose
// result replaces `tech` as a deep copy; a job name `tech` had is kept.  The
// plug-in's results are freed.  Needs plane, tech and release.
void Develop(const PluginExports& ex, fw::CalcInput& input, bool geometry, fw::TechResult& tech);

// The space geometry, converted into `drawing` (replacing what it held); the
// plug-in's result is freed.  Needs space and release.
void DrawSpace(const PluginExports& ex, fw::CalcInput& input, fw::SpaceDrawing& drawing);

// The condition check: sets the ok flag of every condition record.
ConditionCheck RunConditionCheck(fw::CalcInput& input);

// DrawSpace in one loading.  False when the plug-in was not usable.
bool CalculateSpace(fw::CalcInput& input, fw::SpaceDrawing& drawing);

// Develop in one loading.  False when the plug-in was not usable.
bool CalculateDevelopment(fw::CalcInput& input, bool geometry, fw::TechResult& tech);

}  // namespace host
