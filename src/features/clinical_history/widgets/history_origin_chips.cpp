/*
 * Turns a list of keyed labels into a row of chips and fits them to the widget's width. New labels
 * and a changed width both end in arrange, which tries the roomiest arrangement first and takes
 * the first that fits. Measuring works on the chips themselves, so a trial changes their text and
 * density until the chosen arrangement is applied.
 */
#include "features/clinical_history/widgets/history_origin_chips.h"

#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"

#include <QResizeEvent>

namespace oravela {

namespace {

int originChipSpacing(HistoryOriginChips::Arrangement arrangement)
{
    switch (arrangement) {
    case HistoryOriginChips::Arrangement::wide:
        return 12;
    case HistoryOriginChips::Arrangement::compact:
        return 8;
    default:
        return 4;
    }
}

} // namespace

HistoryOriginChips::HistoryOriginChips(QWidget* parent)
    : QWidget(parent)
    , m_flow(new FlowLayout(this, 12, 8))
{
    setObjectName(QStringLiteral("historySubTabs"));
}

void HistoryOriginChips::setChips(
    const QList<std::pair<QString, QString>>& labels, const QHash<QString, int>& counts, const QString& selected)
{
    // apply pairs labels and chips by index, so both lists must be replaced together and in the
    // same order.
    m_labels = labels;
    m_counts = counts;
    for (AppTabChip* chip : std::as_const(m_chips)) {
        m_flow->removeWidget(chip);
        delete chip;
    }
    m_chips.clear();
    for (const auto& [key, label] : labels) {
        auto* chip = new AppTabChip(label, key == selected, std::nullopt, this);
        chip->setShowsCheck(true);
        // Queued: whoever listens rebuilds the chips, the tapped one with them.
        connect(chip, &AppTabChip::clicked, this, [this, key = key] { Q_EMIT chosen(key); });
        m_chips.append(chip);
        m_flow->addWidget(chip);
        chip->show();
    }
    arrange(width());
}

int HistoryOriginChips::lineWidth(Arrangement arrangement)
{
    apply(arrangement);
    int total = 0;
    for (const AppTabChip* chip : std::as_const(m_chips))
        total += chip->sizeHint().width();
    // Gaps lie only between chips: four chips in the wide arrangement add 3 × 12 = 36 px, and max
    // keeps an empty row at 0.
    return total + originChipSpacing(arrangement) * std::max<int>(0, int(m_chips.size()) - 1);
}

// If the line needs 336 px wide and 284 px compact, a width of 300 gives compact and 250 gives
// stacked, which is taken without being measured.
void HistoryOriginChips::arrange(int width)
{
    Arrangement chosen = Arrangement::stacked;
    for (const Arrangement candidate : { Arrangement::wide, Arrangement::compact }) {
        if (lineWidth(candidate) <= width) {
            chosen = candidate;
            break;
        }
    }
    // Needed when neither candidate fits: the chips still carry the compact form from the last
    // measurement.
    apply(chosen);
    m_arrangement = chosen;
    const int spacing = originChipSpacing(chosen);
    m_flow->setSpacings(spacing, chosen == Arrangement::stacked ? 4 : 8);
}

void HistoryOriginChips::apply(Arrangement arrangement)
{
    for (int index = 0; index < m_chips.size(); ++index) {
        AppTabChip* chip = m_chips.at(index);
        const auto& [key, label] = m_labels.at(index);
        const int count = m_counts.value(key);
        // The check is left alone here: arrange comes to stacked only after measuring compact,
        // which has switched it off.
        if (arrangement == Arrangement::stacked) {
            chip->setText(label);
            chip->setCaption(count > 0 ? QString::number(count) : QString());
            chip->setDensity(AppTabChip::Density::stacked);
            continue;
        }
        chip->setText(count > 0 ? QStringLiteral("%1 (%2)").arg(label).arg(count) : label);
        chip->setCaption(QString());
        chip->setShowsCheck(arrangement == Arrangement::wide);
        chip->setDensity(
            arrangement == Arrangement::wide ? AppTabChip::Density::regular : AppTabChip::Density::compact);
    }
}

void HistoryOriginChips::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        arrange(event->size().width());
}

} // namespace oravela

#include "moc_history_origin_chips.cpp"
