// The settings store's hive reader on any bytes; a hive it reads is written
// as text again and must read back to the same keys and values.
#include "settings_store.h"
#include "setup_fuzz.h"

namespace sys = platform::sys;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sys::SettingsTree seed;
    seed.Set(sys::View::Bits32, "Software\\Kelvaran\\Taldrin 2026", "InstallDir", sys::SettingValue::Text("/opt/x/"));
    seed.Set(sys::View::Bits32, "Software\\Kelvaran\\Taldrin 2026", "InstallMode", sys::SettingValue::Number(3));
    seed.Set(sys::View::Bits64, "Software\\Kelvaran", "", sys::SettingValue::Text(std::string("a\0\"b\\\n", 6)));
    seed.CreateKey(sys::View::Bits64, "Software\\Empty");
    fuzz::WriteSeed("registry.reg", seed.Text());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sys::SettingsTree tree;
    sys::FileError error;
    if (sys::ReadModelFile(fuzz::WriteSetupFile("registry.reg", data, size), tree, error) != sys::ReadStatus::Ok)
        return 0;
    sys::SettingsTree again;
    fuzz::RoundTrip(again.Parse(fuzz::Lines(tree.Text()), error), "a written hive is refused");
    fuzz::RoundTrip(again.AllKeys() == tree.AllKeys(), "the hive reads back otherwise");
    return 0;
}
