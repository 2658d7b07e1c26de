/*
 * Draws appointments as rows of an item view: time and duration on the left, patient and details
 * in the middle, status pill on the right. Both sizeHint() and paint() read the JSON record from
 * the model and take the text lines from detailLines(), so the height reserved matches what is
 * drawn. They also share one line height, that of the bold font, for all lines. Only the measures
 * of the last font used are kept between calls.
 */
#include "features/dashboard/widgets/dashboard_appointment_delegate.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/dashboard/models/dashboard_overview_rules.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {

constexpr int padding = 8;
constexpr int spacing = 12;
constexpr int lineGap = 2;
constexpr int timeWidth = 48;
constexpr int avatarSize = 20;

// The table is built once, on first use; a status it does not list gets the neutral tone.
BadgeTone dashboardStatusTone(const QString& status)
{
    static const QHash<QString, BadgeTone> tones {
        { "scheduled", BadgeTone::info },
        { "confirmed", BadgeTone::sage },
        { "waiting", BadgeTone::info },
        { "in_progress", BadgeTone::gold },
        { "completed", BadgeTone::success },
        { "cancelled", BadgeTone::danger },
        { "no_show", BadgeTone::danger },
    };
    return tones.value(status, BadgeTone::neutral);
}

QJsonObject recordOf(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

QFont boldOf(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

// Gaps stand only between lines: four lines of 16 take 64 + 3 * 2 = 70. The lower bound keeps zero
// lines at 0 instead of a negative gap.
int linesHeight(int lines, int lineHeight) { return lines * lineHeight + std::max(0, lines - 1) * lineGap; }

} // namespace

// The tracker's test accepts every point, so the whole row reacts to the pointer.
DashboardAppointmentDelegate::DashboardAppointmentDelegate(bool showDates, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_hover(new ItemHoverTracker(
          view, [](const QModelIndex&, QPoint) { return true; }, this))
    , m_showDates(showDates)
{
}

// The lines under the patient's name, in drawing order. Empty values leave no blank line, so a
// line's index depends on which values came before it; paint() relies on service standing directly
// before professional_name.
QStringList DashboardAppointmentDelegate::detailLines(const QJsonObject& appointment) const
{
    QStringList lines;
    for (const char16_t* key : { u"service", u"professional_name", u"unit_name" }) {
        const QString value = readText(appointment, key);
        if (!value.isEmpty())
            lines.append(value);
    }
    if (m_showDates) {
        // The day is the clinic's, not the computer's, and no line is added when the start gives
        // no day.
        if (const auto day = serviceClinicDay(appointment.value(u"starts_at"), readProvider(clinicClockProvider)))
            lines.append(day->toString(QStringLiteral("dd/MM")));
    }
    return lines;
}

// sizeHint() runs for many rows with the same font, so one remembered set is enough. The reference
// is valid only until a call with another font refills it.
const DashboardAppointmentDelegate::FontMeasures& DashboardAppointmentDelegate::measuresFor(const QFont& font) const
{
    if (!m_measures || m_measures->font != font)
        m_measures = FontMeasures { font, QFontMetrics(boldOf(font)).height(), badgePill::minimumSize(font).height() };
    return *m_measures;
}

QSize DashboardAppointmentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject appointment = recordOf(index);
    const FontMeasures& measures = measuresFor(option.font);
    const int lineHeight = measures.lineHeight;
    const int textLines = 1 + int(detailLines(appointment).size());
    // The second line of the time column exists only when there is a duration; paint() makes the
    // same choice.
    const int timeLines = DashboardOverviewRules::durationLabel(appointment) ? 2 : 1;
    const int content
        = std::max({ linesHeight(textLines, lineHeight), linesHeight(timeLines, lineHeight), measures.pillHeight });
    // The extra lineGap is the space between rows, which paint() cuts off the bottom again. With a
    // line height of 16, a patient and three details need 70, plus 16 of padding and 2 of gap: 88,
    // if the pill is no taller than the texts.
    return { option.rect.width(), content + 2 * padding + lineGap };
}

void DashboardAppointmentDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject appointment = recordOf(index);
    const AppColorsExt& colors = appColors();
    const QRect row = option.rect.adjusted(0, 0, 0, -lineGap);
    // The view uses one painter for all its rows, so pen, brush, font and hints are put back at
    // the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_hover->positionOver(index) || (option.state & QStyle::State_HasFocus)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.sage50);
        painter->drawRoundedRect(row, 8, 8);
    }
    const QRect inner = row.adjusted(padding, padding, -padding, -padding);
    const QFont bold = boldOf(option.font);
    const int lineHeight = QFontMetrics(bold).height();

    const QString status = readText(appointment, u"status");
    const QString statusText = DashboardOverviewRules::statusLabel(status);
    const QSize pillSize = badgePill::size(option.font, statusText);
    // QRect::right() is the last pixel inside, hence the + 1 to end the pill exactly at the inner
    // edge. The pill is placed first because its left side limits the patient and detail texts.
    const QRect pill(inner.right() + 1 - pillSize.width(), inner.top(), pillSize.width(), pillSize.height());
    badgePill::paint(*painter, pill, statusText, badgeColors(dashboardStatusTone(status)), option.font);

    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QString start = DashboardOverviewRules::startTimeLabel(appointment, clock);
    const std::optional<QString> duration = DashboardOverviewRules::durationLabel(appointment);
    // At least 48 wide so that the texts of most rows line up; a longer time or duration widens
    // the column for its own row instead of being cut.
    const int timeColumn = std::max({ timeWidth, QFontMetrics(bold).horizontalAdvance(start),
        duration ? QFontMetrics(option.font).horizontalAdvance(*duration) : 0 });
    QRect line(inner.left(), inner.top(), timeColumn, lineHeight);
    painter->setFont(bold);
    painter->setPen(colors.ink);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, start);
    painter->setFont(option.font);
    painter->setPen(colors.inkMuted);
    if (duration)
        painter->drawText(line.translated(0, lineHeight + lineGap), Qt::AlignLeft | Qt::AlignVCenter, *duration);

    const int textLeft = inner.left() + timeColumn + spacing;
    // In a very narrow row the pill may leave no room, so the width stops at 0 rather than going
    // negative.
    line = QRect(textLeft, inner.top(), std::max(0, pill.left() - spacing - textLeft), lineHeight);
    painter->setFont(bold);
    painter->setPen(colors.ink);
    const QString patient = readText(appointment, u"patient_name", QString::fromUtf8("—"));
    painter->drawText(
        line, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(bold).elidedText(patient, Qt::ElideRight, line.width()));
    painter->setFont(option.font);
    painter->setPen(colors.inkMuted);
    const QFontMetrics metrics(option.font);
    const QString professional = readText(appointment, u"professional_name");
    // Index of the professional within detailLines(): 1 after a service, 0 without one. With no
    // professional it is -1, which no line matches, so no avatar is drawn.
    const qsizetype professionalLine
        = professional.isEmpty() ? -1 : (readText(appointment, u"service").isEmpty() ? 0 : 1);
    const QStringList details = detailLines(appointment);
    for (qsizetype i = 0; i < details.size(); ++i) {
        line.translate(0, lineHeight + lineGap);
        // Only this copy is moved aside for the avatar; line keeps its left edge for the details
        // that follow.
        QRect text = line;
        if (i == professionalLine) {
            // The professional stands beside their avatar, as a member row shows them.
            const QRectF avatar(line.left(), line.center().y() - avatarSize / 2.0 + 0.5, avatarSize, avatarSize);
            paintAvatar(*painter, avatar, professional, {});
            // Set again so that the name does not depend on the font and pen paintAvatar() leaves
            // behind.
            painter->setFont(option.font);
            painter->setPen(colors.inkMuted);
            // The name starts 20 + 6 = 26 px in, and eliding below uses the width that remains.
            text.setLeft(line.left() + avatarSize + 6);
        }
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(details[i], Qt::ElideRight, text.width()));
    }
    painter->restore();
}

} // namespace oravela

#include "moc_dashboard_appointment_delegate.cpp"
