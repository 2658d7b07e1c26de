/*
 * Shows the appointments that were carried out but not yet charged, as a collapsible banner with a
 * total, one row per appointment and a hint. The constructor reads the whole JSON object once and
 * builds everything, so new data needs a new card. The charge action is optional: with it the rows
 * can be pressed and carry a chip, without it they only inform and the hint is worded to match.
 * Pressing hands the appointment's JSON back to the caller; the card itself charges nothing and
 * does not change afterwards.
 */
#include "features/patient_financial/widgets/uncharged_appointments_card.h"

#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/notices/collapsible_banner.h"
#include "features/patient_financial/widgets/charge_appointment_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Services, professionals and units come from the data, so the format is fixed to plain text and
// markup in a name is shown as typed.
QLabel* unchargedPlainLabel(const QString& text, QWidget* parent, bool muted)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (muted)
        label->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
    return label;
}

} // namespace

JsonList UnchargedAppointmentsCard::items(const QJsonObject& uncharged) { return readList(uncharged, u"items"); }

// Portuguese changes the noun and the verbs with the number, so one has a sentence of its own.
// Zero would take the plural, but the constructor returns before asking for it.
QString UnchargedAppointmentsCard::titleText(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("1 atendimento realizado ainda não foi cobrado");
    return QStringLiteral("%1 atendimentos realizados ainda não foram cobrados").arg(count);
}

// Joins up to two parts and is empty when neither applies. A missing or unreadable number counts
// as 0, and a total of 0 is left out. With no total and a count of 2 the result is "2 sem valor
// registrado, fora do total".
QString UnchargedAppointmentsCard::subtitleText(const QJsonObject& uncharged)
{
    QStringList parts;
    const qint64 total = jsonWholePart(uncharged.value(u"total_cents")).value_or(0);
    if (total > 0)
        parts.append(QStringLiteral("Total %1").arg(formatCents(total)));
    const qint64 withoutValue = jsonWholePart(uncharged.value(u"without_value_count")).value_or(0);
    if (withoutValue == 1)
        parts.append(QStringLiteral("1 sem valor registrado, fora do total"));
    else if (withoutValue > 1)
        parts.append(QStringLiteral("%1 sem valor registrado, fora do total").arg(withoutValue));
    return parts.join(QStringLiteral(" · "));
}

// The action is stored in the initializer list, before the body runs, because row() and the choice
// of hint both test it.
UnchargedAppointmentsCard::UnchargedAppointmentsCard(
    const QJsonObject& uncharged, bool expanded, ChargeAction charge, QWidget* parent)
    : QWidget(parent)
    , m_charge(std::move(charge))
{
    setObjectName(QStringLiteral("unchargedAppointments"));
    const JsonList list = items(uncharged);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With nothing to charge the card hides itself. An explicit hide() also holds when the parent
    // is shown later, so the card takes no room in its layout.
    if (list.isEmpty()) {
        hide();
        return;
    }
    // One block under the title: the banner would flow separate details side by side.
    auto* block = new QWidget(this);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    const QString subtitle = subtitleText(uncharged);
    // The total and the hint wrap: on one line they would hold a narrow panel wider than its window.
    if (!subtitle.isEmpty()) {
        QLabel* total = unchargedPlainLabel(subtitle, block, true);
        total->setWordWrap(true);
        lines->addWidget(total);
    }
    for (const QJsonObject& item : list)
        lines->addWidget(row(item, block));
    // Only invites a tap when there is an action to answer it; otherwise it points the reader to
    // the financial area.
    QLabel* hint
        = unchargedPlainLabel(m_charge ? QStringLiteral("A cobrança não é lançada sozinha. Toque em um atendimento "
                                                        "para lançar o que a clínica for cobrar.")
                                       : QStringLiteral("A cobrança não é lançada sozinha. Confira cada atendimento "
                                                        "e lance no financeiro o que a clínica for cobrar."),
            block, true);
    hint->setWordWrap(true);
    lines->addWidget(hint);
    const QColor gold = appColors().gold600;
    const CollapsibleBannerLook look { .icon = AppIconKind::receipt,
        .foreground = gold,
        .background = withOpacity(gold, 0.10),
        .border = withOpacity(gold, 0.10),
        .margin = {} };
    // The number in the title is that of the rows listed, not a count read from the JSON. The
    // expanded state comes from the caller, since a new card remembers nothing of the one before
    // it.
    auto* banner = new CollapsibleBanner(titleText(list.size()), look, {}, { block }, this);
    banner->setExpanded(expanded);
    layout->addWidget(banner);
}

// Builds one appointment's line: date and service over professional and unit on the left, the
// value or a badge on the right. The container depends on m_charge, and the labels are laid out
// the same way in both cases.
QWidget* UnchargedAppointmentsCard::row(const QJsonObject& item, QWidget* parent) const
{
    QWidget* widget = parent;
    if (m_charge) {
        // With a charge action a tap anywhere on the row charges it, as its chip does.
        auto* pressable = new PressableWidget(parent);
        pressable->setObjectName(QStringLiteral("unchargedRow"));
        pressable->setCursor(Qt::PointingHandCursor);
        // The lambda holds its own copies of the action and the item, so it depends neither on the
        // card's members nor on the list the constructor read.
        connect(pressable, &PressableWidget::clicked, pressable, [action = m_charge, item] { action(item); });
        widget = pressable;
    } else
        widget = new QWidget(parent);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    QStringList first;
    // Without a readable day the line starts with the service, and an empty service becomes
    // "Atendimento", so this line is never blank.
    if (const std::optional<QDate> day = unchargedAppointmentDay(item))
        first.append(day->toString(QStringLiteral("dd/MM/yyyy")));
    const QString service = readText(item, u"service");
    first.append(service.isEmpty() ? QStringLiteral("Atendimento") : service);
    texts->addWidget(unchargedPlainLabel(first.join(QStringLiteral(" · ")), widget, false));
    QStringList second;
    // Blank parts are dropped before joining, so a missing professional or unit leaves no stray
    // separator; with both missing the second line is not created.
    for (const QString& part : { readText(item, u"professional_name"), readText(item, u"unit_name") })
        if (!part.trimmed().isEmpty())
            second.append(part);
    if (!second.isEmpty())
        texts->addWidget(unchargedPlainLabel(second.join(QStringLiteral(" · ")), widget, true));
    line->addLayout(texts, 1);
    const std::optional<qint64> value = jsonWholePart(item.value(u"value_cents"));
    // Tests that a value is present, not its size: an amount of 0 is shown as money, and only a
    // missing or unreadable one gets the "Sem valor" badge.
    if (value) {
        QLabel* amount = unchargedPlainLabel(formatCents(*value), widget, false);
        QFont font = amount->font();
        font.setWeight(QFont::DemiBold);
        amount->setFont(font);
        line->addWidget(amount);
    } else {
        line->addWidget(new AppBadge(QStringLiteral("Sem valor"), BadgeTone::neutral, {}, widget));
    }
    if (m_charge) {
        auto* charge = new AppActionChip(QStringLiteral("Cobrar"), AppIconKind::requestQuote, {}, widget);
        charge->setObjectName(QStringLiteral("chargeAppointment"));
        // Runs the same action on the same item as a press on the row; the chip makes visible that
        // the row can be charged.
        connect(charge, &QAbstractButton::clicked, widget, [action = m_charge, item] { action(item); });
        line->addWidget(charge);
    }
    return widget;
}

} // namespace oravela

#include "moc_uncharged_appointments_card.cpp"
