#!/usr/bin/env python3
"""scripts/check-doc-names on small planted trees: names the code has pass (identifiers,
members, namespaces, literal keys, module files, selectors, call chains, tests), paths,
commands and texts are not taken for names, a name only in a comment, a missing member and a
missing name fail, the allow-list passes what it lists with a reason and refuses a line
without one or a stale one, and the real checkout passes."""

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
