// The install step that prepares the product database "Taldrin2026": in
// single workspace the SQLite file PROGRAMDATADIR + "DB/taldrin.db", in
// network server mode the database on the chosen PostgreSQL server with
// the login table applied.  Then, unless a migration will replace the
// database, the updater brings the schema up to date and writes the
// configuration.  A failed phase asks Retry or Cancel; only Retry runs the
// step again.
#pragma once

#include <string>

#include "install_sequence.h"
#include "setup_app.h"

namespace setup::server {

class CInitDatabaseAction : public CInstallAction {
public:
    explicit CInitDatabaseAction(CSetupApp& app);

    ActionResult Validate() override;
    bool Execute() override;

    bool DatabaseExisted() const { return databaseExisted_; }

private:
    bool SingleWorkspacePhase();
    bool ServerPhase();
    bool SchemaPhase(const std::string& connection);
    // Whether a migration of an earlier release will replace the database.
    bool MigrationReplacesDatabase() const;
    void Advance(int amount);
    void Fail(std::string text);

    CSetupApp& app_;
    int position_ = 0;
    bool databaseExisted_ = false;
};

}  // namespace setup::server
