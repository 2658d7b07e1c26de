/*
 * Feeds and paints a flat list of plans. The model hands the whole plan out under Qt::UserRole,
 * and the delegate reads it from there both to paint a row and to answer a click. One flag picks
 * the right-hand side: a stage field that can be clicked on its own, or progress badges that
 * cannot. Clicks leave as signals carrying the plan; the delegate changes no data itself.
 */
#include "features/revenue/widgets/plan_overview_list.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/revenue/models/treatment_plans_overview_rules.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

// A stage that is not among the known ones is shown by its raw value rather than left blank.
QString planStageLabel(const QJsonObject& plan)
{
    const QString stage = planStageOf(plan);
    for (const auto& [value, label] : planCommercialStages()) {
        if (value == stage)
            return label;
    }
    return stage;
}

// One pill drawn right-aligned ending at `right`; answers its left edge.
int planTilePill(QPainter* painter, int right, int centreY, const QString& text, BadgeTone tone)
{
    const BadgeColors colors = badgeColors(tone);
    const QFontMetrics metrics(painter->font());
    // Measured with the font already set on the painter, so callers choose the font first. The
    // text gets 10 pixels on either side: 70 wide makes a pill of 90, and one ending at 500
    // answers 410.
    const int width = metrics.horizontalAdvance(text) + 20;
    const QRect pill(right - width, centreY - 12, width, 24);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colors.fill);
    painter->drawRoundedRect(pill, 12, 12);
    painter->setPen(colors.text);
    painter->drawText(pill, Qt::AlignCenter, text);
    return pill.left();
}

} // namespace

void PlanOverviewListModel::setPlans(JsonList plans)
{
    // The swap has to sit between the two reset calls, so that views drop the indexes and row
    // count of the old list before they read the new one.
    beginResetModel();
    m_plans = std::move(plans);
    endResetModel();
}

int PlanOverviewListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so any valid parent answers 0, as Qt expects of a flat list.
    return parent.isValid() ? 0 : int(m_plans.size());
}

QVariant PlanOverviewListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_plans.size())
        return {};
    const QJsonObject& plan = m_plans.at(index.row());
    if (role == Qt::UserRole)
        return QVariant(plan);
    // The painted tile does not use this text; it serves whatever asks the model for plain text,
    // such as a screen reader.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString(readText(plan, u"patient_name", QStringLiteral("Paciente")) + QStringLiteral(" — ")
            + readText(plan, u"title", QStringLiteral("Plano")));
    return {};
}

PlanOverviewDelegate::PlanOverviewDelegate(bool budgets, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_budgets(budgets)
{
}

// A least width, not the view's: the list view stretches each tile to its viewport and caches one size
// for all rows, so a width taken from the view would keep a narrowed window scrolling sideways.
QSize PlanOverviewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return { leastWidth, rowHeight };
}

// Shared by paint() and editorEvent(), so the field reacts exactly where it is drawn. Both must
// pass the tile with its bottom pixel taken off, or the two areas would drift apart.
QRect PlanOverviewDelegate::stageRect(const QRect& tile)
{
    return QRect(tile.right() - 16 - 140, tile.center().y() - 16, 140, 32);
}

// Draws from right to left and answers where the next thing may end. With the tile's right edge at
// 600 the first pill ends at 584; if it is 90 wide, its left edge is 494 and the next pill ends at
// 488.
int PlanOverviewDelegate::paintBadges(QPainter* painter, const QRect& tile, const QJsonObject& plan) const
{
    painter->setFont(pixelFont(painter->font(), 12, QFont::DemiBold));
    int right = tile.right() - 16;
    const int centre = tile.center().y();
    const PlanOverviewBadge done = planPercentBadge(QStringLiteral("Feito"), plan.value(u"execution_percent"));
    right = planTilePill(painter, right, centre, done.label, done.tone) - 6;
    const PlanOverviewBadge paid = planPercentBadge(QStringLiteral("Pago"), plan.value(u"payment_percent"));
    right = planTilePill(painter, right, centre, paid.label, paid.tone) - 6;
    const qint64 overdue = jsonWholePart(plan.value(u"installments_overdue")).value_or(0);
    // The overdue pill appears only above zero, so a plan without overdue instalments leaves that
    // room to the text.
    if (overdue > 0) {
        const QString label
            = overdue == 1 ? QStringLiteral("1 vencida") : QString::number(overdue) + QStringLiteral(" vencidas");
        right = planTilePill(painter, right, centre, label, BadgeTone::danger) - 6;
    }
    return right;
}

void PlanOverviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject plan = index.data(Qt::UserRole).toJsonObject();
    const AppColorsExt& colors = appColors();
    // The view paints its rows with the same painter, so the pens, brushes and fonts set here must
    // be undone by the restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The last pixel row is kept free for the separator: in a row covering 0 to 79 the tile ends
    // at 78 and the line is drawn at 79, clear of the hover fill.
    const QRect tile = option.rect.adjusted(0, 0, 0, -1);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(tile, colors.sage50);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(currentAccent().primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(tile.adjusted(1, 1, -1, -1), 6, 6);
    }
    painter->setPen(colors.borderSoft);
    painter->drawLine(tile.bottomLeft() + QPoint(0, 1), tile.bottomRight() + QPoint(0, 1));
    int textRight = tile.right() - 16;
    if (m_budgets) {
        const QRect stage = stageRect(tile);
        painter->setPen(QPen(colors.border, 1));
        painter->setBrush(colors.surface);
        painter->drawRoundedRect(stage, 8, 8);
        painter->setFont(pixelFont(option.font, 13, QFont::Medium));
        painter->setPen(colors.ink);
        // The 28 pixels taken off the right keep the label clear of the arrow, which starts 24
        // pixels before the field's right edge.
        painter->drawText(stage.adjusted(12, 0, -28, 0), Qt::AlignLeft | Qt::AlignVCenter, planStageLabel(plan));
        painter->drawPixmap(QRect(stage.right() - 24, stage.center().y() - 9, 18, 18),
            iconPixmap(u"keyboard_arrow_down", colors.inkMuted, 18));
        textRight = stage.left() - 12;
    } else {
        // The badges are drawn before the text because their widths vary, and only then is it
        // known how much room the text has.
        textRight = paintBadges(painter, tile, plan) - 6;
    }
    const int left = tile.left() + 16;
    // The floor of 40 keeps the width positive when the right-hand side takes up nearly the whole
    // tile.
    const int width = std::max(40, textRight - left);
    const QFont titleFont = pixelFont(option.font, 15, QFont::DemiBold);
    const QFont lineFont = pixelFont(option.font, 13, QFont::Normal);
    painter->setFont(titleFont);
    painter->setPen(colors.ink);
    const QString patient = readText(plan, u"patient_name", QStringLiteral("Paciente"));
    painter->drawText(QRect(left, tile.top() + 10, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(patient, Qt::ElideRight, width));
    painter->setFont(lineFont);
    painter->drawText(QRect(left, tile.top() + 32, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(lineFont).elidedText(readText(plan, u"title", QStringLiteral("Plano")), Qt::ElideRight, width));
    painter->setPen(colors.inkMuted);
    painter->drawText(QRect(left, tile.top() + 52, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(lineFont).elidedText(planTileDetails(plan, m_budgets), Qt::ElideRight, width));
    painter->restore();
}

// Acts when the left button is released. Events other than a release go to the base class, and a
// release of another button is reported as not handled.
bool PlanOverviewDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QJsonObject plan = index.data(Qt::UserRole).toJsonObject();
    const QRect stage = stageRect(option.rect.adjusted(0, 0, 0, -1));
    if (m_budgets && stage.contains(mouse->position().toPoint())) {
        // The stage rectangle is in viewport coordinates, so the viewport does the mapping to the
        // screen. The point sent is the field's bottom-left corner wherever inside it the click
        // fell; without a view the cursor's position stands in.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const QPoint below
            = view ? view->viewport()->mapToGlobal(stage.bottomLeft()) : mouse->globalPosition().toPoint();
        Q_EMIT stageClicked(plan, below);
        return true;
    }
    Q_EMIT tileClicked(plan);
    return true;
}

} // namespace oravela

#include "moc_plan_overview_list.cpp"
