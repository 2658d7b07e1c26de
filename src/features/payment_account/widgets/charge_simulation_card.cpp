/*
 * Shows one fee estimate, a waiting bar or nothing, and fades in when the kind of content changes.
 * setEstimate turns its arguments into a short key, compares it and the estimate with what is
 * shown, and calls rebuild when something differs. rebuild replaces the single content widget with
 * the bar or with the box from estimateBox, and hides the card when there is neither. The opacity
 * effect sits on the whole card, so it outlives the content that is swapped beneath it.
 */
#include "features/payment_account/widgets/charge_simulation_card.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "features/payment_account/models/patient_charge_texts.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oravela {

namespace {

// Two estimates differ, for the cross-fade, when their type or instalment count does.
QString simulationKey(const std::optional<QJsonObject>& simulation, bool simulating)
{
    // Without an estimate the key is "progress" while one is asked for and empty otherwise, and an
    // empty key never starts a fade.
    if (!simulation)
        return simulating ? QStringLiteral("progress") : QString();
    // A type "x" with 3 instalments gives "x/3"; a missing or unreadable count is taken as 1,
    // giving "x/1".
    return readText(*simulation, u"billing_type") + u'/'
        + QString::number(jsonWholePart(simulation->value(u"installment_count")).value_or(1));
}

} // namespace

ChargeSimulationCard::ChargeSimulationCard(QWidget* parent)
    : QWidget(parent)
    , m_fade(new QGraphicsOpacityEffect(this))
    , m_fadeIn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("chargeSimulationCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_fade->setOpacity(1.0);
    setGraphicsEffect(m_fade);
    m_fadeIn->setDuration(180);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    connect(m_fadeIn, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_fade->setOpacity(value.toDouble()); });
    hide();
}

void ChargeSimulationCard::setEstimate(const std::optional<QJsonObject>& simulation, bool simulating)
{
    const QString key = simulationKey(simulation, simulating);
    // The key alone is not enough: a new fee for the same type and count keeps the key but must
    // still be drawn. That case rebuilds without a fade, while going from "x/1" to "x/3" does
    // both.
    const bool sameResult = key == m_shownKey && m_simulation == simulation;
    m_simulation = simulation;
    m_simulating = simulating;
    if (sameResult)
        return;
    const bool changedKind = key != m_shownKey;
    m_shownKey = key;
    rebuild();
    if (changedKind && !key.isEmpty()) {
        // A fade still running from an earlier change is stopped first, and the opacity is set to
        // 0 by hand so the new content is not painted at full strength before the first animation
        // step.
        m_fadeIn->stop();
        m_fade->setOpacity(0.0);
        m_fadeIn->start();
    }
}

QString ChargeSimulationCard::shownText() const
{
    if (!m_content)
        return {};
    if (m_content->findChild<QProgressBar*>())
        return QStringLiteral("progress");
    QStringList lines;
    // An icon is also a QLabel, but one holding a pixmap has no text, so it adds no blank line.
    for (const QLabel* label : m_content->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            lines.append(label->text());
    }
    return lines.join(u'\n');
}

void ChargeSimulationCard::rebuild()
{
    // Deleting the old widget at once also takes it out of the layout. The pointer is cleared
    // because both the tests below and setVisible read it.
    delete m_content;
    m_content = nullptr;
    if (m_simulation) {
        m_content = estimateBox(*m_simulation);
    } else if (m_simulating) {
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("chargeSimulationProgress"));
        // An equal minimum and maximum of 0 makes Qt draw a moving busy bar without a percentage.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        m_content = bar;
    }
    if (m_content) {
        m_content->setParent(this);
        layout()->addWidget(m_content);
        // A part given to a card already on screen shows only when told.
        m_content->show();
    }
    setVisible(m_content != nullptr);
}

QWidget* ChargeSimulationCard::estimateBox(const QJsonObject& simulation)
{
    // The box is made without a parent; rebuild adopts it right after this method returns.
    QFrame* box = chargeBox(QStringLiteral("chargeEstimateBox"), 8, nullptr);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(chargeIcon(QStringLiteral("calculate"), appColors().sage600, 18, box));
    heading->addWidget(chargeText(QStringLiteral("Estimativa do Asaas"), 13, ChargeTextLook::semiBold, box), 1);
    column->addLayout(heading);
    column->addWidget(chargeText(QStringLiteral("Taxa estimada: ") + chargeMoney(simulation.value(u"fee_cents"))
            + QStringLiteral(" · líquido antes do repasse Oravela: ")
            + chargeMoney(simulation.value(u"net_value_cents")),
        12, ChargeTextLook::muted, box));
    // The patient's total appears just when a positive platform fee was passed on; a missing fee
    // counts as 0 and leaves the line out.
    if (jsonWholePart(simulation.value(u"platform_fee_cents")).value_or(0) > 0)
        column->addWidget(chargeText(QStringLiteral("Com a taxa repassada, o paciente pagará ")
                + chargeMoney(simulation.value(u"value_cents")) + QStringLiteral("."),
            12, ChargeTextLook::muted, box));
    const qint64 count = jsonWholePart(simulation.value(u"installment_count")).value_or(1);
    // The instalment line needs a count above 1 and a value that is present and not null, so a
    // single payment never reads "1x de".
    if (count > 1 && simulation.contains(u"installment_value_cents")
        && !simulation.value(u"installment_value_cents").isNull()) {
        QLabel* installments = chargeText(QString::number(count) + QStringLiteral("x de ")
                + chargeMoney(simulation.value(u"installment_value_cents")),
            13, ChargeTextLook::semiBold, box);
        installments->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().sage700.name()));
        column->addWidget(installments);
    }
    return box;
}

} // namespace oravela

#include "moc_charge_simulation_card.cpp"
