/*
 * Builds one card of the clinical history as a tree of child widgets over a background painted by
 * the card itself. The constructor derives the info line and the tint from the record, then stacks
 * an info row, the title and a row of badges. User input changes nothing in the entry: the card,
 * the edits link and the origin chip each turn it into a signal carrying the entry's key. Texts,
 * tint and children are worked out at construction alone, so a changed record needs a new widget.
 */
#include "features/clinical_history/widgets/history_timeline_item.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_chip_select.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The automatic flag wins over the type: an automatic record of type "note" gets 0x5A7A9B, not the
// note's 0xA07539. A type that is missing or not in the table falls back to grey.
QColor timelineTintOf(const QJsonObject& record)
{
    if (readBool(record, u"automatic"))
        return QColor(0x5A7A9B);
    // Static, so the table is built on the first call and shared by all the cards after it.
    static const QHash<QString, QColor> tints {
        { QStringLiteral("evolution"), QColor(0x2D4438) },
        { QStringLiteral("note"), QColor(0xA07539) },
        { QStringLiteral("anamnesis"), QColor(0x1E4D6B) },
        { QStringLiteral("documento"), QColor(0x80602F) },
        { QStringLiteral("agendamento"), QColor(0x5A8B6C) },
        { QStringLiteral("formulario"), QColor(0x1E4D6B) },
    };
    return tints.value(readText(record, u"record_type"), QColor(0x6F7873));
}

// Returns an empty string when recorded_at gives no time, even if the author is known; the
// constructor then hides the label. An author that is not an object, or has no name, leaves just
// the date and time.
QString timelineInfoOf(const QJsonObject& record, const ClinicClock& clock)
{
    const auto at = serviceClinicTime(record.value(u"recorded_at"), clock);
    if (!at)
        return {};
    QString info = at->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QJsonValue author = record.value(u"author");
    if (author.isObject() && !author.toObject().value(u"name").toString().isEmpty())
        info += QStringLiteral(" · Criado por ") + author.toObject().value(u"name").toString();
    return info;
}

// QLabel guesses the format by default and would render text that looks like HTML as markup. Plain
// text shows an author's name exactly as it was stored.
QLabel* timelinePlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// m_info and m_tint read m_entry, not the moved-from parameter, so m_entry must stay declared
// before them in the class.
HistoryTimelineItem::HistoryTimelineItem(
    HistoryEntry entry, const ClinicClock& clock, bool canMoveOrigin, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_info(timelineInfoOf(m_entry.record, clock))
    , m_tint(timelineTintOf(m_entry.record))
{
    setObjectName(QStringLiteral("historyItem"));
    setCursor(Qt::PointingHandCursor);
    // The fixed vertical policy keeps the card at its hinted height, so spare room in a layout
    // does not stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // The wider left margin keeps the text clear of the tint bar that paintEvent draws along the
    // left edge.
    column->setContentsMargins(16, 10, 12, 10);
    column->setSpacing(4);
    auto* infoRow = new QHBoxLayout;
    infoRow->setSpacing(4);
    auto* info = timelinePlainLabel(m_info, this);
    info->setObjectName(QStringLiteral("historyItemInfo"));
    info->setStyleSheet(QStringLiteral("color: #6F7873;"));
    info->setVisible(!m_info.isEmpty());
    infoRow->addWidget(info);
    const qint64 edits = readInt(m_entry.record, u"edits");
    if (edits > 0) {
        auto* link = new QPushButton(QStringLiteral("· editado %1x · ver alterações").arg(edits), this);
        link->setObjectName(QStringLiteral("historyItemEdits"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral(
            "QPushButton { color: #1E4D6B; text-decoration: underline; border: none; background: transparent;"
            " padding: 0; text-align: left; }"));
        // The button takes its own mouse events, so a click on the link asks for the versions
        // without also opening the entry through mouseReleaseEvent.
        connect(link, &QPushButton::clicked, this, [this] { Q_EMIT versionsRequested(m_entry.key); });
        infoRow->addWidget(link);
    }
    infoRow->addStretch();
    column->addLayout(infoRow);
    const QString title = readText(m_entry.record, u"title");
    auto* titleLabel = new ElidedLabel(title.isEmpty() ? QStringLiteral("Registro") : title, this);
    titleLabel->setObjectName(QStringLiteral("historyItemTitle"));
    QFont titleFont = titleLabel->font();
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    column->addWidget(titleLabel);
    column->addSpacing(4);
    column->addWidget(buildBadges(canMoveOrigin));
}

QString HistoryTimelineItem::infoText() const { return m_info; }

// Two levels of widgets: the inner one wraps its badges over as many lines as it needs and takes
// the spare width, while the attachment count stays outside the flow, at the right edge.
QWidget* HistoryTimelineItem::buildBadges(bool canMoveOrigin)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* badges = new QWidget(row);
    auto* flow = new FlowLayout(badges, 4, 4);
    // A reference into m_entry, which lives as long as the card; nothing is copied.
    const QJsonObject& record = m_entry.record;
    const bool automatic = readBool(record, u"automatic");
    flow->addWidget(new StatusBadge(recordTypeLabel(readOptionalText(record, u"record_type")),
        automatic ? BadgeTone::info : BadgeTone::neutral, {}, badges));
    // An automatic record shows two badges in the info tone, its type and this one; other records
    // show the type alone in the neutral tone.
    if (automatic)
        flow->addWidget(new StatusBadge(QStringLiteral("Automática"), BadgeTone::info, {}, badges));
    flow->addWidget(buildOrigin(canMoveOrigin, badges));
    line->addWidget(badges, 1);
    // No attachments means no label at all; 1 gives "1 anexo" and 3 gives "3 anexos".
    const qsizetype files = readArray(record, u"attachments").size();
    if (files > 0) {
        auto* count
            = timelinePlainLabel(files == 1 ? QStringLiteral("1 anexo") : QStringLiteral("%1 anexos").arg(files), row);
        count->setObjectName(QStringLiteral("historyItemAttachments"));
        line->addWidget(count, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    return row;
}

// Prescriptions and form answers keep their origin; other entries move when the user may move them.
QWidget* HistoryTimelineItem::buildOrigin(bool canMoveOrigin, QWidget* parent)
{
    const QString origin = medicalRecordOrigin(m_entry.record);
    const QString kind = historyEntryKind(m_entry);
    // Either reason is enough for the fixed badge: a prescription stays fixed even when
    // canMoveOrigin is true, and a note stays fixed when it is false.
    if (!canMoveOrigin || kind == u"prescription" || kind == u"form") {
        auto* badge = new StatusBadge(historyOriginLabel(origin), BadgeTone::neutral, {}, parent);
        badge->setObjectName(QStringLiteral("historyItemOrigin"));
        return badge;
    }
    auto* chip = new AppChipSelect(QStringLiteral("Origem"), parent);
    chip->setObjectName(QStringLiteral("historyItemOriginChoice"));
    QList<AppSelectOption> options;
    for (const HistoryOrigin& each : historyOrigins())
        options.append({ each.key, each.label });
    chip->setOptions(options);
    // The value is set before the signal is connected, so filling in the current origin cannot be
    // taken for a choice by the user.
    chip->setValue(origin);
    // The origin is captured as it was when the card was built, and a value equal to it emits
    // nothing. The chip only reports the choice; m_entry keeps its old origin.
    connect(chip, &AppChipSelect::valueChanged, this, [this, origin](const QVariant& value) {
        if (value.toString() != origin)
            Q_EMIT originChosen(m_entry.key, value.toString());
    });
    return chip;
}

void HistoryTimelineItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset keeps the one pixel border inside the widget: at a width of 300 the box
    // runs from 0.5 to 299.5, and the pen covers 0 to 300.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(appColors().borderSoft, 1));
    painter.setBrush(blendColor(appColors().surface, m_tint, 0.06));
    painter.drawRoundedRect(box, 10, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_tint);
    // The bar stops 6 pixels short of the box at both ends, clear of the rounded corners: a box 79
    // high gets a bar 67 high.
    painter.drawRoundedRect(QRectF(box.left(), box.top() + 6, 4, box.height() - 12), 2, 2);
}

void HistoryTimelineItem::mouseReleaseEvent(QMouseEvent* event)
{
    // The card opens on release, not on press, and only while the pointer is still over it, so
    // dragging off the card before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT openRequested(m_entry.key);
    QWidget::mouseReleaseEvent(event);
}

} // namespace oravela

#include "moc_history_timeline_item.cpp"
