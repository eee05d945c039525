#!/usr/bin/env python3
"""scripts/check-singletons on small planted trees: a new accessor of the process's objects
and a new process-wide static are refused, the device list, constants, an object's own
members and the runner's assembly pass, a listed place passes until it is gone (then its
stale line fails), and the real checkout passes."""

import os
import shutil
import subprocess
import sys
import tempfile


def plant(root, files, baseline=None):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    if baseline is not None:
        os.makedirs(os.path.join(root, "scripts"), exist_ok=True)
        with open(os.path.join(root, "scripts", "singletons-baseline.txt"), "w") as f:
            f.write(baseline)


def run(script, root):
    result = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    source = sys.argv[1]
    script = os.path.join(source, "scripts", "check-singletons")
    failures = []

    def expect(name, files, code, needles, baseline=None):
        root = tempfile.mkdtemp(prefix="check-singletons-")
        try:
            plant(root, files, baseline)
            got, out = run(script, root)
            missing = [n for n in needles if n not in out]
            if got != code or missing:
                failures.append(f"{name}: exit {got}, missing {missing}, output:\n{out}")
        finally:
            shutil.rmtree(root)

    # The device list, constants, per-thread state, an object's own members, function
    # declarations and the runner's assembly: none is a process's object.
    sound = {
        "src/platform/ui/Application.hpp": """#pragma once
namespace platform::ui {
class Application {
public:
    static Application& shared();
    static bool isValid(int);
    static constexpr int kMaxWindows = 4;
    bool shared() const;
    std::string sharedKey() const;
private:
    std::mutex mutex_;
    int count_ = 0;
};
bool wantsWindow(int);
}  // namespace platform::ui
""",
        "src/platform/ui/Application.cpp": """namespace platform::ui {
namespace {
constexpr int kLimit = 3;
const std::string kName = "shared()";
thread_local int depth = 0;
}  // namespace
Application& Application::shared() {
    static Application application;  // the device's one
    return application;
}
bool Application::shared() const { return count_ > 0; }
}  // namespace platform::ui
""",
        "src/engine/Map.cpp": """// Once read through sharedSettings(); now the context's.
void Map::draw(const Context& context) {
    static constexpr double kScale = 2.0;
    auto key = context.settings().sharedKey();
    auto& app = platform::ui::Application::shared();
    auto other = context_->sharedKey();
    auto n = static_cast<int>(kScale);
    if (app.shared()) draw(key, other, n);
}
""",
        "src/cli/main.cpp": """int main() {
    static std::mutex runnerMutex;
    auto& store = SettingsManager::sharedManager();
}
""",
    }
    expect("the one way", sound, 0, [])

    # Each way back to a process's object, one planted file each.
    planted = [
        ("a new shared accessor", "class Cache {\npublic:\n    static Cache& sharedCache();\n};\n",
         "src/engine/Planted.hpp:3: shared-accessor: Cache::sharedCache"),
        ("a call of a listed accessor in a new place",
         "class UserDefaults { public: static UserDefaults& standard(); };\n"
         "void save() {\n    platform::UserDefaults::standard().set(1);\n}\n",
         "src/engine/Planted.hpp:3: shared-accessor: UserDefaults::standard"),
        ("a free accessor", "Registry& sharedRegistry();\n", "src/engine/Planted.hpp:1: shared-accessor: sharedRegistry"),
        ("a static local", "Registry& registry() {\n    static Registry registry;\n    return registry;\n}\n",
         "src/engine/Planted.hpp:2: process-wide-static: static registry in registry"),
        ("a variable at namespace scope", "namespace engine {\nstd::mutex tilesMutex;\n}\n",
         "src/engine/Planted.hpp:2: process-wide-static: static tilesMutex"),
        ("a variable in an unnamed namespace", "namespace {\nstd::atomic<bool> offline{false};\n}\n",
         "src/engine/Planted.hpp:2: process-wide-static: static offline"),
        ("a static data member", "class Tiles {\n    static inline std::vector<int> pending;\n};\n",
         "src/engine/Planted.hpp:2: process-wide-static: static pending"),
        ("a static data member defined", "std::map<int, int> Tiles::pending_ = {};\n",
         "src/engine/Planted.hpp:1: process-wide-static: static pending_"),
    ]
    for name, text, needle in planted:
        expect(name, dict(sound, **{"src/engine/Planted.hpp": text}), 1, [needle])

    # A listed place passes; once gone, its stale line fails so the list only shrinks.
    old = "void Tiles::load() {\n    auto& settings = KZJSettings::sharedSettings();\n}\n"
    declared = {"src/engine/KZJSettings.hpp": "class KZJSettings { static KZJSettings& sharedSettings(); };\n"}
    listed = ("shared-accessor\tsrc/engine/KZJSettings.hpp\tKZJSettings::sharedSettings\n"
              "shared-accessor\tsrc/engine/Tiles.cpp\tKZJSettings::sharedSettings\n")
    expect("a listed place", dict(sound, **declared, **{"src/engine/Tiles.cpp": old}), 0, [], listed)
    expect("a listed place gone", dict(sound, **declared, **{"src/engine/Tiles.cpp": "\n"}), 1,
           ["is listed but no longer there"], listed)
    expect("a second one beside a listed place", dict(sound, **declared, **{"src/engine/Tiles.cpp": old + old}), 1,
           ["src/engine/Tiles.cpp:5: shared-accessor: KZJSettings::sharedSettings"], listed)

    code, out = run(script, source)
    if code != 0:
        failures.append(f"the checkout itself: exit {code}, output:\n{out}")

    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
