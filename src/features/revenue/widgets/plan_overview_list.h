#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

namespace oravela {

// The plans the overview shows, one row each (the record under Qt::UserRole).
class PlanOverviewListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setPlans(JsonList plans);
    const JsonList& plans() const { return m_plans; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    JsonList m_plans;
};

// A plan as a tile: the patient, the plan's title, a line of instalments, money, due day and sessions, and at
// the right either the budget's stage (a menu opens on it) or the plan's overdue and progress badges.
class PlanOverviewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 78;
    static constexpr int leastWidth = 360;

    explicit PlanOverviewDelegate(bool budgets, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the stage menu's opener sits in a tile drawn in `tile`.
    static QRect stageRect(const QRect& tile);

Q_SIGNALS:
    void tileClicked(const QJsonObject& plan);
    void stageClicked(const QJsonObject& plan, const QPoint& globalPosition);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    int paintBadges(QPainter* painter, const QRect& tile, const QJsonObject& plan) const;

    bool m_budgets;
};

} // namespace oravela
