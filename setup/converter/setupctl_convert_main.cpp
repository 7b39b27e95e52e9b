// A stand-in setupctl that knows only "convert", used until the setup core
// provides the full tool.
#include <iostream>
#include <string>
#include <vector>

#include "convert_command.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "convert") {
        std::cerr << "usage: setupctl convert [--driver=NAME] [--file-attribute=KEY] SRC DST\n";
        return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    return setup::converter::RunConvertCommand(args, std::cout, std::cerr);
}
