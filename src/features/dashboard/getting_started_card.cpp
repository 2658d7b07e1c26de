#include "features/dashboard/getting_started_card.h"

#include "core/widgets/buttons/app_buttons.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

GettingStartedCard::GettingStartedCard(GettingStartedInputs inputs, QWidget* parent)
    : AppSurfaceCard(parent)
{
    setObjectName(QStringLiteral("gettingStartedCard"));
    const std::optional<GettingStartedStep> step = GettingStarted::firstOpenStep(inputs.gettingStarted, inputs.skipped);
    if (!step) {
        hide();
        return;
    }
    const DashboardCardFrame frame = fillDashboardCard(this, 6);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    QHBoxLayout* kicker = nullptr;
    dashboardKicker(QStringLiteral("bolt"), QStringLiteral("Primeiros passos"), content, kicker);
    layout->addLayout(kicker);
    layout->addWidget(dashboardTitle(step->title, content));
    layout->addWidget(dashboardMuted(step->description, content));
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
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPushButton* go = makeFilledButton(step->actionLabel, content);
    go->setObjectName(QStringLiteral("gettingStartedAction"));
    connect(go, &QPushButton::clicked, this,
        [navigate = inputs.navigate, act = inputs.act, route = step->route, key = step->key] {
            if (act)
                act(key);
            else if (navigate)
                navigate(route);
        });
    buttons->addWidget(go);
    QPushButton* later = makeTextButton(QString::fromUtf8("Agora não"), content);
    later->setObjectName(QStringLiteral("gettingStartedSkip"));
    connect(later, &QPushButton::clicked, this, [skip = inputs.onSkip, key = step->key] { skip(key); });
    buttons->addWidget(later);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    finishDashboardCard(frame);
}

} // namespace oravela

#include "moc_getting_started_card.cpp"
