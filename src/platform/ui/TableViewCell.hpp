#pragma once

#include <memory>
#include <string>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

class Label;
class ImageView;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

/// One row of a table: a content view holding the style's labels and image, an accessory
/// on the right, a background and a selected background, and while the table edits a
/// delete control on the left and a reorder grip on the right. The table reuses cells
/// by their reuse identifier; `prepareForReuse` runs before one is handed out again.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    /// The style's labels and image, made on first use (none of them for a custom cell
    /// that never asks).
    const std::shared_ptr<Label>& textLabel();
    /// None for the default style.
    std::shared_ptr<Label> detailTextLabel();
    const std::shared_ptr<ImageView>& imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    /// Shown behind the content while the cell is selected or highlighted (unless the
    /// selection style is none); a grey one is made on first use.
    const std::shared_ptr<View>& selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);
    /// Set by the table before it shows the cell in editing mode.
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    void setEditingStyle(TableViewCellEditingStyle style) { editingStyle_ = style; }
    bool showsReorderControl() const { return showsReorderControl_; }
    void setShowsReorderControl(bool shows);
    /// A row that shows a drag handle of its own in the reorder control's place hides the
    /// control's grip lines; a drag starting there still moves the row.
    bool hidesReorderGrip() const { return hidesReorderGrip_; }
    void setHidesReorderGrip(bool hides);
    bool shouldIndentWhileEditing() const { return indentWhileEditing_; }
    void setShouldIndentWhileEditing(bool indent) { indentWhileEditing_ = indent; }
    /// The delete button a swipe (or the delete control) reveals on the right.
    bool showingDeleteConfirmation() const { return showingDeleteConfirmation_; }
    void setShowingDeleteConfirmation(bool showing);

    int indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int level);
    double indentationWidth() const { return indentationWidth_; }
    void setIndentationWidth(double width);

    /// Left and right insets of the separator line drawn at the bottom.
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& insets);
    bool preservesSuperviewLayoutMargins() const { return preservesSuperviewLayoutMargins_; }
    void setPreservesSuperviewLayoutMargins(bool v) { preservesSuperviewLayoutMargins_ = v; }
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const EdgeInsets& margins) { layoutMargins_ = margins; }

    /// Called by the table before a reused cell is handed out: clears the selection,
    /// highlight and editing marks.
    virtual void prepareForReuse();

    /// Where the editing controls and the delete button lie, in the cell's bounds.
    Rect deleteControlRect() const;
    Rect reorderControlRect() const;
    Rect deleteConfirmationRect() const;

    void layoutSubviews() override;
    void drawRect(_cairo* cr, Rect rect) override;

    /// Set by the table: whether and in what colour it draws the separator line.
    void setSeparator(bool shown, const Color& color);

    static constexpr double kEditingControlWidth = 38;
    static constexpr double kAccessoryWidth = 34;
    static constexpr double kDeleteConfirmationWidth = 82;

private:
    void updateSelectionAppearance();
    Rect contentFrame() const;

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> accessoryGlyph_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::Delete;
    bool showsReorderControl_ = false;
    bool hidesReorderGrip_ = false;
    bool indentWhileEditing_ = true;
    bool showingDeleteConfirmation_ = false;
    int indentationLevel_ = 0;
    double indentationWidth_ = 10;
    EdgeInsets separatorInset_{0, 15, 0, 0};
    bool preservesSuperviewLayoutMargins_ = true;
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    bool separatorShown_ = false;
    Color separatorColor_ = Color::rgb255(200, 199, 204);
};

/// A section header or footer that the table reuses by identifier.
class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel();
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

    /// The grouped style prints section titles smaller, in capitals. It sets the title's font
    /// and colour, which a delegate may then change (`tableViewWillDisplayHeaderViewForSection`).
    void setGroupedStyle(bool grouped);

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<View> backgroundView_;
    bool grouped_ = false;

    void styleTextLabel();
};

}  // namespace platform::ui
