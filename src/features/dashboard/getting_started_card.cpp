/*
 * Builds the card once, in its constructor, from the inputs it is given: firstOpenStep() picks the
 * step, and the step's key decides which extra links stand under its title and description.
 * Without a step the card stays hidden and unfilled. Nothing here redraws it: the buttons call
 * back through the functions in the inputs or open the guide, so showing another step takes a new
 * card.
 */
#include "features/dashboard/getting_started_card.h"

#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString gettingStartedWorkingHoursGuide()
{
    return BuildConfig::helpCentreOrigin()
        + QStringLiteral("/primeiros-passos/primeira-consulta#horarios-dos-profissionais");
}

} // namespace

GettingStartedCard::GettingStartedCard(GettingStartedInputs inputs, QWidget* parent)
    : AppSurfaceCard(parent)
{
    setObjectName(QStringLiteral("gettingStartedCard"));
    const std::optional<GettingStartedStep> step = GettingStarted::firstOpenStep(inputs.gettingStarted, inputs.skipped);
    // The explicit hide() keeps Qt from showing the card along with its parent later. Returning
    // here leaves the rest unbuilt, so the code below can rely on step holding a value.
    if (!step) {
        hide();
        return;
    }
    const DashboardCardFrame frame = fillDashboardCard(this, 6);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    QHBoxLayout* kicker = nullptr;
    dashboardKicker(QStringLiteral("rocket_launch"), QStringLiteral("Primeiros passos"), content, kicker);
    layout->addLayout(kicker);
    layout->addWidget(dashboardTitle(step->title, content));
    layout->addWidget(dashboardMuted(step->description, content));
    // This link and the backup link below belong to the same step and can appear together:
    // importHint governs this one, a set onBackup the other.
    if (step->key == u"first_patient" && inputs.importHint) {
        QPushButton* link
            = dashboardLinkButton(QStringLiteral("Tem a lista numa planilha? Importe em Pacientes"), content);
        connect(link, &QPushButton::clicked, this,
            [navigate = inputs.navigate] { navigate(QStringLiteral("/pacientes")); });
        layout->addWidget(link, 0, Qt::AlignLeft);
    }
    if (step->key == u"first_patient" && inputs.onBackup) {
        QPushButton* link = dashboardLinkButton(QStringLiteral("Vem de outro sistema? Mande o backup"), content);
        connect(link, &QPushButton::clicked, this, [backup = inputs.onBackup] { backup(); });
        layout->addWidget(link, 0, Qt::AlignLeft);
    }
    if (step->key == u"working_hours") {
        QPushButton* link = dashboardLinkButton(QStringLiteral("Não sabe onde fica? Veja o passo a passo"), content);
        link->setObjectName(QStringLiteral("gettingStartedGuide"));
        connect(link, &QPushButton::clicked, this, [] { openServiceLink(gettingStartedWorkingHoursGuide()); });
        layout->addWidget(link, 0, Qt::AlignLeft);
    }
    // The two buttons go under each other when the card is narrow.
    auto* buttons = new QWidget(content);
    auto* flow = new FlowLayout(buttons, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    QPushButton* go = makeTonalButton(step->actionLabel, buttons);
    go->setObjectName(QStringLiteral("gettingStartedAction"));
    // The click comes after this constructor has returned, so the lambda keeps its own copies of
    // the functions, the route and the key. act takes precedence over navigate; with neither set
    // the click does nothing.
    connect(go, &QPushButton::clicked, this,
        [navigate = inputs.navigate, act = inputs.act, route = step->route, key = step->key] {
            if (act)
                act(key);
            else if (navigate)
                navigate(route);
        });
    flow->addWidget(go);
    QPushButton* later = makeTextButton(QString::fromUtf8("Agora não"), buttons);
    later->setObjectName(QStringLiteral("gettingStartedSkip"));
    // Only reports the step's key: the card stays as it is until its owner acts on the call.
    connect(later, &QPushButton::clicked, this, [skip = inputs.onSkip, key = step->key] { skip(key); });
    flow->addWidget(later);
    layout->addWidget(buttons);
    finishDashboardCard(frame);
}

} // namespace oravela

#include "moc_getting_started_card.cpp"
