#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QList>
#include <QWidget>

#include <optional>

class QTabBar;

namespace oravela {

class AppTabScrollArrow;
class BatchedTabBar;
class DividerLine;
class HorizontalDragScrollView;

struct AppTab
{
    QString label;
    std::optional<AppIconKind> icon = std::nullopt;
    // A custom content that replaces label and icon (ownership goes to the bar).
    QWidget* child = nullptr;
    // A mark of the icon registry by its name, for one the icon kinds do not hold (used instead of `icon`).
    QString iconName {};
};

// The underlined tab strip of a screen: tabs 40 px high aligned to the start, never shrunk; the strip
// scrolls sideways when they do not fit, optionally with round arrows at the edges ("Mostrar abas
// anteriores", "Mostrar mais abas"). The owner connects currentChanged to its pages.
class AppTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit AppTabBar(const QList<AppTab>& tabs, QWidget* parent = nullptr);

    void setTabs(const QList<AppTab>& tabs);
    void setShowDivider(bool show);
    void setShowScrollArrows(bool show);
    void setCurrentIndex(int index);
    // A number after the label of the tab at `index` (none removes it); a new list of tabs drops them.
    void setTabCount(int index, std::optional<qsizetype> count);
    // The number shown after the label of the tab at `index`, if any.
    std::optional<QString> tabCountText(int index) const;
    int currentIndex() const;

    QTabBar* tabBar() const;
    // The icon given to the tab at `index` (none for a tab without one or with a custom content).
    std::optional<AppIconKind> tabIconKind(int index) const { return m_icons.value(index); }
    // The registry name given to the tab at `index` (empty when it was given a kind or no icon).
    QString tabIconName(int index) const { return m_iconNames.value(index); }
    HorizontalDragScrollView* strip() const { return m_strip; }
    bool leftArrowVisible() const;
    bool rightArrowVisible() const;
    // Scrolls one step (72 % of the visible width, 120 to 240 px) backwards (−1) or forwards (+1).
    void scrollStep(int direction);
    static int stepFor(int visibleWidth);

Q_SIGNALS:
    void currentChanged(int index);
    // A tab was clicked (also the current one).
    void tabClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qsizetype keptTabCount(const QList<AppTab>& tabs) const;
    void addTab(const AppTab& tab);
    void updateArrows();
    void placeArrows();
    void markSelectedCount();
    // Scrolls the strip so the current tab stands clear of the arrows; `durationMs` 0 jumps.
    void revealCurrent(int durationMs);

    HorizontalDragScrollView* m_strip;
    BatchedTabBar* m_tabs;
    DividerLine* m_divider;
    AppTabScrollArrow* m_left;
    AppTabScrollArrow* m_right;
    // The icon of each tab shown, to tell which tabs a new list leaves as they are.
    QList<std::optional<AppIconKind>> m_icons;
    QStringList m_iconNames;
    QColor m_iconColor;
    bool m_showArrows = false;
};

} // namespace oravela
