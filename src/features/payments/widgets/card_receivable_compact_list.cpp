/*
 * Shows receivables as rows inside one scrolling card and reports the ones the user taps.
 * setRows() discards the rows in place and builds a new set from the list, the chosen ids and the
 * tick flag. The widget keeps no list or selection of its own: a row carries its JSON object as a
 * dynamic property, and its box holds a copy. A click on the box or a tap on the row both end in
 * toggled() with that object, and the ticks follow the chosen set given to the next setRows().
 */
#include "features/payments/widgets/card_receivable_compact_list.h"

#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/payments/models/card_receivable_rules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString dashed(const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; }

// One line, cut with "…" when the row is narrower: a wrapped line would not give the row its height.
ElidedLabel* compactLine(const QString& text, bool muted, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    if (muted)
        label->setColor(appColors().inkMuted);
    return label;
}

} // namespace

CardReceivableCompactList::CardReceivableCompactList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receivablesCompact"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A long list scrolls inside the section, as the table does.
    auto* scroll = new QScrollArea(this);
    // The page takes the viewport's width, so rows narrow with the window instead of keeping their
    // own preferred width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(page);
    auto* content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    card->setContent(content);
    column->addWidget(card);
    // The stretch takes the spare height, so a short list stays a compact card at the top.
    column->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);
}

void CardReceivableCompactList::setRows(const JsonList& receivables, const QSet<QString>& chosen, bool ticks)
{
    // takeAt() hands over the layout item but not its widget, so both are deleted here, the widget
    // first because it is reached through the item. The loop ends when the layout is empty and
    // takeAt() returns null.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype at = 0; at < receivables.size(); ++at) {
        // The line goes before every row but the first: three receivables give three rows and two
        // lines, and an empty list gives neither.
        if (at > 0)
            m_rows->addWidget(new DividerLine);
        const QJsonObject& receivable = receivables.at(at);
        m_rows->addWidget(
            buildRow(receivable, chosen.contains(jsonIdAsString(receivable.value(u"id")).value_or(QString())), ticks));
    }
}

QWidget* CardReceivableCompactList::buildRow(const QJsonObject& receivable, bool ticked, bool ticks)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("receivable_") + jsonIdAsString(receivable.value(u"id")).value_or(QString()));
    // eventFilter() reads the object back from this property, so the name must match there.
    row->setProperty("receivable", receivable);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 8, 8, 8);
    const bool pending = isPendingReceivable(receivable);
    if (ticks) {
        auto* box = new QCheckBox(row);
        // The tick is set before the connection and clicked() answers the user's clicks alone, so
        // filling the list does not emit toggled().
        box->setChecked(ticked);
        // A receivable that is no longer pending still shows its box and tick, but cannot be
        // changed.
        box->setEnabled(pending);
        connect(box, &QCheckBox::clicked, this, [this, receivable] { Q_EMIT toggled(receivable); });
        line->addWidget(box, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(compactLine(dashed(readText(receivable, u"patient_name")), false, row), 1);
    auto* net = new QLabel(formatCents(readInt(receivable, u"net_cents")), row);
    net->setTextFormat(Qt::PlainText);
    net->setStyleSheet(QStringLiteral("font-weight: 600"));
    head->addWidget(net);
    texts->addLayout(head);
    texts->addWidget(
        compactLine(QStringLiteral("Cai em ") + receivableDay(receivable.value(u"expected_at")) + QStringLiteral(" · ")
                + receivableMachineName(receivable) + QStringLiteral(" · ") + receivableInstallment(receivable),
            true, row));
    texts->addWidget(compactLine(dashed(readText(receivable, u"description")) + QStringLiteral(" · bruto ")
            + formatCents(readInt(receivable, u"gross_cents")) + QStringLiteral(", taxa ")
            + formatCents(readInt(receivable, u"fee_cents")),
        true, row));
    const auto [situation, tone] = receivableSituation(receivable);
    texts->addWidget(new AppBadge(situation, tone, {}, row), 0, Qt::AlignLeft);
    line->addLayout(texts, 1);
    // The filter is installed on tickable pending rows alone, which is why eventFilter() does not
    // check the state again.
    if (ticks && pending) {
        row->setCursor(Qt::PointingHandCursor);
        row->installEventFilter(this);
    }
    return row;
}

// A tap anywhere on a pending row flips its tick, as its box does.
bool CardReceivableCompactList::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast is valid for mouse events only. A click on the
    // enabled box is accepted by the box and does not travel up to the row, so it is not reported
    // twice.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Q_EMIT toggled(watched->property("receivable").toJsonObject());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_card_receivable_compact_list.cpp"
