/*
 * Paints the productivity rows in two forms: single table cells for the member, presence and
 * overdue columns, and a whole line for the compact list. Both delegates read the row's JSON
 * object through RecordRole at paint time and share the helpers for avatar, name and presence dot,
 * so a member looks alike in both views. No row data is kept here; the cell delegate remembers
 * just its column. Painter state is saved and restored around the drawing, because the helpers
 * leave their own pen and brush set.
 */
#include "features/access/widgets/collaborator_delegates.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/plural_text.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QAbstractItemView>
#include <QPainter>

namespace oravela {

namespace {

QJsonObject collaboratorOf(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

// Avatar and label both take the name from here, so a row without a name shows the same dash in
// both.
QString collaboratorName(const QJsonObject& row) { return readText(row, u"name", QStringLiteral("—")); }

void paintCollaboratorDot(QPainter& painter, const QJsonObject& row, int x, int centreY)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(collaboratorDotColor(row));
    painter.drawEllipse(QRect(x, centreY - 5, 10, 10));
}

// The member's avatar and name on one line; answers where the name ends.
int paintCollaboratorMember(QPainter& painter, const QJsonObject& row, const QRect& area)
{
    const int size = 28;
    paintAvatar(painter, QRectF(area.left(), area.center().y() - size / 2, size, size), collaboratorName(row),
        readText(row, u"avatar_url"));
    // The avatar takes 28 and the gap 8, so an area 100 wide leaves 64 for the name. Below 36 the
    // width is held at 0 instead of turning negative.
    const QRect text(area.left() + size + 8, area.top(), std::max(0, area.width() - size - 8), area.height());
    painter.setPen(appColors().ink);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(collaboratorName(row), Qt::ElideRight, text.width()));
    return text.right();
}

} // namespace

QColor collaboratorDotColor(const QJsonObject& row)
{
    // A missing or non-boolean is_online reads as false, so such a member gets the offline colour.
    return row.value(u"is_online").toBool() ? appColors().success : appColors().border;
}

CollaboratorCellDelegate::CollaboratorCellDelegate(CollaboratorColumn column, QObject* parent)
    : KitCellDelegate(parent)
    , m_column(column)
{
}

void CollaboratorCellDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject row = collaboratorOf(index);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(textFont(option));
    switch (m_column) {
    case CollaboratorColumn::name:
        paintCollaboratorMember(painter, row, content);
        break;
    case CollaboratorColumn::status: {
        paintCollaboratorDot(painter, row, content.left(), content.center().y());
        painter.setPen(textColor(option));
        // The 16 pixels are the 10 of the dot plus a gap of 6.
        painter.drawText(content.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            row.value(u"is_online").toBool() ? QStringLiteral("Online") : QStringLiteral("Offline"));
        break;
    }
    // Each column other than name and status lands here and shows the overdue count, so this
    // delegate must not be set on a column with another value.
    default: {
        const qint64 overdue = collaboratorCount(row, u"tasks_overdue");
        QFont font = painter.font();
        if (overdue >= 1)
            font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(overdue >= 1 ? appColors().danger : textColor(option));
        painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, QString::number(overdue));
        break;
    }
    }
    painter.restore();
}

QSize CollaboratorLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Rows span the list's width; the list lays them out again when it is resized.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without a view behind the option, the width falls back to that of the rectangle given.
    return { view ? view->viewport()->width() : option.rect.width(), rowHeight };
}

void CollaboratorLineDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject row = collaboratorOf(index);
    const AppColorsExt& colors = appColors();
    const QRect item = option.rect.adjusted(12, 8, -12, -8);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(colors.borderSoft);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    QFont small = option.font;
    small.setPixelSize(12);
    const QFontMetrics metrics(small);
    // An offline member shows the last activity instead of the word "Offline", measured against
    // the clinic's clock at the moment of painting.
    const QString presence = row.value(u"is_online").toBool()
        ? QStringLiteral("Online")
        : collaboratorLastActive(row.value(u"last_active_at"), readProvider(clinicClockProvider));
    const int presenceWidth = metrics.horizontalAdvance(presence);
    const QRect first(item.left(), item.top(), item.width(), 28);
    painter->setFont(option.font);
    // Presence is measured first because the name gets what is left. With a right edge at 300 and
    // a presence 40 wide, the name ends by 238, the dot covers 244 to 253 and the text starts at
    // 261.
    paintCollaboratorMember(*painter, row, first.adjusted(0, 0, -(presenceWidth + 22), 0));
    paintCollaboratorDot(*painter, row, first.right() - presenceWidth - 16, first.center().y());
    painter->setFont(small);
    painter->setPen(colors.inkMuted);
    painter->drawText(first, Qt::AlignRight | Qt::AlignVCenter, presence);
    const QString activity
        = countedText(collaboratorCount(row, u"session_count"), QStringLiteral("sessão"), QStringLiteral("sessões"))
        + QStringLiteral(" · ")
        + countedText(
            collaboratorCount(row, u"audit_count_30d"), QStringLiteral("atividade"), QStringLiteral("atividades"))
        + QStringLiteral(" (30d)");
    painter->drawText(QRect(item.left(), first.bottom() + 6, item.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(activity, Qt::ElideRight, item.width()));
    const qint64 overdue = collaboratorCount(row, u"tasks_overdue");
    const QString open = QStringLiteral("Tarefas: ") + QString::number(collaboratorCount(row, u"tasks_open"))
        + QStringLiteral(" abertas · ");
    const QString late = QString::number(overdue) + QStringLiteral(" em atraso");
    const QString done = QStringLiteral(" · ") + QString::number(collaboratorCount(row, u"tasks_done"))
        + QStringLiteral(" concluídas");
    const int y = first.bottom() + 26;
    int x = item.left();
    // Drawing at a point places the baseline, so the ascent is added to make y the top of the
    // line. The three pieces are drawn apart because the middle one has its own colour and weight.
    painter->drawText(QPoint(x, y + metrics.ascent()), open);
    x += metrics.horizontalAdvance(open);
    QFont lateFont = small;
    if (overdue >= 1)
        lateFont.setWeight(QFont::DemiBold);
    painter->setFont(lateFont);
    painter->setPen(overdue >= 1 ? colors.danger : colors.inkMuted);
    painter->drawText(QPoint(x, y + metrics.ascent()), late);
    // Measured with lateFont, since the heavier weight is wider; the metrics of the normal font
    // would let the last piece overlap this one.
    x += QFontMetrics(lateFont).horizontalAdvance(late);
    painter->setFont(small);
    painter->setPen(colors.inkMuted);
    painter->drawText(QPoint(x, y + metrics.ascent()), done);
    painter->restore();
}

} // namespace oravela

#include "moc_collaborator_delegates.cpp"
