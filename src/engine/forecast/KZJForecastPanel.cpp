/*
 * Lays out the panel from top to bottom: the current observation, a row of day columns and the
 * hourly chart, with a running y that each present block moves down. Each call of setForecasts
 * throws away the old content view and builds a new one, so no label is updated in place and a
 * change of units or size shows only after the next call. The records are read during the call and
 * not kept.
 */
#include "engine/forecast/KZJForecastPanel.hpp"

#include <algorithm>

#include "platform/ui/Font.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::TextAlignment;

namespace {

const Color kPanelColor = Color::rgb255(16, 42, 84);
const Color kRowColor = Color::rgb255(28, 60, 112);
const Color kDimText = Color::rgb255(176, 198, 236);

}  // namespace

KZJForecastPanel::KZJForecastPanel(Rect frame, const KZJSettings& settings) : View(frame), settings_(settings) {
    setBackgroundColor(kPanelColor);
}

// Adds the new label to content_ itself, so content_ must exist before the first call. Frames are
// in the content view's coordinates, and the caller gets the label back only to set its text or
// colour.
std::shared_ptr<platform::ui::Label> KZJForecastPanel::label(Rect frame, double size, bool bold,
                                                             TextAlignment alignment) {
    auto label = std::make_shared<platform::ui::Label>(frame);
    label->setFont(platform::ui::Font(bold ? "OpenSans-Bold" : "OpenSans", size));
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(alignment);
    label->setAdjustsFontSizeToFitWidth(true);
    // Long texts shrink to at most 60 percent of the given size, for example from 10 to 6 points
    // for a day's phrase.
    label->setMinimumScaleFactor(0.6);
    content_->addSubview(label);
    return label;
}

void KZJForecastPanel::setForecasts(const std::shared_ptr<KZJDailyForecast>& current,
                                    const std::vector<std::shared_ptr<KZJDailyForecast>>& days,
                                    const std::vector<std::shared_ptr<KZJHourlyForecast>>& hours) {
    // Removing the one content view takes all earlier labels and the old chart with it; before the
    // first call there is none.
    if (content_) content_->removeFromSuperview();
    content_ = std::make_shared<platform::ui::View>(bounds());
    content_->setBackgroundColor(Color::clear());
    addSubview(content_);
    const double W = bounds().width();
    const bool celsius = KZJBaseForecast::celsius(settings_);

    // The current observation: the temperature large, the summary rows beside it.
    double y = 8;
    // Without a current observation y stays at 8 and the day row moves up to the top.
    if (current) {
        label({12, y, W * 0.4, 56}, 40, true, TextAlignment::Left)
            ->setText(current->formattedTemperatureWithSymbol(true, settings_));
        auto feels = label({12, y + 56, W * 0.4, 18}, 12, false, TextAlignment::Left);
        feels->setText(current->formattedFeelsLikeWithSymbol(true, settings_));
        feels->setTextColor(kDimText);
        double rowY = y + 4;
        for (const auto& key : KZJDailyForecast::currentConditionOrderedKeys()) {
            const auto it = current->currentCondition.find(key);
            // A key missing from the summary leaves no gap, since rowY advances only for rows that
            // are drawn.
            if (it == current->currentCondition.end()) continue;
            auto caption = label({W * 0.45, rowY, W * 0.22, 18}, 12, false, TextAlignment::Left);
            caption->setText(key);
            caption->setTextColor(kDimText);
            label({W * 0.67, rowY, W * 0.31, 18}, 12, true, TextAlignment::Right)->setText(it->second);
            rowY += 18;
        }
        // Four rows of 18 starting at 12 end at 84, and the feels-like line ends at 82, so moving
        // y from 8 to 92 clears both columns.
        y += 84;
    }

    // The coming days, one column each.
    const std::size_t dayCount = std::min(days.size(), kDaysShown);
    // An empty list skips the row and also keeps the column width from being divided by zero.
    if (dayCount > 0) {
        // The row is only a backdrop. The day labels are its siblings in content_, added after it
        // so that they lie on top, which is why their x starts at 8 again.
        auto row = std::make_shared<platform::ui::View>(Rect{8, y, W - 16, 74});
        row->setBackgroundColor(kRowColor);
        row->layer().setCornerRadius(6);
        content_->addSubview(row);
        // Fewer days get wider columns: at a width of 320, five days take 60.8 each and two take
        // 152.
        const double column = (W - 16) / static_cast<double>(dayCount);
        for (std::size_t i = 0; i < dayCount; ++i) {
            // The shown entries of the list are dereferenced unchecked, so the caller must pass no
            // null records; the same holds for the hours below.
            const auto& day = *days[i];
            const double x = 8 + column * static_cast<double>(i);
            label({x, y + 4, column, 18}, 13, true, TextAlignment::Center)->setText(day.dayOfWeek(false));
            const int high = celsius ? day.maxC : day.maxF, low = celsius ? day.minC : day.minF;
            label({x, y + 24, column, 20}, 15, true, TextAlignment::Center)
                ->setText(std::to_string(high) + "\u00B0/" + std::to_string(low) + "\u00B0");
            auto phrase = label({x + 2, y + 48, column - 4, 20}, 10, false, TextAlignment::Center);
            phrase->setText(day.shortPhrase.value_or(""));
            phrase->setTextColor(kDimText);
        }
        y += 82;
    }

    // The coming hours as a chart of temperature and dew point.
    const std::size_t hourCount = std::min(hours.size(), kHoursCharted);
    // The chart is created even without hours, so hourlyGraph() has one after each call. It takes
    // the height that is left but at least 120: with both blocks above, y is 174, and in a panel
    // 250 high the chart reaches below the bottom edge.
    hourlyGraph_ = GraphView::create({0, y, W, std::max(120.0, bounds().height() - y)});
    if (hourCount > 0) {
        std::vector<float> temperatures, dewPoints;
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < hourCount; ++i) {
            const auto& hour = *hours[i];
            temperatures.push_back(static_cast<float>(hour.formatedTemperature(settings_)));
            dewPoints.push_back(static_cast<float>(celsius ? hour.dewPntC : hour.dewPntF));
            // Each third hour gets a label, so twelve hours show those at 0, 3, 6 and 9. The
            // blanks in between keep one title per point.
            labels.push_back(i % 3 == 0 ? hour.formatedHour() : std::string());
        }
        hourlyGraph_->setPoints(dewPoints, "dew");
        hourlyGraph_->setColor(Color::rgb255(120, 200, 255), "dew");
        hourlyGraph_->setTitle("Dew", "dew");
        hourlyGraph_->setPoints(temperatures, "temp");
        hourlyGraph_->setColor(Color::rgb255(255, 170, 60), "temp");
        hourlyGraph_->setTitle("Temp", "temp");
        hourlyGraph_->setGraphXMargin(6);
        hourlyGraph_->refreshMinMaxValues();
        hourlyGraph_->setXAxisTitles(labels);
        // The title takes the first hour's date, even when the charted hours run past midnight.
        hourlyGraph_->setGraphTitle(hours.front()->formatedDate(), true);
    }
    content_->addSubview(hourlyGraph_);
}

}  // namespace engine
