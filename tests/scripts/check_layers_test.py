#!/usr/bin/env python3
"""scripts/check-layers on small planted trees: it passes the real checkout, and fails on an
upward include (between sibling folders too), on a folder without a row and on a cycle in
the table."""

import os
import shutil
import subprocess
import sys
import tempfile

TABLE = """# Architecture
<!-- layers:begin -->
| folder | may include |
|---|---|
| `platform/foundation` | — |
| `platform/ui` | `platform/foundation` |
| `engine/services` | `platform/ui` |
<!-- layers:end -->
"""


def plant(root, files, table=TABLE):
    os.makedirs(os.path.join(root, "docs"), exist_ok=True)
    with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as f:
        f.write(table)
    for path, text in files.items():
        full = os.path.join(root, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(script, root):
    result = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    source = sys.argv[1]
    script = os.path.join(source, "scripts", "check-layers")
    failures = []

    def expect(name, files, code, needle, table=TABLE):
        root = tempfile.mkdtemp(prefix="check-layers-")
        try:
            plant(root, files, table)
            got, out = run(script, root)
            if got != code or needle not in out:
                failures.append(f"{name}: exit {got}, output:\n{out}")
        finally:
            shutil.rmtree(root)

    base = {
        "platform/foundation/Clock.hpp": "#pragma once\n",
        "platform/ui/View.hpp": '#pragma once\n#include "platform/foundation/Clock.hpp"\n',
        # Two rows down, through platform/ui: allowed.
        "engine/services/settings/Legend.cpp": '#include "platform/foundation/Clock.hpp"\n#include <vector>\n',
    }
    expect("downward includes", base, 0, "")
    expect("upward include", dict(base, **{"platform/foundation/Clock.cpp": '#include "platform/ui/View.hpp"\n'}), 1,
           "src/platform/foundation/Clock.cpp:1: platform/foundation may not include platform/ui/View.hpp (platform/ui)")
    expect("sideways include into a lower row's parent",
           dict(base, **{"platform/ui/Layer.cpp": '\n#include "engine/services/settings/Legend.hpp"\n',
                         "engine/services/settings/Legend.hpp": "#pragma once\n"}), 1,
           "src/platform/ui/Layer.cpp:2: platform/ui may not include engine/services/settings/Legend.hpp")
    expect("folder without a row", dict(base, **{"platform/gl/Context.cpp": "\n"}), 1,
           "src/platform/gl/Context.cpp: its folder has no row")
    expect("the map's columns: folder, what it holds, may include, page", base, 0, "",
           TABLE.replace("| folder | may include |\n|---|---|", "| folder | what it holds | may include | page |\n|---|---|---|---|")
           .replace("| `platform/foundation` | — |", "| `platform/foundation` | the run loop | — | [ui](arch/ui.md) |")
           .replace("| `platform/ui` | `platform/foundation` |", "| `platform/ui` | views | `platform/foundation` | [ui](arch/ui.md) |")
           .replace("| `engine/services` | `platform/ui` |", "| `engine/services` | services | `platform/ui` | [s](arch/s.md) |"))
    expect("cycle in the table", base, 1, "the layer table has a cycle",
           TABLE.replace("| `platform/foundation` | — |", "| `platform/foundation` | `engine/services` |"))

    # Sibling folders of one parent each have a row, so the table orders them like any
    # others: an include back up among them fails, and a new sibling must get a row.
    siblings = TABLE.replace(
        "| `engine/services` | `platform/ui` |",
        "| `engine/base/util` | `platform/ui` |\n| `engine/base/settings` | `engine/base/util` |")
    nested = {
        "platform/foundation/Clock.hpp": "#pragma once\n",
        "platform/ui/View.hpp": '#pragma once\n#include "platform/foundation/Clock.hpp"\n',
        "engine/base/util/Constants.hpp": '#pragma once\n#include "platform/ui/View.hpp"\n',
        "engine/base/settings/Settings.hpp": '#pragma once\n#include "engine/base/util/Constants.hpp"\n',
    }
    expect("sibling folders in order", nested, 0, "", siblings)
    expect("include back up among sibling folders",
           dict(nested, **{"engine/base/util/Constants.cpp": '#include "engine/base/settings/Settings.hpp"\n'}), 1,
           "src/engine/base/util/Constants.cpp:1: engine/base/util may not include engine/base/settings/Settings.hpp"
           " (engine/base/settings)", siblings)
    expect("sibling folder without a row", dict(nested, **{"engine/base/images/Image.cpp": "\n"}), 1,
           "src/engine/base/images/Image.cpp: its folder has no row", siblings)

    code, out = run(script, source)
    if code != 0:
        failures.append(f"the checkout itself: exit {code}, output:\n{out}")

    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
