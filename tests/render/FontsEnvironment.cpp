// Every painting test sees the Korean font substitutions the program installs at start-up.

#include "render/KoreanFonts.h"

#include <gtest/gtest.h>

namespace {

class KoreanFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallKoreanFontSubstitutes(); }
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new KoreanFontsEnvironment);

}  // namespace
