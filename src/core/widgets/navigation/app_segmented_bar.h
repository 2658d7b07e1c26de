#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QList>
#include <QSizePolicy>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace oravela {

class AppTabScrollArrow;
class HorizontalDragScrollView;
class SegmentedTrack;

struct AppSegmentedItem
{
    QString label;
    bool selected = false;
    // A segment without an action does nothing when clicked.
    std::function<void()> onTap = {};
    std::optional<AppIconKind> icon = std::nullopt;
    QString toolTip = {};
    // The segment's object name, for a segment found by name (a form's choice).
    QString objectName = {};
};

struct AppSegmentedBarOptions
{
    // The fixed dark palette (for dark panels).
    bool dark = false;
    int bottomSpacing = 12;
    bool multiSelect = false;
    // Keeps the selected segment centred in view (again after resizes).
    bool centerSelected = false;
    // Round arrows over the edges while segments lie beyond them, for bars too long to guess the rest.
    bool scrollArrows = false;
    // Narrower segments (the compact density), for a switch in a crowded header.
    bool dense = false;
    // The segments share the bar's whole width, each as wide as the widest (a form's choice across its row).
    bool fullWidth = false;
    // The bar's whole height, track included, for a row of controls of one height; 0 keeps the segments'.
    int height = 0;
};

// The kit's pill-shaped segmented switch: the segments in one line on a light track, a highlight that
// slides (220 ms) behind the selected one; in multi-select mode every selected segment is filled on its
// own. The owner keeps the selection and sets the items again. Scrolls sideways when it does not fit.
class AppSegmentedBar : public QWidget
{
    Q_OBJECT

public:
    using Options = AppSegmentedBarOptions;

    explicit AppSegmentedBar(const QList<AppSegmentedItem>& items, QWidget* parent = nullptr);
    AppSegmentedBar(const QList<AppSegmentedItem>& items, const Options& options, QWidget* parent = nullptr);

    void setItems(const QList<AppSegmentedItem>& items);
    // Another shape for a bar already shown (a toolbar arranged again): its width and height; the palette
    // and the scroll arrows stay as built.
    void setOptions(const Options& options);
    QList<QWidget*> segments() const;
    // The highlight's rectangle in track coordinates (empty while there is none).
    QRect highlightRect() const;
    HorizontalDragScrollView* strip() const { return m_strip; }
    bool leftArrowVisible() const;
    bool rightArrowVisible() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void evenWidths(const QList<QWidget*>& buttons) const;
    void shapeRow();
    void measureSoon();
    void measure();
    void centerSelected();
    int selectedIndex() const;
    void addScrollArrows();
    void updateArrows();

    Options m_options;
    QList<AppSegmentedItem> m_items;
    HorizontalDragScrollView* m_strip;
    SegmentedTrack* m_track;
    AppTabScrollArrow* m_left = nullptr;
    AppTabScrollArrow* m_right = nullptr;
    // The segments' own sideways policy, given back when they stop sharing a full row.
    QSizePolicy::Policy m_segmentPolicy = QSizePolicy::Preferred;
    int m_lastCenteredIndex = -1;
    int m_highlightedIndex = -1;
    int m_lastViewWidth = -1;
    int m_lastOffset = -1;
    bool m_measurePending = false;
};

} // namespace oravela
