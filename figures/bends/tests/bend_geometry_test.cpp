/*
 * Passes once the bend and offset headers compile together.
 */
#include <gtest/gtest.h>
#include "bend_figures.h"
#include "offset_figures.h"
TEST(Bends, Builds) { SUCCEED(); }
