/*
 * Provides the small descriptive lines of a history entry. One function joins type, time and
 * author into a single caption; the widget shows an icon beside a label and its value, and redraws
 * the icon when the palette changes. Text is set as plain text throughout, so markup in the data
 * is shown as typed.
 */
#include "features/clinical_history/widgets/record_meta_line.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/clinical_history/models/history_entries.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

namespace {

// Parts that are missing are left out together with their separator. A type labelled "Nota",
// recorded on 5 March 2024 at 14:30 clinic time and without an author, gives "Nota · 05/03/2024
// 14:30".
QString recordMetaText(const QJsonObject& record)
{
    QStringList parts { recordTypeLabel(readOptionalText(record, u"record_type")) };
    if (const auto at = serviceClinicTime(record.value(u"recorded_at"), readProvider(clinicClockProvider)))
        parts.append(at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // A missing author or name ends up as an empty string here, so no step needs its own check.
    const QString author = readMap(record, u"author").value(u"name").toString();
    if (!author.isEmpty())
        parts.append(QStringLiteral("Por ") + author);
    return parts.join(QStringLiteral(" · "));
}

} // namespace

QLabel* makeRecordMetaText(const QJsonObject& record, QWidget* parent)
{
    auto* label = new QLabel(recordMetaText(record), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
}

RecordMetaLine::RecordMetaLine(const QString& iconName, const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_label(label)
    , m_value(value)
    , m_icon(new QLabel(this))
{
    setObjectName(QStringLiteral("recordMetaLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_icon->setFixedSize(18, 18);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* caption = new QLabel(label + QStringLiteral(": "), this);
    caption->setTextFormat(Qt::PlainText);
    QFont bold = caption->font();
    bold.setWeight(QFont::DemiBold);
    caption->setFont(bold);
    // A nested row without spacing: the gap between label and value is the space after the colon,
    // while the outer row's 8 px separates only the icon.
    auto* words = new QHBoxLayout;
    words->setSpacing(0);
    words->addWidget(caption, 0, Qt::AlignTop);
    // The value comes from the service: plain text, wrapping beside its label.
    auto* text = new QLabel(value, this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // The stretch gives the value all the remaining width, so long text wraps there and the label
    // keeps its own size.
    words->addWidget(text, 1, Qt::AlignTop);
    row->addLayout(words, 1);
    // Later drawings come from changeEvent(), so the first one has to be made here, after the icon
    // label exists.
    paintIcon();
}

void RecordMetaLine::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Drawn in the theme's muted colour: drawn again when the theme changes.
    if (event->type() == QEvent::PaletteChange)
        paintIcon();
}

// The pixel ratio keeps the icon sharp: at a ratio of 2, its 18 px need 36 device pixels a side.
void RecordMetaLine::paintIcon()
{
    m_icon->setPixmap(iconPixmap(m_iconName, appColors().inkMuted, 18, devicePixelRatioF()));
}

} // namespace oravela

#include "moc_record_meta_line.cpp"
