#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace oravela {

class AppTabChip;
class AppTabScrollArrow;
class HorizontalDragScrollView;
class HorizontalEdgeFade;

struct AppTabChipItem
{
    QString label;
    bool selected = false;
    std::function<void()> onTap = {};
    std::optional<AppIconKind> icon = std::nullopt;
    // An icon of the registry by name, for chips whose icon the kit does not list.
    QString iconName = {};
};

// Tabs drawn as chips for a module's sub-navigation. The owner keeps the selection and sets the items
// again; the bar keeps the selected chip in view (at once when it first appears, animated later) clear
// of the 56 px arrow zones, which appear over faded edges while chips lie beyond them.
class AppTabChipBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int edgeZone = 56;

    explicit AppTabChipBar(const QList<AppTabChipItem>& items, QWidget* parent = nullptr);

    void setItems(const QList<AppTabChipItem>& items);
    void setMargins(const QMargins& margins);
    void setScrollPadding(const QMargins& padding);

    const QList<AppTabChip*>& chips() const { return m_chips; }
    HorizontalDragScrollView* strip() const { return m_strip; }
    bool leftArrowVisible() const;
    bool rightArrowVisible() const;
    bool hasRevealed() const { return m_hasRevealed; }
    void scrollStep(int direction);
    // The scroll change that brings a chip at x with width w into a view of width `view` clear of the
    // edge zones (`reserve` px each side).
    static int revealDelta(int x, int w, int view, int reserve);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleReveal();
    void revealSelected();
    void updateEdges(bool canScrollLeft, bool canScrollRight);
    void showEdges();
    void placeEdges();
    int selectedIndex() const;

    QList<AppTabChipItem> m_items;
    QList<AppTabChip*> m_chips;
    HorizontalDragScrollView* m_strip;
    HorizontalEdgeFade* m_leftFade;
    HorizontalEdgeFade* m_rightFade;
    AppTabScrollArrow* m_left;
    AppTabScrollArrow* m_right;
    bool m_hasRevealed = false;
    int m_revealGeneration = 0;
    // The strip's overflow, shown by the arrows and fades; before the bar's first frame, shown as it begins.
    bool m_canScrollLeft = false;
    bool m_canScrollRight = false;
    bool m_painted = false;
    bool m_edgesQueued = false;
};

} // namespace oravela
