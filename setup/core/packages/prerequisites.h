// Prerequisite packages: what the products need from Debian, each row a
// package action that finds out with dpkg whether sufficient versions are
// installed and installs the missing ones with apt-get (from the medium's
// "redist" folder when it holds the package file, else from the archive),
// following apt's status lines on the bar.  A cancel is honoured before
// apt starts and after it ends, never while dpkg works.
//
//   CVCRedistPackage         the runtime libraries of the product programs
//   CSQLNativeClientPackage  the database client libraries
//   CSQLLocalDBPackage       SQLite 3.33 or later (single workspace)
//   CSambaPackage            file sharing (network server)
//   CSQLServerPackage        PostgreSQL 15 with the cluster "taldrin"
//                            (network server)
#pragma once

#include <string>
#include <vector>

#include "install_package.h"

namespace setup {

struct DebianRequirement {
    std::string package;
    std::string minimumVersion;  // Debian version order; empty: any
};

class CDebianPackage : public CInstallPackage {
public:
    CDebianPackage(CSetupApp& app, std::string packageName, std::vector<DebianRequirement> requirements,
                   int packageWeight);

    // The medium's "redist" folder.
    std::string GetSourcePath() const override;
    // Packages the medium does not hold come from the archive by name.
    bool InstallFileExists() override { return true; }
    // Every requirement installed in a sufficient version.
    bool Detect() override;
    bool NeedsAction() override { return !detected; }
    bool IsSupported() override { return true; }
    bool Execute() override;

    const std::vector<DebianRequirement>& Requirements() const { return requirements_; }
    // The packages the last Detect found missing or too old.
    const std::vector<std::string>& Missing() const { return missing_; }
    // What apt-get installs for the missing packages: the medium's package
    // file ("<package>_*.deb") or the package name.
    std::vector<std::string> InstallSources() const;

protected:
    // After the packages are in place (the server makes its cluster).
    virtual bool AfterInstall() { return true; }

private:
    void OnStatusLine(const std::string& line);

    std::vector<DebianRequirement> requirements_;
    std::vector<std::string> missing_;
    float downloaded_ = 0, installed_ = 0;  // percent
};

class CVCRedistPackage : public CDebianPackage {
public:
    explicit CVCRedistPackage(CSetupApp& app);
};

class CSQLNativeClientPackage : public CDebianPackage {
public:
    explicit CSQLNativeClientPackage(CSetupApp& app);
};

class CSQLLocalDBPackage : public CDebianPackage {
public:
    explicit CSQLLocalDBPackage(CSetupApp& app);
};

class CSambaPackage : public CDebianPackage {
public:
    explicit CSambaPackage(CSetupApp& app);
};

class CSQLServerPackage : public CDebianPackage {
public:
    explicit CSQLServerPackage(CSetupApp& app);
    // The server packages and the cluster's configuration.
    bool Detect() override;
    // Only when not detected and the SQLEXPRESS option is on.
    bool NeedsAction() override;
    // Rules for the server program and the announcement service; a rule
    // that cannot be made is logged and does not fail the action.
    bool CreateFirewallRules();
    // The folder of the cluster's configuration ($PG_CLUSTER_CONF_ROOT or
    // /etc/postgresql under the setup root, then "15/taldrin").
    static std::string ClusterFolder();
    // The clusters' configuration root the cluster tools are run with.
    static std::string ClusterConfigurationRoot();
    // On a test root the cluster runs only while setup runs: started (when
    // setup made one there) at the start of a run, and stopped at its end
    // when this run started it.  Nothing happens on the machine itself.
    static bool StartTestRootCluster(CSetupApp& app);
    static void StopTestRootCluster(CSetupApp& app);

    // The file that marks a cluster setup began to make and has not
    // finished.
    static std::string UnfinishedMarker();

protected:
    bool AfterInstall() override;

private:
    // Stops and removes the cluster the marker stands for, and the marker.
    void RemoveUnfinishedCluster(const std::string& log);
};

}  // namespace setup
