#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace oravela {

class BannerHeader;
class ElidedLabel;
class FlowLayout;

struct CollapsibleBannerLook
{
    AppIconKind icon = AppIconKind::errorOutline;
    QColor foreground;
    QColor background;
    QColor border;
    QMargins margin;
    // An icon of the registry by name, drawn instead of `icon` when given.
    QString iconName = {};
};

// A tinted box whose header (chevron, icon, title, actions) opens and closes its details. The owner
// keeps whether it is open: a click on the header only emits toggleRequested.
class CollapsibleBanner : public QWidget
{
    Q_OBJECT

public:
    // Below this header width the actions go on their own line under the title.
    static constexpr int actionsInlineFrom = 600;

    // Takes ownership of the actions and the details.
    CollapsibleBanner(const QString& title, const CollapsibleBannerLook& look, QList<QWidget*> actions = {},
        QList<QWidget*> details = {}, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QWidget* header() const;
    QWidget* detailsArea() const { return m_details; }
    bool actionsBelowTitle() const { return m_actionsBelow; }
    QString shownTitle() const;

Q_SIGNALS:
    void toggleRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeActions();
    void updateExpanded();

    CollapsibleBannerLook m_look;
    QList<QWidget*> m_actions;
    bool m_expanded = false;
    bool m_actionsBelow = false;
    BannerHeader* m_header;
    QLabel* m_chevron;
    ElidedLabel* m_shortTitle;
    QLabel* m_fullTitle;
    QBoxLayout* m_titleRow;
    QWidget* m_inlineActions = nullptr;
    QWidget* m_actionLine;
    FlowLayout* m_actionFlow;
    QWidget* m_details;
};

} // namespace oravela
