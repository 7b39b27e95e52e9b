// The upgrade codes by which setup recognises the maker's products.
#pragma once

namespace setup::codes {

inline constexpr const char* kTaldrinUpgradeCode = "{3AE995A3-7AE7-44D4-8167-B4394D08C2BA}";
inline constexpr const char* kPlenixUpgradeCode = "{58B2DD46-C6CA-4989-BDB3-AD146E16D74E}";
inline constexpr const char* kFerrowlUpgradeCode = "{C4078536-E2A6-4B84-A527-03F4FE686699}";
inline constexpr const char* kFerrowl64UpgradeCode = "{D44318EE-0357-4A5E-A4B1-B8A2CE98F31D}";

// The earlier releases of the product family, by release number (1 the
// oldest, 14 the 2025 release).
inline constexpr const char* kReleaseUpgradeCodes[15] = {
    nullptr,
    "{ED544764-20FA-499D-ABA5-C05522627DCE}", "{0118A607-A5B4-44E6-A4E2-34E88ECB5473}",
    "{B4FA1536-8BEF-47F0-8278-85B8AC6686F1}", "{B210F772-A631-44A9-94D5-C1765ABC9496}",
    "{C18F48EF-07D5-4CE3-816E-B49F17B76E13}", "{A0E1EBF6-07E6-4FDD-B6DA-405E805E3075}",
    "{C7C1A319-6FEF-4F59-8BC4-7BD791B87A11}", "{037BA28A-3E50-48E0-B3A0-ED6AF8C4AF4B}",
    "{DA3D6F55-11BB-435A-9414-304DF2AD20E7}", "{AE3F37F0-C66F-4847-B398-B4EE78839D6B}",
    "{B03A7449-6751-4CC3-9A8F-8B2B211862F4}", "{7F53FC7A-AC54-436D-8437-32BFB960171E}",
    "{8CA1ECA5-17E8-4803-ACC3-1C699AD4C937}", "{E2E53FDF-AD9A-4675-9480-29FD91F3871A}",
};

}  // namespace setup::codes
