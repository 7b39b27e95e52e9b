// Fixtures of the frame's tests: a calculation input made in code, host
// services that record what they were asked, and the application object.
#pragma once

#include "app.h"
#include "calc_state.h"
#include "host_services.h"
#include "prompts.h"
#include "string_table.h"
#include "text.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <memory>
#include <map>
#include <utility>
#include <vector>

namespace uitest {

// A QApplication for the widget tests (offscreen), made once.
inline void EnsureQApp() {
    // Qt allows one application object per process, so whichever suite asks first makes it and
    // later calls do nothing.
    if (QApplication::instance()) return;
    // QApplication keeps a reference to argc and uses argv for its whole life, hence the statics.
    // The object itself is never deleted and lasts until the process ends.
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The defaults describe a visible decimal record, so a test names just the fields it cares about.
// Designated initialisers must follow the declaration order, so moving a field breaks the tables
// that use them.
struct Rec {
    std::u16string name{};
    std::u16string unit{};
    int type = fw::DECIMAL;
    double value = 0;
    int intValue = 0;
    int choice = 0;
    // Each choice ends with a bar: in u"round|square|" choice 0 is round and choice 1 is square.
    std::u16string choices{};
    int role = 0;
    int id = 0;
    std::u16string rule = u"ALWAYS";
};

struct Cond {
    std::u16string text{};
    int ok = 1;
    int help = 0;
};

// One template serves parameters and options because both records use these field names. It
// overwrites the text pointers without freeing them, so r must be a fresh, zeroed record.
template <typename R>
void Fill(R& r, const Rec& s) {
    r.name = platform::NewText(host::kNameChars, s.name);
    r.unit = platform::NewText(host::kUnitChars, s.unit);
    r.fieldType = s.type;
    r.value = s.value;
    r.intValue = s.intValue;
    r.choiceIndex = s.choice;
    // Only the three types with a list get a choices buffer; for the others the pointer is null.
    r.choices = (s.type == fw::LISTING || s.type == fw::PRCLIST || s.type == fw::PRCDIAG)
                    ? platform::NewText(host::kChoicesChars, s.choices)
                    : nullptr;
    r.roleCode = s.role;
    r.id = s.id;
    r.visibility = platform::NewText(host::kRuleChars, s.rule);
}

// Fills `in` (freed first) with records made as the description reader makes them.
inline void MakeInput(fw::CalcInput& in, const std::vector<Rec>& params, const std::vector<Rec>& options,
                      const std::vector<Cond>& conditions = {}, std::u16string plugin = u"calc001000.so") {
    // The old tables go first, since the pointers to them are overwritten below.
    host::FreeCalcInput(in);
    in.pluginPath = platform::NewText(host::kPathChars, plugin);
    in.parameterCount = int(params.size());
    // The braces zero the new records, so fields that Fill leaves alone start at 0. An empty list
    // becomes a null pointer with count 0.
    in.parameters = params.empty() ? nullptr : new fw::ParameterRecord[params.size()]{};
    for (size_t i = 0; i < params.size(); ++i) Fill(in.parameters[i], params[i]);
    in.optionCount = int(options.size());
    in.options = options.empty() ? nullptr : new fw::OptionRecord[options.size()]{};
    for (size_t i = 0; i < options.size(); ++i) Fill(in.options[i], options[i]);
    in.conditionCount = int(conditions.size());
    in.conditions = conditions.empty() ? nullptr : new fw::ConditionRecord[conditions.size()]{};
    for (size_t i = 0; i < conditions.size(); ++i) {
        in.conditions[i].text = platform::NewText(host::kConditionChars, conditions[i].text);
        in.conditions[i].ok = conditions[i].ok;
        in.conditions[i].helpContext = conditions[i].help;
    }
}

// Serves as a whole description in figures and as stored values in lastUsed, where only value,
// intValue and choice carry meaning.
struct Figure {
    std::vector<Rec> params, options;
    std::vector<Cond> conditions;
};

// Host services over an in-memory catalogue of figures.
class FakeServices : public ui::HostServices {
public:
    explicit FakeServices(fw::CalcInput& in) : in_(in) {}

    std::map<QString, Figure> figures;       // description path -> figure
    std::map<QString, Figure> lastUsed;      // stored last-used values
    std::vector<QString> calls;              // in order: "read:<path>", "writeLast:<path>", ...
    // The condition check: sets the ok flags and returns 1/0; -1 means no plug-in.
    std::function<int(fw::CalcInput&)> check = [](fw::CalcInput&) { return 1; };
    // Counts the checks that found a plug-in path, including those for which check returns -1.
    int checks = 0;
    ui::ParameterFileResult readResult = ui::ParameterFileResult::Loaded;
    QString readPlugin;  // the plug-in path a read file names
    bool writeResult = true;

    // The call is noted before the lookup, so a failed read is listed too. An unknown path leaves
    // the input as it was.
    bool ReadDescriptionFile(const QString& path) override {
        calls.push_back("read:" + path);
        auto it = figures.find(path);
        if (it == figures.end()) return false;
        MakeInput(in_, it->second.params, it->second.options, it->second.conditions);
        return true;
    }
    void FreeFigureTables() override { host::FreeCalcInput(in_); }
    void ReadLastUsedParameters(const QString& path) override {
        calls.push_back("readLast:" + path);
        auto it = lastUsed.find(path);
        if (it == lastUsed.end()) return;
        const Figure& f = it->second;
        // Values are matched by position up to the shorter of the two tables; names, rules and
        // types stay those of the description.
        for (int i = 0; i < in_.parameterCount && i < int(f.params.size()); ++i) {
            in_.parameters[i].value = f.params[size_t(i)].value;
            in_.parameters[i].intValue = f.params[size_t(i)].intValue;
            in_.parameters[i].choiceIndex = f.params[size_t(i)].choice;
        }
        for (int i = 0; i < in_.optionCount && i < int(f.options.size()); ++i) {
            in_.options[i].value = f.options[size_t(i)].value;
            in_.options[i].intValue = f.options[size_t(i)].intValue;
            in_.options[i].choiceIndex = f.options[size_t(i)].choice;
        }
    }
    void WriteLastUsedParameters(const QString& path) override {
        calls.push_back("writeLast:" + path);
        Figure f;
        for (int i = 0; i < in_.parameterCount; ++i)
            f.params.push_back({.value = in_.parameters[i].value, .intValue = in_.parameters[i].intValue,
                                .choice = in_.parameters[i].choiceIndex});
        for (int i = 0; i < in_.optionCount; ++i)
            f.options.push_back({.value = in_.options[i].value, .intValue = in_.options[i].intValue,
                                 .choice = in_.options[i].choiceIndex});
        // The map belongs to the services object, so the values outlast the application that
        // stored them and a second start can read them.
        lastUsed[path] = f;
    }
    // The result is the scripted one and the input stays untouched: tests use it to watch how the
    // window reacts to a result.
    ui::ParameterFileResult ReadParameterFile(const QString& path, QString* filePlugin = nullptr) override {
        calls.push_back("readFile:" + path);
        if (filePlugin) *filePlugin = readPlugin;
        return readResult;
    }
    bool WriteParameterFile(const QString& path) override {
        calls.push_back("writeFile:" + path);
        return writeResult;
    }
    void ReadTranslationFile(const QString& name, bool withInput) override {
        calls.push_back(QStringLiteral("translate:%1:%2").arg(name).arg(withInput));
    }
    int CheckConditions() override {
        if (!in_.pluginPath) return -1;  // no figure, no plug-in
        ++checks;
        // All flags are cleared first, so a condition passes only when check sets it.
        for (int i = 0; i < in_.conditionCount; ++i) in_.conditions[i].ok = 0;
        return check(in_);
    }
    void FreeResults() override { calls.push_back("freeResults"); }

    int Count(const QString& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

private:
    fw::CalcInput& in_;
};

class RecordingPrompts : public platform::Prompts {
public:
    // Holds caption and text ids. Entry i of texts belongs to entry i of shown as long as both are
    // cleared together.
    std::vector<std::pair<int, int>> shown;
    std::vector<std::u16string> texts;  // the text of each message shown
    std::vector<int> ignored;  // captions not recorded
    void Show(int caption, int text) override {
        if (std::find(ignored.begin(), ignored.end(), caption) != ignored.end()) return;
        shown.emplace_back(caption, text);
        texts.push_back(platform::StringText(text));
    }
    void ShowText(int caption, const std::u16string& text) override {
        // A message given as text has no string id, so -1 takes its place; the ignored list is not
        // consulted here.
        shown.emplace_back(caption, -1);
        texts.push_back(text);
    }
};

}  // namespace uitest
