// velnor-cli: the command-line front end over the same core as the window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velnor {

// Arguments in UTF-8 (without the program name). Returns the exit status: 0 finished without
// failed rows, 1 some rows failed, 2 bad arguments (nothing touched). `errIsTerminal`: a person
// watches `err`, so long readings and runs show their progress there.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal = false);

}  // namespace velnor
