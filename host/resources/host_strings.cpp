/*
 * Turns the included entries into one constant table with static storage, so the reference and the
 * installed pointer stay valid while the program runs.
 */
#include "host_strings.h"

namespace host {
namespace {

constexpr platform::StringEntry kStrings[] = {
#include "strings.inc"
};
static_assert(platform::StringTable::SortedById(kStrings), "strings.inc must hold each id once, sorted by id");

constexpr platform::StringTable kTable(kStrings);

}  // namespace

const platform::StringTable& HostStrings() { return kTable; }

void UseHostStrings() { platform::Install<const platform::StringTable>(&kTable); }

}  // namespace host
