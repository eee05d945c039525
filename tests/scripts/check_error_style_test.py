#!/usr/bin/env python3
"""scripts/check-error-style on small planted trees: each retired error style is refused (also
in a call wrapped over several lines, and through a wrapper), the one style passes, a listed
place passes until it is converted (then its stale line fails), and the real checkout passes."""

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
        with open(os.path.join(root, "scripts", "error-style-baseline.txt"), "w") as f:
            f.write(baseline)


def run(script, root, *extra):
    result = subprocess.run([sys.executable, script, *extra, root], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    source = sys.argv[1]
    script = os.path.join(source, "scripts", "check-error-style")
    failures = []

    def expect(name, files, code, needles, baseline=None):
        root = tempfile.mkdtemp(prefix="check-error-style-")
        try:
            plant(root, files, baseline)
            got, out = run(script, root)
            missing = [n for n in needles if n not in out]
            if got != code or missing:
                failures.append(f"{name}: exit {got}, missing {missing}, output:\n{out}")
        finally:
            shutil.rmtree(root)

    # The one style, and look-alikes that are no error style: locals, state, comments.
    sound = {
        "src/platform/net/Fetch.hpp": """#pragma once
platform::Result<std::string> fetch(const std::string& url);
void fetchAsync(const std::string& url, std::function<void(platform::Result<std::string>)> completion);
class FetchDelegate {
    virtual void fetchDidFail(Fetch& fetch, const platform::Error& error) = 0;
};
""",
        "src/engine/services/Tiles.cpp": """void Tiles::changed() {
    platform::postNotification(center, gDidUpdateTiles);
    inline constexpr platform::NotificationKind<int> gChangeRadarGridTypeNotification{"changeRadarGridType"};
    failure.userInfo = {{"engineDomain", domain}};
    platform::NotificationCenter::defaultCenter().post(gLoopStateDidChangeNotificationName,
                                                       static_cast<const platform::ui::View*>(this));
    loop_.post([&, self = shared_from_this()](int a, int b) { self->apply(a, b, "x, {{y}}"); });
    platform::postNotification(center, kAudioSessionInterruptionNotification, this,
                               AudioSessionInterruptionType::Began);
}
""",
        "src/engine/services/Store.cpp": """// Once a std::variant<T, std::string> and a bool f(std::string& error).
platform::Result<Image> Store::image(const std::string& name) {
    if (name.empty()) {
        platform::log("Store: an image without a name");
        return platform::Error{kDomain, 1, "no name"};
    }
    const double scale = std::log(2.0);
    recorder.log("asked");
    return {};
}
void Store::remember() {
    std::optional<platform::Error> lastError;
    platform::Error* kept = &errors_.back();
    const std::optional<platform::Error>& lastError() const { return lastError_; }
}
""",
    }
    expect("the one style", sound, 0, [])

    # Each retired style, one planted line each (one-line and wrapped signatures).
    planted = [
        ("value and error side by side",
         "using Completion = std::function<void(std::vector<Placemark>, std::optional<platform::Error>)>;\n",
         "src/app/Planted.hpp:1: optional-error-pair:"),
        ("an alias for a maybe-error", "using Error = std::optional<platform::Error>;\n",
         "src/app/Planted.hpp:1: optional-error-pair:"),
        ("an error out-parameter",
         "static std::shared_ptr<Image> fromData(std::string_view bytes, platform::Error* error = nullptr);\n",
         "src/app/Planted.hpp:1: error-out-parameter:"),
        ("a wrapped error out-parameter",
         "bool loadReply(std::string_view body,\n              Error* error);\n",
         "src/app/Planted.hpp:2: error-out-parameter:"),
        ("a text as the error alternative",
         "std::variant<RunnerOptions, std::string> parseRunnerOptions(const std::vector<std::string>& args);\n",
         "src/app/Planted.hpp:1: variant-string-error:"),
        ("a flag and a text out",
         "bool readText(const std::filesystem::path& path, std::string& text, std::string& error);\n",
         "src/app/Planted.hpp:1: bool-string-error:"),
        ("a post by a written-out name", "    center.post(\"gDidUpdateTiles\");\n",
         "src/app/Planted.hpp:1: notification-by-literal:"),
        ("an observer by a written-out name",
         "    auto token = center.addObserver(\"updateCalloutTable\", nullptr, callback);\n",
         "src/app/Planted.hpp:1: notification-by-literal:"),
        ("a notification made from a written-out name", "    center.post(platform::Notification{\"x\", this});\n",
         "src/app/Planted.hpp:1: notification-by-literal:"),
        ("a payload as JSON", "    center().post(kRestartApp, sender, {{kKeyStation, station}});\n",
         "src/app/Planted.hpp:1: notification-json-payload:"),
        ("a notice filled with JSON", "    notice.userInfo = {{kKeyWidth, printed}};\n",
         "src/app/Planted.hpp:1: notification-json-payload:"),
        ("a wrapped post with JSON on its next line",
         "void begin() {\n    NotificationCenter::defaultCenter().post(\n        kInterruption, this,\n"
         "        {{kInterruptionTypeKey, 1}});\n}\n",
         "src/app/Planted.hpp:2: notification-json-payload:"),
        ("a payload built elsewhere", "    center.post(name, nullptr, wrapPointFrom(recognizer));\n",
         "src/app/Planted.hpp:1: notification-json-payload:"),
        ("a wrapper forwarding its own JSON",
         "void post(const char* name, nlohmann::json userInfo = nlohmann::json::object()) {\n"
         "    if (owner) NotificationCenter::defaultCenter().post(name, owner,\n"
         "                                                        std::move(userInfo));\n}\n",
         "src/app/Planted.hpp:2: notification-json-payload:"),
        ("a log line and an empty value", "    if (!file) {\n        platform::log(\"no file\");\n        return {};\n    }\n",
         "src/app/Planted.hpp:2: log-and-return-empty:"),
        ("a wrapped log line and no value",
         "    if (!ok) {\n        platform::log(\"cannot store the token in \" +\n                      folder);\n\n"
         "        return std::nullopt;\n    }\n",
         "src/app/Planted.hpp:2: log-and-return-empty:"),
        ("a log line and nothing on one line", "    if (!image) { log(\"no image; \" + name); return nullptr; }\n",
         "src/app/Planted.hpp:1: log-and-return-empty:"),
        ("a log line and an empty text", "    platform::log(\"no text\");\n    return std::string();\n",
         "src/app/Planted.hpp:1: log-and-return-empty:"),
        ("a log line and an empty typed value",
         "    if (!image) {\n        platform::log(\"no image\");\n        return std::shared_ptr<Image>();\n    }\n",
         "src/app/Planted.hpp:2: log-and-return-empty:"),
        ("a log line and an empty optional",
         "    platform::log(\"no name\");\n    return std::optional<std::string>{};\n",
         "src/app/Planted.hpp:1: log-and-return-empty:"),
        ("a log line behind a flag and nothing",
         "    if (logErrors) platform::log(\"ERROR: no layer '\" + id + \"'\");\n    return std::nullopt;\n",
         "src/app/Planted.hpp:1: log-and-return-empty:"),
        ("a wrapped post by a written-out name", "    center.post(\n        \"gDidUpdateTiles\", this);\n",
         "src/app/Planted.hpp:1: notification-by-literal:"),
    ]
    for name, line, needle in planted:
        expect(name, dict(sound, **{"src/app/Planted.hpp": line}), 1, [needle])

    # A listed place passes; once converted, its stale line fails so the list only shrinks.
    old = "bool readText(const std::filesystem::path& path, std::string& text, std::string& error) {\n"
    listed = "bool-string-error\tsrc/engine/opengl/Tools.cpp\t" + old.strip() + "\n"
    expect("a listed place", dict(sound, **{"src/engine/opengl/Tools.cpp": old}), 0, [], listed)
    expect("a listed place converted", dict(sound, **{"src/engine/opengl/Tools.cpp": "\n"}), 1,
           ["is listed but no longer there"], listed)
    expect("a second one beside a listed place",
           dict(sound, **{"src/engine/opengl/Tools.cpp": old + old}), 1,
           ["src/engine/opengl/Tools.cpp:2: bool-string-error:"], listed)

    # A new log-and-return-empty with the very text of a listed one is still refused: the
    # list excuses each place once, not the text.
    logged = "    platform::log(\"WARNING! Cannot load image \" + fileName);\n    return nullptr;\n"
    listedLog = ("log-and-return-empty\tsrc/engine/services/Image.cpp\t"
                 "platform::log(\"WARNING! Cannot load image \" + fileName);\n")
    expect("a listed log line", dict(sound, **{"src/engine/services/Image.cpp": logged}), 0, [], listedLog)
    expect("a second log line like a listed one",
           dict(sound, **{"src/engine/services/Image.cpp": logged + logged}), 1,
           ["src/engine/services/Image.cpp:3: log-and-return-empty:"], listedLog)

    code, out = run(script, source)
    if code != 0:
        failures.append(f"the checkout itself: exit {code}, output:\n{out}")

    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
