// Linked into a test program of the host: its cases see the host's texts,
// as the program does after its start.
#include "host_strings.h"

namespace {

const bool kInstalled = (host::UseHostStrings(), true);

}  // namespace
