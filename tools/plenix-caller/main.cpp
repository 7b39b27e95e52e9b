// plenix-caller: the calling program of Plenix.
//
// Starts Plenix from its output folder on one figure, with a command line
// that names the figure's description file and, as the caller's window, one
// end of a socket pair.  Every hand-over message ("2135 0 0") is answered as
// the calling program answers it: read "PXTmp.dxf" from Plenix's temporary
// folder, print one line about it, reply.  Ends when Plenix ends.
//
// With --drive it also works the window as a user would, on the X display it
// is given (the main job runs it under a virtual one): the scheme, the 3D
// figure and the development through the "Ansicht" menu, each photographed;
// "Speichern in Taldrin Datenbank" from the "Datei" menu, its dialog
// confirmed when the figure offers one; the toolbar's hand-over button; then
// it ends Plenix.  --set edits values in the lists before that.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dxf_summary.h"

namespace {

struct Options {
    std::string outputFolder = PLENIX_OUTPUT_DIR;  // where Plenix and its files are
    std::string figure = "001000";
    std::string name;  // display name; the figure code when empty
    std::string work;  // Plenix's temporary folder; PXTmp.dxf, photographs and report go here
    bool drive = false;
    std::vector<std::pair<std::string, std::string>> edits;  // name, value typed or choice picked
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Plenix with its end of the socket pair as the caller's window.
class Plenix {
public:
    bool Start(const Options& o) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
        ours_ = fds[0];
        const int theirs = fds[1];
        // Fields: figure (name, description file), punch and powder marking
        // method, detail flag, caller window.
        const std::string commandLine = (o.name.empty() ? o.figure : o.name) + ",Figures/" + o.figure +
                                        ".txt;1;2;0;" + std::to_string(theirs);
        const std::string program = o.outputFolder + "/Plenix";
        std::vector<std::string> env = {"TMPDIR=" + o.work};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<char*> argv = {const_cast<char*>("Plenix"), const_cast<char*>(commandLine.c_str()), nullptr};
        std::printf("starting %s \"%s\" in %s\n", program.c_str(), commandLine.c_str(), o.outputFolder.c_str());
        std::fflush(stdout);
        pid_ = fork();
        if (pid_ == 0) {
            // Only this one end is inherited.
            if (fcntl(theirs, F_SETFD, 0) != 0 || chdir(o.outputFolder.c_str()) != 0) _exit(127);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(theirs);
        return pid_ > 0;
    }

    // Waits up to `ms` for one message line: 1 with the line, 0 when none
    // came in time, -1 at the end of the stream (Plenix has gone).
    int Receive(int ms, std::string& line) {
        line.clear();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     until - std::chrono::steady_clock::now()).count());
            pollfd p{ours_, POLLIN, 0};
            const int r = poll(&p, 1, ms < 0 ? -1 : std::max(left, 0));
            if (r == 0) return 0;
            if (r < 0) continue;
            char c;
            const ssize_t n = read(ours_, &c, 1);
            if (n <= 0) return -1;
            if (c == '\n') return 1;
            line += c;
        }
    }
    void Reply() { [[maybe_unused]] ssize_t n = write(ours_, "0\n", 2); }
    void Terminate() { if (pid_ > 0) kill(pid_, SIGTERM); }
    void Kill() { if (pid_ > 0) kill(pid_, SIGKILL); }
    // Plenix's exit code; -1 when it did not end normally.
    int Wait() {
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Running() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
    int ours_ = -1;
};

// The caller's part of the hand-over: read the file Plenix has just
// completed and print what it holds, then let Plenix go on.
struct HandOvers {
    Options options;
    int messages = 0;
    int others = 0;
    std::string last;

    void Serve(Plenix& plenix, const std::string& line) {
        if (line == "2135 0 0") {
            ++messages;
            const caller::DxfSummary s = caller::SummarizeDxf(ReadFile(options.work + "PXTmp.dxf"));
            last = s.Line();
            std::ofstream(options.work + "summary.txt") << "PXTmp.dxf: " << last << "\n";
            std::printf("hand-over %d: %sPXTmp.dxf: %s\n", messages, options.work.c_str(), last.c_str());
        } else {
            ++others;
            std::printf("unknown message \"%s\"\n", line.c_str());
        }
        std::fflush(stdout);
        plenix.Reply();
    }
    // Serves what comes within `ms`.
    void ServeFor(Plenix& plenix, int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::string line;
        while (std::chrono::steady_clock::now() < until) {
            const int r = plenix.Receive(100, line);
            if (r < 0) return;
            if (r > 0) Serve(plenix, line);
        }
    }
};

// ---- what the user reads in the value lists ------------------------------

// A record of the figure description file as the lists show it.
struct Record {
    bool option = false;
    int id = 0;
    std::string rule, type, name, choices;
    int value = 0;  // choice index or integer value
};

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back() += c;
    }
    for (std::string& f : fields) {
        while (!f.empty() && (f.back() == ' ' || f.back() == '\r')) f.pop_back();
        while (!f.empty() && f.front() == ' ') f.erase(0, 1);
    }
    return fields;
}

std::vector<Record> ReadRecords(const std::string& path) {
    std::vector<Record> records;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        const bool option = line.rfind("-OPTION CONTENT:", 0) == 0;
        if (!option && line.rfind("-PARAMETER CONTENT:", 0) != 0) continue;
        const std::vector<std::string> f = SplitFields(line.substr(line.find(':') + 1));
        if (f.size() < 5) continue;
        Record r;
        r.option = option;
        r.id = int(std::strtol(f[0].c_str(), nullptr, 16));
        r.rule = f[1];
        r.type = f[2];
        r.value = std::atoi(f[3].c_str());
        r.name = f[4];
        if (f.size() > 5) r.choices = f[5];
        records.push_back(r);
    }
    return records;
}

// Whether a record has a row: "ALWAYS", or every "OPT:0xID = n" (or PAR:)
// of its rule holds for the values as the user has set them.
bool Shown(const Record& r, const std::vector<Record>& all) {
    if (r.rule == "ALWAYS") return true;
    if (r.rule == "HIDDEN") return false;
    std::istringstream terms(r.rule);
    for (std::string term, op, value; terms >> term >> op >> value;) {
        const bool option = term.rfind("OPT:", 0) == 0;
        const int id = int(std::strtol(term.c_str() + 4, nullptr, 16));
        bool holds = false;
        for (const Record& o : all)
            if (o.option == option && o.id == id) holds = op == "=" && o.value == std::atoi(value.c_str());
        if (!holds) return false;
    }
    return true;
}

// The row of the named record in its list; -1 when it has none.
int RowOf(std::vector<Record>& all, const std::string& name, Record** found) {
    for (bool option : {false, true}) {
        int row = 0;
        for (Record& r : all) {
            if (r.option != option || !Shown(r, all)) continue;
            if (r.name == name) {
                *found = &r;
                return row;
            }
            ++row;
        }
    }
    return -1;
}

int ChoiceIndex(const std::string& choices, const std::string& choice) {
    std::istringstream in(choices);
    int j = 0;
    for (std::string c; std::getline(in, c, '|'); ++j)
        if (c == choice) return j;
    return -1;
}

// ---- the user at the X display -------------------------------------------

// Runs xdotool with these arguments (never through a shell); its output.
std::string Xdotool(const std::vector<std::string>& args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    std::vector<char*> argv = {const_cast<char*>("xdotool")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(out[1], STDOUT_FILENO);
        if (null >= 0) dup2(null, STDERR_FILENO);
        execvp("xdotool", argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buf, size_t(n));
    }
    close(out[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return text;
}

std::string Num(int v) { return std::to_string(v); }

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class User {
public:
    explicit User(const Options& o) : options_(o) {}

    // Waits for the main window (twenty seconds).
    bool FindWindow() {
        for (int i = 0; i < 200; ++i) {
            std::istringstream ids(Xdotool({"search", "--onlyvisible", "--name", "^Taldrin Plenix Macro$"}));
            std::string id;
            while (ids >> id) {
                const std::string g = Xdotool({"getwindowgeometry", "--shell", id});
                Rect r;
                std::sscanf(g.c_str() + g.find("X="), "X=%d", &r.x);
                std::sscanf(g.c_str() + g.find("Y="), "Y=%d", &r.y);
                std::sscanf(g.c_str() + g.find("WIDTH="), "WIDTH=%d", &r.w);
                std::sscanf(g.c_str() + g.find("HEIGHT="), "HEIGHT=%d", &r.h);
                if (r.w > 200 && r.h > 200) {
                    window_ = id;
                    frame_ = r;
                    return true;
                }
            }
            Sleep(100);
        }
        return false;
    }
    const Rect& Frame() const { return frame_; }

    // Edits the named value in its list as the user does: the list's tab,
    // a double-click on the value, then the number typed or the choice
    // picked with the arrow keys, and Return.
    bool Edit(std::vector<Record>& records, const std::string& name, const std::string& value) {
        Record* r = nullptr;
        const int row = RowOf(records, name, &r);
        if (row < 0) {
            std::fprintf(stderr, "plenix-caller: no row \"%s\" in the lists\n", name.c_str());
            return false;
        }
        Click(frame_.x + (r->option ? 120 : 38), frame_.y + 37);  // tab "Technology" or "Geometry"
        const int x = frame_.x + 260, y = frame_.y + 80 + 19 * row;
        Xdotool({"mousemove", Num(x), Num(y), "click", "--repeat", "2", "--delay", "80", "1"});
        // The editor takes the keyboard when it opens.
        for (int i = 0; i < 30 && Focused() == window_; ++i) Sleep(100);
        if (r->type.find("LIST") != std::string::npos) {
            const int to = ChoiceIndex(r->choices, value);
            if (to < 0) {
                std::fprintf(stderr, "plenix-caller: \"%s\" is no choice of \"%s\"\n", value.c_str(), name.c_str());
                return false;
            }
            for (int k = r->value; k != to; k += to > k ? 1 : -1) Keys({to > r->value ? "Down" : "Up"});
            r->value = to;
        } else {
            Keys({"ctrl+a"});
            Xdotool({"type", value});
            r->value = std::atoi(value.c_str());
        }
        Keys({"Return"});
        std::printf("set \"%s\" to %s\n", name.c_str(), value.c_str());
        return true;
    }

    // Keys as typed at the window that has the focus, for example "alt+a"
    // then "3"; `toMain` gives it to the main window first.
    void Keys(std::initializer_list<const char*> keys, bool toMain = false) {
        if (toMain) Xdotool({"windowfocus", "--sync", window_});
        for (const char* k : keys) {
            Xdotool({"key", "--clearmodifiers", k});
            Sleep(250);
        }
    }
    void Click(int x, int y) {
        Xdotool({"mousemove", Num(x), Num(y), "click", "1"});
        Sleep(250);
    }
    // The X window with the keyboard focus.
    std::string Focused() {
        std::string id = Xdotool({"getwindowfocus"});
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id;
    }

    // A command of the menu bar: the menu's mnemonic, then the item's.  A
    // view command changes the right column (toolbar and view); when it did
    // not, a keystroke was lost, and the user closes the menu and types
    // again.
    void ViewCommand(const char* menu, const char* item) {
        const QRect column = ViewColumn();
        const QImage before = Settled().copy(column);
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt) Keys({"Escape", "Escape"});
            Keys({menu, item}, true);
            if (Settled().copy(column) != before) return;
        }
    }

    // A drag with the left button, in the main window's coordinates.
    void Drag(int x0, int y0, int x1, int y1) {
        Xdotool({"mousemove", Num(frame_.x + x0), Num(frame_.y + y0), "mousedown", "1"});
        for (int i = 1; i <= 10; ++i) {
            Xdotool({"mousemove", Num(frame_.x + x0 + (x1 - x0) * i / 10), Num(frame_.y + y0 + (y1 - y0) * i / 10)});
            Sleep(30);
        }
        Xdotool({"mouseup", "1"});
        Sleep(250);
    }
    // Waits (at most about fifteen seconds) until the view column shows more
    // than its background: on a loaded machine a view can be painted well
    // after the screen first stops changing.
    void AwaitDrawnView() {
        // Right of the lists and below the toolbar.
        const QRect area(frame_.x + 320, frame_.y + 120, frame_.w - 340, frame_.h - 140);
        for (int i = 0; i < 20; ++i) {
            const QImage view = Settled().copy(area);
            const QRgb background = view.pixel(0, 0);
            long drawn = 0;
            for (int y = 0; y < view.height(); y += 2)
                for (int x = 0; x < view.width(); x += 2) drawn += view.pixel(x, y) != background;
            if (drawn * 4 > long(view.width()) * view.height() / 100) return;  // over 1 %
        }
    }
    bool WindowShown(const std::string& pattern) {
        return !Xdotool({"search", "--onlyvisible", "--name", pattern}).empty();
    }

    // The screen once it has stopped changing and no wait dialog is up
    // (at most fifteen seconds).
    QImage Settled() {
        QImage before;
        for (int i = 0; i < 60; ++i) {
            Sleep(250);
            QImage now = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            if (!WindowShown("^Bitte warten") && now == before) return now;
            before = now;
        }
        return before;
    }
    // The settled screen within the main window, saved as `name`.
    void Photograph(const std::string& name, const Rect* area = nullptr) {
        const Rect r = area ? *area : frame_;
        const QImage shot = Settled().copy(r.x, r.y, r.w, r.h);
        const std::string path = options_.work + name;
        shot.save(QString::fromStdString(path));
        std::printf("photograph %s\n", path.c_str());
        std::fflush(stdout);
    }

private:
    // The right column of the main window, where the views are drawn.
    QRect ViewColumn() const { return {frame_.x + frame_.w / 4 + 30, frame_.y, frame_.w * 3 / 4 - 30, frame_.h}; }

    Options options_;
    std::string window_;
    Rect frame_;
};

// The middle of the toolbar's fourth button in the main window: the right
// column starts at a quarter of the width; after the toolbar's handle come
// four buttons 64 pixels wide (and 80 high, under the menu bar).
int DrawButtonX(const Rect& f) { return f.w / 4 + 12 + 3 * 66 + 32; }
int DrawButtonY(const Rect&) { return 20 + 42; }

int Drive(int argc, char** argv, const Options& o, Plenix& plenix, HandOvers& handOvers) {
    QGuiApplication app(argc, argv);
    User user(o);
    if (!user.FindWindow()) {
        std::fprintf(stderr, "plenix-caller: the window \"Taldrin Plenix Macro\" did not appear\n");
        return 1;
    }
    std::vector<Record> records = ReadRecords(o.outputFolder + "/Figures/" + o.figure + ".txt");
    for (const auto& [name, value] : o.edits)
        if (!user.Edit(records, name, value)) return 1;
    user.Keys({"alt+a", "s"}, true);  // "Makros als &Schema zeigen"
    user.AwaitDrawnView();
    user.Photograph("1-scheme.png");
    user.ViewCommand("alt+a", "3");  // "Makros als &3D Figur zeigen"
    user.Photograph("2-3d.png");
    user.Drag(750, 450, 750, 330);  // turn the figure to see it from the side
    user.Photograph("2-3d-turned.png");
    user.ViewCommand("alt+a", "a");  // "Makros als &Abwicklung zeigen"
    user.Photograph("3-development.png");
    user.Keys({"alt+d", "t"}, true);  // "Speichern in &Taldrin Datenbank"
    handOvers.ServeFor(plenix, 1000);
    if (user.WindowShown("^Ausgabe in Taldrin Datenbank")) {
        user.Photograph("4-database.png");
        user.Keys({"Return"});  // OK
    }
    // The toolbar's fourth button ("Draw") hands the development over.
    const Rect& f = user.Frame();
    user.Click(f.x + DrawButtonX(f), f.y + DrawButtonY(f));
    handOvers.ServeFor(plenix, 10000);
    if (handOvers.messages == 0) std::fprintf(stderr, "plenix-caller: no hand-over came from the toolbar button\n");
    user.Photograph("5-handed-over.png");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--drive") o.drive = true;
        else if (a == "--figure") o.figure = value();
        else if (a == "--set") {
            const std::string e = value();
            const size_t eq = e.find('=');
            o.edits.emplace_back(e.substr(0, eq), eq == std::string::npos ? "" : e.substr(eq + 1));
        } else if (a == "--name") o.name = value();
        else if (a == "--work") o.work = value();
        else if (a == "--output-folder") o.outputFolder = value();
        else {
            std::fprintf(stderr, "usage: plenix-caller [--figure CODE] [--name TEXT] [--work FOLDER] "
                                 "[--output-folder FOLDER] [--drive [--set NAME=VALUE]...]\n");
            return 2;
        }
    }
    if (o.work.empty()) o.work = "main-job";
    o.work = std::filesystem::absolute(o.work).string();
    if (o.work.back() != '/') o.work += '/';
    std::error_code error;
    std::filesystem::create_directories(o.work, error);

    Plenix plenix;
    if (!plenix.Start(o)) return 1;
    HandOvers handOvers;
    handOvers.options = o;
    int result = 0;
    if (o.drive) {
        result = Drive(argc, argv, o, plenix, handOvers);
        plenix.Terminate();
    }
    // Serve Plenix until it has gone; after the driven session it gets
    // twenty seconds to end.
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int r; (r = plenix.Receive(o.drive ? 200 : -1, line)) >= 0;) {
        if (r > 0) handOvers.Serve(plenix, line);
        if (o.drive && std::chrono::steady_clock::now() > until) plenix.Kill();
    }
    const int exitCode = plenix.Wait();
    std::ofstream(o.work + "report.txt") << "messages " << handOvers.messages << "\nother " << handOvers.others
                                         << "\nexit " << exitCode << "\n";
    std::printf("Plenix ended with %d; %d hand-over message(s)\n", exitCode, handOvers.messages);
    if (o.drive && (handOvers.messages != 1 || handOvers.others != 0 || exitCode != 0)) result = 1;
    return result;
}
