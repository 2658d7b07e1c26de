/*
 * Fills two dashboard cards once, in their constructors: a list of plans in their final stretch,
 * and a tip with an action and a dismissal. Both open with fillDashboardCard, add to the column it
 * returns and close with finishDashboardCard. The tip card picks its tip from the preferences, the
 * user and the clinic's day; its two buttons hide it and write to those same preferences, which
 * the next tip card built reads.
 */
#include "features/dashboard/widgets/dashboard_side_cards.h"

#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "features/agenda/plan_final_stretch_view.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The snooze day comes from the clinic's clock, the same one FeatureTips::choose is given, so the
// two days are comparable.
QString dashboardToday() { return readProvider(clinicClockProvider).today().toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

PlanFinalStretchCard::PlanFinalStretchCard(
    const JsonList& rows, std::function<void(const QString&)> navigate, QWidget* parent)
    : AppSurfaceCard(parent)
{
    setObjectName(QStringLiteral("planFinalStretchCard"));
    const DashboardCardFrame frame = fillDashboardCard(this, 12);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(dashboardIcon(QStringLiteral("flag"), appColors().danger, 20, content));
    header->addWidget(dashboardTitle(QStringLiteral("Planos na reta final"), content), 1);
    // An empty list gets no badge, so a zero is never shown in the danger tone.
    if (!rows.isEmpty())
        header->addWidget(new CountBadge(int(rows.size()), QString::fromUtf8("sessão"), QString::fromUtf8("sessões"),
            BadgeTone::danger, {}, content));
    layout->addLayout(header);
    if (rows.isEmpty()) {
        QLabel* empty = dashboardMuted(QString::fromUtf8("Ninguém na reta final do plano até domingo"), content);
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty);
    } else {
        layout->addWidget(new PlanFinalStretchList(
            rows, true,
            [navigate](const QJsonObject& row) {
                // A row without a usable patient id, or a card built with an empty navigate,
                // ignores the click.
                const std::optional<QString> patient = jsonIdAsString(row.value(u"patient_id"));
                if (patient && navigate)
                    navigate(patientPlansTabPath(*patient));
            },
            content));
    }
    finishDashboardCard(frame);
}

FeatureTipCard::FeatureTipCard(
    std::optional<QJsonObject> user, std::function<void(const QString&)> navigate, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("featureTipCard"));
    const Preferences& preferences = readProvider(preferencesProvider);
    // A missing preference reads as an empty array, so on a first run no tip counts as used.
    QStringList done;
    for (const QJsonValue& key : preferences.value(QString::fromLatin1(FeatureTips::doneKey)).toArray())
        done << key.toString();
    const std::optional<FeatureTip> tip
        = FeatureTips::choose(preferences.text(QString::fromLatin1(FeatureTips::snoozeKey)), done, user,
            readProvider(clinicClockProvider).today());
    // With no tip to show nothing is built. A widget hidden before its parent is shown stays
    // hidden when the page appears, so the empty card does not come up with it.
    if (!tip) {
        hide();
        return;
    }
    const DashboardCardFrame frame = fillDashboardCard(this, 6);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    // dashboardKicker hands its row back through this pointer, so the call has to come before the
    // row is added to the column.
    QHBoxLayout* kicker = nullptr;
    dashboardKicker(tip->iconName, QString::fromUtf8("Você sabia?"), content, kicker);
    layout->addLayout(kicker);
    layout->addWidget(dashboardTitle(tip->title, content));
    layout->addWidget(dashboardMuted(tip->description, content));
    // A narrow card puts the two under each other.
    auto* buttonArea = new QWidget(content);
    auto* buttons = new FlowLayout(buttonArea, 8, 4);
    QPushButton* go = makeTonalButton(tip->actionLabel, content);
    go->setObjectName(QStringLiteral("featureTipAction"));
    // Key and route are copied into the handler because the tip is a local that ends with the
    // constructor.
    connect(go, &QPushButton::clicked, this, [this, key = tip->key, route = tip->route] { act(key, route); });
    buttons->addWidget(go);
    QPushButton* later = makeTextButton(QString::fromUtf8("Agora não"), content);
    later->setObjectName(QStringLiteral("featureTipDismiss"));
    connect(later, &QPushButton::clicked, this, &FeatureTipCard::dismiss);
    buttons->addWidget(later);
    layout->addWidget(buttonArea);
    finishDashboardCard(frame);
}

// Stores only the day: the tip is not added to the used ones, so it stays a candidate for a later
// choice.
void FeatureTipCard::dismiss()
{
    hide();
    // The preferences file failing only means the tip comes back; nothing to tell.
    static_cast<void>(
        readProvider(preferencesProvider).setValue(QString::fromLatin1(FeatureTips::snoozeKey), dashboardToday()));
}

// Marks the tip as used and also puts tips off for the day. Both preferences are written before
// navigating, so they are already set when the page changes.
void FeatureTipCard::act(const QString& key, const QString& route)
{
    hide();
    Preferences& preferences = readProvider(preferencesProvider);
    // Read again rather than kept from the constructor, so keys added since the card was built are
    // not lost by this write.
    QJsonArray done = preferences.value(QString::fromLatin1(FeatureTips::doneKey)).toArray();
    // A key already listed leaves the array as it is, so it does not grow with repeats.
    if (!done.contains(key))
        done.append(key);
    static_cast<void>(preferences.setValue(QString::fromLatin1(FeatureTips::doneKey), done));
    static_cast<void>(preferences.setValue(QString::fromLatin1(FeatureTips::snoozeKey), dashboardToday()));
    if (m_navigate)
        m_navigate(route);
}

} // namespace oravela

#include "moc_dashboard_side_cards.cpp"
