/*
 * Keeps a ring buffer of free-memory fractions, one slot per point of width, and paints it as a
 * graph. A repeating timer calls updateQueue, which overwrites the oldest slot, and then asks for
 * a redraw; drawRect reads the slots back through columnSample. lastIndex_ marks the newest slot
 * for both writer and reader, so createQueueContainer resets it together with the values.
 */
#include "engine/forecast/widgets/KZJMemoryMonitor.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <cairo.h>

#include "engine/forecast/ForecastText.hpp"
#include "platform/ui/TextLayout.hpp"

namespace engine {

KZJMemoryMonitor::KZJMemoryMonitor(platform::ui::Rect frame, Sampler sampler)
    : View(frame), sampler_(sampler ? std::move(sampler) : Sampler(&KZJMemoryMonitor::systemFreeFraction)) {
    setBackgroundColor(platform::ui::Color::rgba(0, 0, 0, 0.6));
    createQueueContainer();
    // The timer is invalidated when the view goes, so it never calls a gone monitor.
    drawTimer_ = platform::Timer::scheduled(1.0, true, [this](platform::Timer&) {
        updateQueue();
        setNeedsDisplay();
    });
}

KZJMemoryMonitor::~KZJMemoryMonitor() {
    drawTimer_->invalidate();
}

void KZJMemoryMonitor::setMonitorFrame(platform::ui::Rect frame) {
    setFrame(frame);
    createQueueContainer();
}

void KZJMemoryMonitor::createQueueContainer() {
    const double width = std::round(frame().width());
    // Testing !(width > 0) also refuses a NaN width; the previous history then stays in place.
    if (!(width > 0) || width > 1e6) return;
    // Slots start at 1.0, fully free, which draws as a column of no height until a real sample
    // replaces it.
    values_.assign(static_cast<std::size_t>(width), 1.0f);
    lastIndex_ = -1;
    hasSample_ = false;
}

void KZJMemoryMonitor::updateQueue() {
    if (values_.empty()) return;
    // Starting from -1 puts the first sample in slot 0; with 320 slots, slot 319 is followed by
    // slot 0 again.
    lastIndex_ = (lastIndex_ + 1) % static_cast<long>(values_.size());
    const double sample = sampler_();
    values_[static_cast<std::size_t>(lastIndex_)] = std::isfinite(sample) ? static_cast<float>(sample) : 1.0f;
    hasSample_ = true;
}

double KZJMemoryMonitor::columnSample(std::size_t column) const {
    if (values_.empty()) return 1.0;
    // The slot after the newest is the oldest: with 5 slots and lastIndex_ 1, columns 0 to 4 read
    // slots 2, 3, 4, 0, 1.
    const auto position = (static_cast<std::size_t>(lastIndex_ + 1) + column) % values_.size();
    return values_[position];
}

double KZJMemoryMonitor::systemFreeFraction() {
    std::ifstream meminfo("/proc/meminfo");
    double free = 0, used = 0;
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        double kb = 0;
        fields >> name >> kb;
        if (name == "MemFree:") free = kb;
        if (name == "Active:" || name == "Inactive:" || name == "Unevictable:" || name == "SUnreclaim:" ||
            name == "KernelStack:" || name == "PageTables:")
            used += kb;
    }
    // When the file cannot be read both sums stay 0, and 1.0 is returned instead of dividing by
    // zero.
    return free + used > 0 ? free / (free + used) : 1.0;
}

void KZJMemoryMonitor::drawRect(_cairo* cr, platform::ui::Rect) {
    const auto b = bounds();
    const auto& bg = backgroundColor();
    cairo_save(cr);
    cairo_set_source_rgba(cr, bg.r, bg.g, bg.b, bg.a);
    cairo_rectangle(cr, b.x(), b.y(), b.width(), b.height());
    cairo_fill(cr);
    cairo_set_source_rgba(cr, lineColor_.r, lineColor_.g, lineColor_.b, lineColor_.a);
    cairo_set_line_width(cr, 1);
    if (hasSample_) {
        const double h = b.height();
        for (std::size_t i = 0; i < values_.size(); ++i) {
            const double x = b.x() + static_cast<double>(i);
            cairo_move_to(cr, x, h);
            // y grows downward, so the column rises from the bottom by the share that is not free:
            // at height 40 and a fraction of 0.25 it runs from 40 up to 10.
            cairo_line_to(cr, x, columnSample(i) * h);
        }
        cairo_stroke(cr);
        platform::ui::TextStyle style;
        style.font = platform::ui::Font("Arial", 15);
        style.color = platform::ui::Color::white();
        const std::string text = forecast_text::fixed(values_[static_cast<std::size_t>(lastIndex_)] * 100.0, 1) + " %";
        platform::ui::TextLayout layout(text, style, 0);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        // The text's baseline sits 13 points down.
        layout.draw(cr, {2, 13 - style.font.ascender()});
    }
    cairo_restore(cr);
}

}  // namespace engine
