/*
 * Builds the framed panel of a charge under automatic collection, from top to bottom, in its
 * constructor: heading with the status badge, summary, next step, action row and schedule. The
 * charge is read while building and not kept, so a changed charge needs a new panel. The pause
 * flag comes from the charge's `dunning` object and feeds both the icon and the action row, which
 * keeps the two in agreement. Clicks go straight from ChargeDunningActions to the caller's
 * callbacks.
 */
#include "features/payment_account/widgets/charge_collection_panel.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/status_badge.h"
#include "features/payment_account/models/patient_charge_texts.h"
#include "features/payment_account/widgets/charge_badges.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

ChargeCollectionPanel::ChargeCollectionPanel(
    const QJsonObject& charge, ChargeDunningActions::Inputs actions, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("chargeCollectionPanel"));
    // The object name in the selector keeps the border on this frame alone: a QLabel is a QFrame
    // too, so a bare QFrame rule would outline every text inside.
    setStyleSheet(QStringLiteral("QFrame#chargeCollectionPanel { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().border.name()));
    const AppColorsExt& colors = appColors();
    const QJsonObject dunning = readMap(charge, u"dunning");
    const bool paused = dunning.value(u"paused").toBool();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(chargeIcon(QStringLiteral("auto_awesome"), colors.sage600, 20, this));
    heading->addWidget(chargeText(QStringLiteral("Cobrança em andamento"), 14, ChargeTextLook::bold, this), 1);
    heading->addWidget(makeChargeBadge(chargeStatusBadge(chargeStatus(charge)), this));
    column->addLayout(heading);

    column->addWidget(chargeText(collectionSummaryLine(charge), 12, ChargeTextLook::muted, this));

    auto* next = new QHBoxLayout;
    next->setSpacing(6);
    next->addWidget(chargeIcon(paused ? QStringLiteral("pause") : QStringLiteral("schedule"),
                        paused ? colors.gold600 : colors.inkMuted, 14, this),
        0, Qt::AlignTop);
    QLabel* nextLine = chargeText(collectionNextLine(dunning), 12, ChargeTextLook::muted, this);
    nextLine->setObjectName(QStringLiteral("collectionNextLine"));
    next->addWidget(nextLine, 1);
    column->addLayout(next);

    // Overwrites whatever the caller set, and must come before the move, since
    // ChargeDunningActions picks its icon, tooltip and enabled buttons from the flag while it is
    // built.
    actions.paused = paused;
    m_actions = new ChargeDunningActions(std::move(actions), this);
    column->addWidget(m_actions);
    addTimeline(charge);
}

void ChargeCollectionPanel::addTimeline(const QJsonObject& charge)
{
    // The cast relies on the constructor having installed a QVBoxLayout on this widget, so this
    // can run only after that.
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    column->addWidget(chargeText(QStringLiteral("Cronograma da cobrança"), 12, ChargeTextLook::muted, this));
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("collectionTimeline"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // The middle column takes all spare width; dates and badges keep their own.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const DunningTimelineRow& entry : dunningTimeline(charge)) {
        QLabel* date = chargeText(entry.date, 12, ChargeTextLook::muted, table);
        date->setWordWrap(false);
        grid->addWidget(date, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(chargeText(entry.text, 12, ChargeTextLook::plain, table), row, 1);
        grid->addWidget(makeChargeBadge(dunningTimelineBadge(entry.state), table), row, 2, Qt::AlignRight);
        ++row;
    }
    column->addWidget(table);
}

} // namespace oravela

#include "moc_charge_collection_panel.cpp"
