#include "package_products.h"

#include "installer.h"
#include "setup_app.h"

namespace setup::app {

PackageProducts::PackageProducts(CSetupApp& app)
    : app_(app), primary_(std::make_shared<CTaldrinPackage>(app, 0)), option_(std::make_shared<CPlenixPackage>(app)) {}

void PackageProducts::BuildInstallPlan() {
    CInstallSequence& sequence = app_.GetSequence();
    sequence.Clear();
    if (primary_->action != kPackageNone) sequence.Add(primary_);
    if (option_->action != kPackageNone) sequence.Add(option_);
}

std::string PackageProducts::EngineVersion() const { return installer::kEngineVersion; }

bool PackageProducts::CheckPrerequisites(std::string& message) {
    app_.Options().nativeClientPresent = true;
    return app_.GetSequence().CheckPrerequisites(message);
}

// The option alone needs the family's product of at least 19.0.0020, which
// is neither installed nor on the medium: its check fails with message 1003.
std::string PackageProducts::MissingProductMessage() {
    primary_->action = kPackageInstall;
    primary_->SetRequiredVersion(DottedVersion::Parse("19.0.0020"));
    CInstallSequence& sequence = app_.GetSequence();
    sequence.Clear();
    sequence.Add(primary_);
    std::string message;
    sequence.CheckPrerequisites(message);
    sequence.Clear();
    return message;
}

std::string PackageProducts::InstalledFolder() const {
    return primary_->IsDetected() ? app_.Options().installDir : std::string();
}

}  // namespace setup::app
