// Every family header in one translation unit: no two collide.
#include <gtest/gtest.h>

#include "bends.h"
#include "chamfered.h"
#include "pipes.h"
#include "rectoblong.h"
#include "rectrect.h"
#include "rectround.h"
#include "roundends.h"
#include "special.h"
#include "ypieces.h"
#include "branches.h"
#include "saddles.h"

namespace {

// The build does most of the work: clashing definitions in two family headers stop it here, before
// anything runs. The expectations then read at least one row from each family's namespace.
TEST(AllFamilies, HeadersShareOneTranslationUnit) {
    // The codes are compared as text, since comparing pointers would depend on whether equal
    // literals share one address.
    EXPECT_STREQ(fig::pipes::k001000.code, "001000");
    EXPECT_STREQ(fig::roundends::k011000.code, "011000");
    EXPECT_STREQ(fig::rectoblong::k017000.code, "017000");
    EXPECT_STREQ(fig::rectround::k014000.code, "014000");
    EXPECT_STREQ(fig::rectround::k015000.code, "015000");
    EXPECT_STREQ(fig::rectrect::k022000.code, "022000");
    EXPECT_STREQ(fig::special::k090000.code, "090000");
    EXPECT_STREQ(fig::ypieces::k060000.code, "060000");
    EXPECT_STREQ(fig::branches::k031000.code, "031000");
    EXPECT_STREQ(fig::bends::k072000.code, "072000");
    EXPECT_STREQ(fig::saddles::k051000.code, "051000");
    EXPECT_STREQ(fig::chamfered::k020000.code, "020000");
}

}  // namespace
