// The test program of the frame's widgets: the frame holds the OpenGL 3D
// view, so the cases need an X display.  Without one the program starts
// itself again inside a virtual X server (listing the cases needs none).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    const char* display = std::getenv("DISPLAY");
    if (!listing && (!display || !*display)) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return 1;
        // Cases run in parallel: each looks for a free display from a number
        // of its own, so that two servers rarely race for the same one.
        const std::string first = std::to_string(100 + getpid() % 5000);
        std::vector<std::string> args = {"xvfb-run", "-a", "-n", first, "-s", "-screen 0 1920x1080x24",
                                         std::string(self, size_t(n))};
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        std::perror("xvfb-run");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
