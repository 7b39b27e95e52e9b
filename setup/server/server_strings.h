// The texts of the database, share and service steps by number: the
// installed string table's text, else the English text built in here.
#pragma once

#include <string>

namespace setup::server {

std::string ServerText(int id);
// The text formatted printf-style with one integer or text argument.
std::string ServerTextWithCode(int id, int code);
std::string ServerTextWithName(int id, const char* name);

}  // namespace setup::server
