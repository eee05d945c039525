#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
class ScrollView;
}

namespace engine {

class GeoObject;

/// The view that explains one geo object inside the callout. An object makes its own cell
/// (`GeoObject::createCalloutViewCell`) with `create<Cell>(object)`, which keeps the object
/// and runs `setViewContent` to build the labels and set the frame; the frame's height is
/// the cell's row height. The callout asks the first cell of a section for the section's
/// header height and view, and the first cell of the first section for its title.
///
/// Rows of caption and value share one frame: the caption tagged with the row's number
/// (bold 12), the value with the number + 1000 (regular 12), both white on clear. Rows are
/// filled by tag, so a row that was never laid out stays absent when its data is set.
class GeoObjectInfoCell : public platform::ui::View {
public:
    static constexpr long kValueTagOffset = 1000;

    /// A cell of the given class for `object`, its content built.
    template <class Cell, class... Args>
    static std::shared_ptr<Cell> create(std::shared_ptr<GeoObject> object, Args&&... args) {
        auto cell = std::shared_ptr<Cell>(new Cell(std::forward<Args>(args)...));
        cell->geoObject_ = std::move(object);
        cell->setViewContent();
        keepRowsOnALineApart(*cell);
        return cell;
    }

    const std::shared_ptr<GeoObject>& geoObject() const { return geoObject_; }

    /// Builds the labels and sets the frame; the base has none and a zero frame.
    virtual void setViewContent() { setFrame({}); }
    virtual double heightForHeaderInSection(long section) const;
    /// The callout's title for this many items (sections x cells of the first section).
    virtual std::optional<std::string> headerForItemsCount(long count) const;
    /// The section's header view: here a centred bold label with the title for 0 items.
    virtual std::shared_ptr<platform::ui::View> legendForSection(long section);
    /// Black text on backgrounds brighter than one half, white text otherwise, for every
    /// label directly in the cell.
    void setTextColorByBackground(const platform::ui::Color& background);
    /// A cell that scrolls its own content (a paged cell filling the callout) answers its
    /// scroll view: the callout's arrows then follow it when the cell ends a single section.
    virtual platform::ui::ScrollView* ownScrollView() const { return nullptr; }
    /// Called when a single-cell callout refits, with the table's size.
    virtual void fitToCallout(platform::ui::Size) {}

    static std::shared_ptr<platform::ui::Label> infoLabelWithFrame(platform::ui::Rect frame, const std::string& info);
    /// The rows' text size, in points, and the room between a row's caption and its value.
    static constexpr double kInfoFontSize = 12;
    static constexpr double kCaptionValueGap = 3;
    /// A caption (bold) and value label pair for a row, tagged `tag` and `tag` + `kValueTagOffset`,
    /// in `fontSize` points; `setCustomLabelWithTag` fills them and lays them side by side.
    static void addCustomLabelWithFrame(platform::ui::Rect frame, long tag, platform::ui::View& cell,
                                        double fontSize = kInfoFontSize);
    static void setCustomLabelWithTag(long tag, const std::string& description, const std::string& text,
                                      platform::ui::View& cell);
    static void setDiscussionLabelWithTag(long tag, const std::string& description, const std::string& text,
                                          platform::ui::View& cell);
    /// The size of a cell for `object` before its content is known: the callout's cell width
    /// and a height of 70 points.
    static platform::ui::Size sizeOfObjectCell(const GeoObject& object);
    /// A ready-made legend or body for a cell of `object`: the base has none, its cells build
    /// their own content.
    static std::shared_ptr<platform::ui::View> legendCellContentForObject(const GeoObject& object);
    static std::shared_ptr<platform::ui::View> cellContentForObject(const GeoObject& object);
    /// The header of a cell that names none of its own.
    static std::string headerText() { return "Undefined"; }
    /// Rows laid side by side on one line keep `kRowGap` points between the text of one and
    /// the caption of the next: the cells' fixed columns were made for a narrower font than
    /// ours, and a long value ran into the next caption ("5000 ftVisibility:").
    static void keepRowsOnALineApart(platform::ui::View& cell);
    static constexpr double kRowGap = 8;

protected:
    GeoObjectInfoCell() = default;

private:
    std::shared_ptr<GeoObject> geoObject_;
};

/// The callout cell of a watch or warning: its title from the localized "wa_<type>_<subtype>"
/// and its description below. `wnwTypeTag` orders warnings in an area callout: 0 "W", 1 "A",
/// 2 "Y", 3 "S", 4 any other type.
class GeoWeatherWarningsInfoCell : public GeoObjectInfoCell {
public:
    struct Texts {
        std::string warningType;
        std::string warningSubType;
        std::string description;
    };

    static int tagForWarningType(const std::string& warningType);

    void setViewContent() override;
    double heightForHeaderInSection(long section) const override { return section == 0 ? 0 : 18; }
    std::optional<std::string> headerForItemsCount(long count) const override;
    int wnwTypeTag() const { return wnwTypeTag_; }

protected:
    friend class GeoObjectInfoCell;
    explicit GeoWeatherWarningsInfoCell(Texts texts) : texts_(std::move(texts)) {}

private:
    Texts texts_;
    int wnwTypeTag_ = 4;
};

}  // namespace engine
