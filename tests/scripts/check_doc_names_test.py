#!/usr/bin/env python3
"""scripts/check-doc-names on small planted trees: names the code has pass (identifiers,
members, namespaces, literal keys, module files, selectors, call chains, tests), commands and
texts are not taken for names, a name only in a comment, a missing member and a missing name
fail; a member is checked against its own class (bases, nested types and enums, aliases and
member function pointers counted; parameters, locals and another class's members not); paths
must exist and a name put in a file must be in it; the allow-list passes what it lists with a
reason and refuses a line without one or a stale one, and the real checkout passes."""

import os
import shutil
import subprocess
import sys
import tempfile

CODE = {
    "src/engine/KZJFacade.hpp": """#pragma once
namespace engine {
/// OnlyInComment is named here and nowhere else.
class KZJFacade {
public:
    static KZJFacade& create(int frame);
    void getProvider(const char* name, int completion);
    int apiPathForProvider(int path);
    const char* key() const { return "StationKeyURL"; }
};
}  // namespace engine
""",
    "src/platform/ui/Color.hpp": """#pragma once
namespace platform::ui {
struct Color {
    double red;
    static Color shared();
    Color& dimmed();
};
}  // namespace platform::ui
""",
    "src/engine/KZJFacade.cpp": """#include "engine/KZJFacade.hpp"
namespace engine {
KZJFacade& KZJFacade::create(int) { static KZJFacade f; return f; }
}  // namespace engine
""",
    "src/app/FeedAssembly.cpp": "int assembleRows() { return 0; }\n",
    "src/engine/Queues.hpp": """#pragma once
#include <functional>
namespace engine {
class KZJFacade;
/// A forward declaration above names KZJFacade in this file: its members are not here.
class Base {
public:
    virtual void cancel();
};
class KZJDebouncer : public Base {
public:
    void debounceOperation(int operation);
    enum Mode { kQuiet, kLoud };
    enum class Speed { Slow, Fast };
    struct Options {
        int burst = 0;
    };
    using Callback = std::function<void(int queued)>;
    int (*make)(int size) = nullptr;
private:
    void timeout() { int pending = 0; (void)pending; }
    int count_ = 0;
};
class KZJStack {
public:
    void pushOperation(int operation);
};
using KZJQueueAlias = KZJDebouncer;
}  // namespace engine
""",
    "tests/app/FeedTest.cpp": "TEST(FeedAssemblyTest, KeepsTheOrder) {}\n",
}

SOUND_DOC = """# Notes

`KZJFacade::create(frame)` makes one; `engine::KZJFacade`, `platform::ui::Color`,
`platform::ui::Color::red` and `Color::shared().dimmed()` are there; `getProvider:completion:`
and `apiPath:forProvider:` are methods; `KZJFacade` keys `StationKeyURL`; `FeedAssembly`
(the module), `FeedAssemblyTest.KeepsTheOrder` (a test), `std::vector<KZJFacade>`
(foreign), `KZJFacade&`.

Not names: `scripts/test`, `--window`, `"quoted Text"`, `CI=true`, `STATION_UNITY`, `menu`,
`KZJFacade.hpp`, `mailto:`, `tap "Weather"`, `…Locked`.

```
`NotInTheCode` inside a fenced block is left alone
```
"""


def plant(root, docs, allowed=None):
    files = dict(CODE)
    files.update(docs)
    if allowed is not None:
        files["scripts/doc-names-allowed.txt"] = allowed
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def main():
    source = sys.argv[1]
    script = os.path.join(source, "scripts", "check-doc-names")
    failures = []

    def expect(name, docs, code, needles, allowed=None, absent=()):
        root = tempfile.mkdtemp(prefix="check-doc-names-")
        try:
            plant(root, docs, allowed)
            result = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
            out = result.stdout
            missing = [n for n in needles if n not in out]
            present = [n for n in absent if n in out]
            if result.returncode != code or missing or present:
                failures.append(
                    f"{name}: exit {result.returncode}, missing {missing}, unexpected {present}, output:\n{out}")
        finally:
            shutil.rmtree(root, ignore_errors=True)

    expect("names the code has", {"README.md": SOUND_DOC}, 0, [])
    expect(
        "names the code lacks",
        {"docs/arch/notes.md": "Ask `KZJFacade::red`, read `OnlyInComment`, call `setPresenter`,\n"
                               "use `platform::ui::Colour`, `refresh:withAnimation:` and `FeedAssemblyTest.Drops`.\n"},
        1,
        ["docs/arch/notes.md:1: `KZJFacade::red`: KZJFacade has no red in the code",
         "docs/arch/notes.md:1: `OnlyInComment`: OnlyInComment names nothing in the code",
         "docs/arch/notes.md:1: `setPresenter`: setPresenter names nothing in the code",
         "docs/arch/notes.md:2: `platform::ui::Colour`: Colour names nothing in the code",
         "docs/arch/notes.md:2: `refresh:withAnimation:`: no method refresh or refreshWithAnimation in the code",
         "docs/arch/notes.md:2: `FeedAssemblyTest.Drops`: Drops names nothing in the code"])
    expect("members are checked against their own class",
           {"docs/arch/queues.md": "`KZJDebouncer::debounceOperation`, `KZJDebouncer::cancel` (a base's),\n"
                                   "`KZJDebouncer::kLoud`, `KZJDebouncer::Speed::Fast`, `KZJDebouncer::Options::burst`,\n"
                                   "`KZJDebouncer::Callback`, `KZJDebouncer::make`, `KZJQueueAlias::timeout`,\n"
                                   "`engine::KZJStack`.\n"
                                   "`KZJDebouncer::pushOperation`, `KZJFacade::debounceOperation`, `KZJDebouncer::pending`,\n"
                                   "`KZJDebouncer::queued`, `KZJDebouncer::Fast`, `engine::assembleRows`.\n"},
           1,
           ["docs/arch/queues.md:5: `KZJDebouncer::pushOperation`: KZJDebouncer has no pushOperation in the code",
            "docs/arch/queues.md:5: `KZJFacade::debounceOperation`: KZJFacade has no debounceOperation in the code",
            "docs/arch/queues.md:5: `KZJDebouncer::pending`: KZJDebouncer has no pending in the code",
            "docs/arch/queues.md:6: `KZJDebouncer::queued`: KZJDebouncer has no queued in the code",
            "docs/arch/queues.md:6: `KZJDebouncer::Fast`: KZJDebouncer has no Fast in the code",
            "docs/arch/queues.md:6: `engine::assembleRows`: engine has no assembleRows in the code"],
           absent=["queues.md:1:", "queues.md:2:", "queues.md:3:", "queues.md:4:"])
    expect("paths and the places names are put in",
           {"docs/arch/places.md": "`src/engine/Queues.hpp`, `engine/Queues`, `app/FeedAssembly.cpp`, `Caches/`,\n"
                                   "`json_fwd.hpp`, `KZJStack` (`engine/Queues.hpp`), `assembleRows` in `src/app`.\n"
                                   "`src/engine/Gone.hpp`, `engine/Missing`, `Missing.hpp`.\n"
                                   "`KZJStack` (`app/FeedAssembly.cpp`), `assembleRows` in `src/engine`.\n"},
           1,
           ["docs/arch/places.md:3: `src/engine/Gone.hpp`: src/engine/Gone.hpp is no file or folder of the checkout",
            "docs/arch/places.md:3: `engine/Missing`: engine/Missing is no file or folder of the checkout",
            "docs/arch/places.md:3: `Missing.hpp`: Missing.hpp is no file or folder of the checkout",
            "docs/arch/places.md:4: `KZJStack`: KZJStack is not in app/FeedAssembly.cpp",
            "docs/arch/places.md:4: `assembleRows`: assembleRows is not in src/engine"],
           absent=["places.md:1:", "places.md:2:"])
    expect("a listed name passes", {"README.md": "The `createFromXib` operation is not built.\n"}, 0, [],
           allowed="createFromXib  # not built: there are no interface files\n")
    expect("a listed name needs a reason", {"README.md": "The `createFromXib` operation is not built.\n"}, 1,
           ["scripts/doc-names-allowed.txt:1: `createFromXib` has no reason"], allowed="createFromXib\n")
    expect("a stale listed name fails", {"README.md": "`KZJFacade` is there.\n"}, 1,
           ["scripts/doc-names-allowed.txt:2: `KZJFacade` is in the code or in no doc any more"],
           allowed="# header\nKZJFacade  # once missing\n")

    result = subprocess.run([sys.executable, script, source], capture_output=True, text=True)
    if result.returncode != 0:
        failures.append(f"the checkout: exit {result.returncode}, output:\n{result.stdout}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
