/*
 * Builds, once in its constructor, a notice of up to two sections, each made of a tagged message
 * line and a wrapping strip of chips. The first section covers activities without a price and
 * hands the clicked item's id to onPriceProcedure; the second covers names that match no activity
 * and hands the full name to onCreateActivity. A section appears only when its count is above
 * zero, and with both at zero just the empty frame is left. Nothing is updated later, so new
 * figures need a new widget.
 */
#include "features/financial/widgets/unpriced_activities_notice.h"

#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A tag and the message: its first part semibold, the rest regular.
QWidget* unpricedNoticeLine(const QString& strong, const QString& regular)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* tag = new QLabel(line);
    const QString tagIcon = QStringLiteral("sell_outlined");
    tag->setObjectName(QStringLiteral("unpricedNoticeTag"));
    tag->setProperty("iconName", tagIcon);
    tag->setPixmap(themedIcon(tagIcon, appColors().gold700).pixmap(18, 18));
    row->addWidget(tag, 0, Qt::AlignTop);
    auto* label = new QLabel(line);
    label->setObjectName(QStringLiteral("unpricedNoticeText"));
    label->setWordWrap(true);
    // Both parts are escaped because the label renders markup: a "<" or "&" in them shows as
    // typed. The two-argument arg() fills both places in one pass, so a "%2" inside the first part
    // is not replaced.
    showOwnMarkup(label,
        QStringLiteral("<span style=\"font-weight:600\">%1</span>%2")
            .arg(strong.toHtmlEscaped(), regular.toHtmlEscaped()));
    row->addWidget(label, 1, Qt::AlignTop);
    return line;
}

// Each tuple is the chip's text, its tooltip and what a click runs.
QWidget* unpricedNoticeChips(const QList<std::tuple<QString, QString, std::function<void()>>>& chips, AppIconKind icon)
{
    auto* strip = new QWidget;
    auto* flow = new FlowLayout(strip, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [text, tooltip, action] : chips) {
        auto* chip = new AppActionChip(text, icon);
        chip->setObjectName(QStringLiteral("unpricedNoticeChip"));
        chip->setToolTip(tooltip);
        // The chip is also the context of the connection, which therefore ends with it.
        QObject::connect(chip, &AppActionChip::clicked, chip, action);
        flow->addWidget(chip);
    }
    return strip;
}

} // namespace

UnpricedActivitiesNotice::UnpricedActivitiesNotice(UnpricedActivities inputs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unpricedActivitiesNotice"));
    // A QWidget subclass does not paint a style sheet's background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    // The rule names this object, so the border and the background do not repeat on the labels and
    // chips inside.
    setStyleSheet(QStringLiteral("#unpricedActivitiesNotice { background: %1; border: 1px solid %2; border-radius: "
                                 "10px; }")
                      .arg(appColors().gold50.name(), appColors().gold400.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    // The count decides whether the section shows and the list only fills the chips, so the two
    // are not checked against each other.
    if (inputs.unpricedCount > 0) {
        layout->addWidget(unpricedNoticeLine(
            countPhrase(inputs.unpricedCount) + QStringLiteral(" porque a atividade está sem preço. "),
            QStringLiteral("Cadastre o preço e esses atendimentos passam a valer ele, junto com os próximos.")));
        QList<std::tuple<QString, QString, std::function<void()>>> chips;
        for (const QJsonObject& item : inputs.unpricedProcedures) {
            const QString id = jsonIdAsString(item.value(u"id")).value_or(QString());
            const QString label = item.value(u"label").toString();
            // The callback and the id are captured by value, as `inputs` is gone by the time a
            // chip is clicked. An item labelled "Limpeza" with count 3 reads "Limpeza · 3".
            chips.append({ label + QStringLiteral(" · ") + QString::number(readInt(item, u"count")),
                QStringLiteral("Cadastrar o preço de ") + label,
                [action = inputs.onPriceProcedure, id] { action(id); } });
        }
        layout->addWidget(unpricedNoticeChips(chips, AppIconKind::edit));
    }
    // The gap is added only between two sections, so that a single one keeps even margins.
    if (inputs.unpricedCount > 0 && inputs.unmatchedCount > 0)
        layout->addSpacing(8);
    if (inputs.unmatchedCount > 0) {
        layout->addWidget(unpricedNoticeLine(
            countPhrase(inputs.unmatchedCount) + QStringLiteral(" com um nome que não é atividade cadastrada. "),
            QStringLiteral("Se o preço é sempre o mesmo, toque no nome para cadastrar a atividade e o preço vale para "
                           "eles; se varia, informe o valor ao receber.")));
        QList<std::tuple<QString, QString, std::function<void()>>> chips;
        for (const QJsonObject& item : inputs.unmatchedServices) {
            const QString label = item.value(u"label").toString();
            // Only the chip's text is shortened; the tooltip and the callback get the whole name,
            // which is what the new activity starts from.
            chips.append({ shortName(label) + QStringLiteral(" · ") + QString::number(readInt(item, u"count")),
                QStringLiteral("Cadastrar a atividade ") + label,
                [action = inputs.onCreateActivity, label] { action(label); } });
        }
        layout->addWidget(unpricedNoticeChips(chips, AppIconKind::add));
    }
}

QString UnpricedActivitiesNotice::countPhrase(qint64 count)
{
    return count == 1 ? QStringLiteral("1 atendimento entrou sem valor")
                      : QStringLiteral("%1 atendimentos entraram sem valor").arg(count);
}

QString UnpricedActivitiesNotice::shortName(const QString& name)
{
    // A name of exactly 14 stays whole. "Clareamento dental" has 18, so it becomes "Clareamento
    // d…", 14 with the ellipsis.
    return name.size() > 14 ? name.left(13) + QStringLiteral("…") : name;
}

} // namespace oravela

#include "moc_unpriced_activities_notice.cpp"
