#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/View.hpp"

namespace engine {

/// A debug strip graphing the machine's free-memory fraction once a second: one column per
/// point of its width, oldest at the left, with the newest value written as a percentage.
/// Touches pass through it.
class KZJMemoryMonitor : public platform::ui::View {
public:
    /// The free fraction: free ÷ (free + active + inactive + wired) pages.
    using Sampler = std::function<double()>;

    explicit KZJMemoryMonitor(platform::ui::Rect frame, Sampler sampler = {});
    ~KZJMemoryMonitor() override;

    /// Restarts the history for the new width (a width of 0 keeps the old one).
    void setMonitorFrame(platform::ui::Rect frame);
    const platform::ui::Color& lineColor() const { return lineColor_; }
    void setLineColor(const platform::ui::Color& v) { lineColor_ = v; }

    std::size_t size() const { return values_.size(); }
    long lastIndex() const { return lastIndex_; }
    /// The sample drawn in column i (oldest first).
    double columnSample(std::size_t column) const;
    /// Takes one sample (what the timer does every second).
    void updateQueue();

    /// The free fraction from /proc/meminfo: MemFree over MemFree, Active, Inactive and the
    /// memory the kernel cannot reclaim (Unevictable, SUnreclaim, KernelStack, PageTables).
    static double systemFreeFraction();

    bool pointInside(platform::ui::Point) const override { return false; }
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    void createQueueContainer();

    Sampler sampler_;
    std::vector<float> values_;
    long lastIndex_ = -1;
    bool hasSample_ = false;
    std::shared_ptr<platform::Timer> drawTimer_;
    platform::ui::Color lineColor_ = platform::ui::Color::rgba(0.8, 1.0, 0.8, 1);
};

}  // namespace engine
