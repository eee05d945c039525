#pragma once

#include <functional>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

class TableView;

/// The spinner above a table's first row that a pull-down starts. Pulling the content
/// down past `kTriggerDistance` and letting go begins refreshing and sends the value-
/// changed actions; the content then rests below the spinner until `endRefreshing`.
class RefreshControl : public View {
public:
    using Action = std::function<void(RefreshControl&)>;
    static constexpr double kHeight = 60;
    static constexpr double kTriggerDistance = 80;

    RefreshControl();
    ~RefreshControl() override;

    /// Runs on every pull that begins refreshing (not on `beginRefreshing`).
    void addValueChangedAction(Action action) { actions_.push_back(std::move(action)); }

    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();

    void drawRect(_cairo* cr, Rect rect) override;

private:
    friend class TableView;
    void attach(TableView* table);
    /// The table's hook: the finger lifted with the content pulled `distance` down.
    void pullEnded(double distance);
    void startSpinning();
    void stopSpinning();

    TableView* table_ = nullptr;
    std::vector<Action> actions_;
    bool refreshing_ = false;
    int phase_ = 0;
    platform::TimerId spinTimer_ = 0;
};

}  // namespace platform::ui
