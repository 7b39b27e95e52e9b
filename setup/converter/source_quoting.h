// Quoting of names and values in SQL and ODBC connection texts.  Names read
// from a legacy file never change what a statement does: SQLite statements
// write them as "name" with every `"` doubled, the Access SELECT as [name]
// with every "]" doubled, and values are bound as parameters.
#pragma once

#include <string>
#include <string_view>

#include "setup/server/sql_text.h"

namespace setup::converter {

// "name" with every double quote doubled: the connection layer's form.
using server::QuoteIdentifier;

// [name] with every closing bracket doubled (the Access form).
std::string BracketIdentifier(std::string_view name);

// An attribute value of an ODBC connection string.  Plain when it holds
// none of ";{}" and no blank at either end; otherwise "{value}" with every
// "}" doubled, the standard form, so a value cannot add attributes.
std::string OdbcAttributeValue(std::string_view value);

// A declared column type that can be written into a statement as it
// stands: words and an optional "(n)" or "(n, m)", as SQLite reports the
// types it made itself.
bool IsPlainDeclaredType(std::string_view type);

}  // namespace setup::converter
