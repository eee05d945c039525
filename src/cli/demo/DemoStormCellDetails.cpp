/*
 * Answers storm-cell detail requests with a small XML document whose numbers are computed from the
 * cell id, so nothing is stored or read from disk. The route takes the id from the path and passes
 * it to `document`, which checks it, seeds a generator with it and draws one value per attribute.
 * An empty document means a refused id, which the route turns into a 404.
 */
#include "cli/demo/DemoStormCellDetails.hpp"

#include <cstdint>
#include <cstdio>
#include <regex>

#include <httplib.h>

#include "cli/demo/DemoService.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

/// A small deterministic generator seeded by the id, so a cell always shows the same values.
class Values {
public:
    explicit Values(const std::string& id) {
        for (unsigned char c : id) state_ = (state_ ^ c) * 1099511628211ULL;
    }
    // Advances the state on each call, so a value depends on the id and on how many draws came
    // before it.
    double next(double low, double high) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly; divided by 2^53 they give a fraction from 0 to
        // just under 1.
        return low + (high - low) * static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    std::uint64_t state_ = 1469598103934665603ULL;
};

std::string attribute(const char* name, double value, const char* format) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::string(" ") + name + "=\"" + buffer + "\"";
}

}  // namespace

std::string DemoStormCellDetails::document(const std::string& cellId) {
    static const std::regex demoId("QZ[0-9]{1,6}");
    // The whole id must match: "QZ12" passes, "QZ1234567" does not. What passes needs no XML
    // escaping below.
    if (!std::regex_match(cellId, demoId)) return {};
    Values v(cellId);
    std::string cell = "<StormCell id=\"" + cellId + "\"";
    for (const char* index : {"hs", "tp", "hp", "wp", "lp", "fp"}) cell += attribute(index, v.next(0, 10.99), "%.0f");
    struct Range {
        const char* name;
        double low, high;
        const char* format;
    } ranges[] = {
        {"mc", 200, 4200, "%.1f"}, {"mn", -250, 0, "%.1f"},    {"mi", -9, 2, "%.1f"},      {"s1", 2, 20, "%.1f"},
        {"s6", 8, 40, "%.1f"},     {"h3", 50, 500, "%.0f"},    {"fh", 2800, 4600, "%.0f"}, {"eh", 0, 6, "%.2f"},
        {"vil", 10, 75, "%.2f"},   {"hz", 2000, 9000, "%.0f"}, {"h5", 1500, 8000, "%.0f"}, {"r2", 25, 65, "%.1f"},
        {"mz", 45, 72, "%.1f"},    {"mh", 0, 3.5, "%.2f"},     {"posh", 0, 100, "%.0f"},   {"poh", 0, 100, "%.0f"},
        {"prate", 5, 120, "%.1f"}, {"etop", 6, 16, "%.1f"},    {"sv", 50, 1500, "%.0f"},   {"mv", 5, 40, "%.1f"},
        {"mg", 0, 0.02, "%.4f"},   {"t1", 0, 0.03, "%.4f"},    {"ct", 0, 30, "%.1f"},
    };
    // Drawn in table order: inserting or moving a row changes the values of the rows after it.
    for (const auto& r : ranges) cell += attribute(r.name, v.next(r.low, r.high), r.format);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StormCells>" + cell + "/></StormCells>\n";
}

// Call before `DemoService::start`, whose catch-all route would otherwise match these paths first.
void DemoStormCellDetails::install(DemoService& service) {
    service.server().Get(R"(/wxsvc/201303/en-us/[^/]*/+([^/]+)/stormcells\.xml)", [](const httplib::Request& request,
                                                                                     httplib::Response& response) {
        const std::string body = document(request.matches[1]);
        if (body.empty()) {
            response.status = 404;
            response.set_content("<html><head><title>Not found</title></head><body>No such cell</body></html>",
                                 "text/html");
            return;
        }
        response.set_content(body, "text/xml");
    });
}

}  // namespace demo
