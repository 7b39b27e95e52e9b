// The login table on PostgreSQL: a login is a role that may log in, a
// database user is its CONNECT right on "Taldrin2026", access is SELECT,
// INSERT, UPDATE and DELETE on the product's tables with CREATE on its
// schema, and "dbo" is the database's owner.  The table (CSQLLogin of the
// setup core) is read from the server's roles and grants, and the server
// mode of the database step applies it: it creates logins and users,
// grants access and removes the users whose access is revoked.  Names are
// always quoted identifiers or bound values, so a name holding `"`, `'` or
// "]" is created and granted under exactly that name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "setup_app.h"
#include "sql_connection.h"

namespace setup::server {

using LoginTable = std::map<std::string, std::shared_ptr<CSQLLogin>>;

// A new table whose records are copies of the source's (none shared).
LoginTable CopyLoginTable(const LoginTable& source);

// Refreshes the table from the server: DatabaseCount of every entry is
// recounted, mapped logins get State 2 and their user name, logins the
// table lacks are added (State 1 or 2, Action 0).  false with the error
// text (and a log line) when the server cannot be asked.
bool QueryLoginMappings(CSetupApp& app, LoginTable& table, ISqlConnection& server, std::string& errorText);

// The statement operations; each logs what it does, and a failure is
// logged ("InitDB error %i: %s") and answers false.  `server` is connected
// to any database of the server, `product` to "Taldrin2026".
bool CreateLogin(CSetupApp& app, ISqlConnection& server, std::string_view loginName);
bool CreateUser(CSetupApp& app, ISqlConnection& server, std::string_view userName, std::string_view loginName);
bool GrantAccess(CSetupApp& app, ISqlConnection& product, std::string_view userName);
bool DropUser(CSetupApp& app, ISqlConnection& product, std::string_view userName);
bool DropLogin(CSetupApp& app, ISqlConnection& server, std::string_view loginName);

// The permission pass of the server mode over the install's accessList.
// `productConnection` is the connection text of "Taldrin2026".  false with
// `resultCode` 1603 and `errorText` when the table cannot be read or the
// product database cannot be reached; a failing entry never stops it.
bool ApplyLoginTable(CSetupApp& app, ISqlConnection& server, const std::string& productConnection, int& resultCode,
                     std::string& errorText);

}  // namespace setup::server
