/*
 * Shows either the guarded page or a screen that demands an update, by switching the current
 * widget of one stacked layout. A change of the remote config or of the installed version runs
 * refresh, which picks the widget; a change of the updater runs refreshStatus, which rewrites the
 * status line alone. The blocking screen is built the first time it is needed and reused while it
 * exists. The constructor picks nothing itself: the first choice comes with setChild or an earlier
 * notification.
 */
#include "features/update/force_update_gate.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/update/min_version.h"
#include "core/update/update_controller.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/update/update_controller_provider.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace oravela {

ForceUpdateGate::ForceUpdateGate(QWidget* parent)
    : QWidget(parent)
    , m_config(readProvider(appRemoteConfigProvider))
    , m_installed(readProvider(installedVersionProvider))
    , m_updates(readProvider(updateControllerProvider))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("forceUpdateGate"));
    connect(&m_config, &Notifier::changed, this, &ForceUpdateGate::refresh);
    connect(&m_installed, &Notifier::changed, this, &ForceUpdateGate::refresh);
    connect(&m_updates, &Notifier::changed, this, &ForceUpdateGate::refreshStatus);
}

// QStackedLayout makes the first widget added current by itself, so the refresh at the end is what
// puts the blocking screen in front when the versions already call for it.
void ForceUpdateGate::setChild(QWidget* child)
{
    m_child = child;
    m_stack->addWidget(child);
    refresh();
}

bool ForceUpdateGate::isBlocking() const
{
    // While either value is empty the answer is no, so an unknown version lets the page through.
    // refresh relies on a true answer here when it dereferences both values.
    const auto& installed = m_installed.value();
    const auto& config = m_config.value();
    return installed && config && isBelowMinVersion(*installed, config->minSupportedVersion);
}

void ForceUpdateGate::refresh()
{
    if (!isBlocking()) {
        if (m_child)
            m_stack->setCurrentWidget(m_child);
        return;
    }
    // buildBlockScreen also sets m_message and m_status, so it has to run before the text is
    // written. The text itself is renewed on each blocking refresh, since the lowest accepted
    // version may have changed.
    if (!m_blockScreen)
        m_blockScreen = buildBlockScreen();
    m_message->setText(QStringLiteral("A versão instalada do Oravela (%1) não é mais aceita. Instale a versão %2 "
                                      "ou mais recente para continuar.")
                           .arg(*m_installed.value(), m_config.value()->minSupportedVersion));
    m_stack->setCurrentWidget(m_blockScreen);
    refreshStatus();
}

QWidget* ForceUpdateGate::buildBlockScreen()
{
    auto* screen = new QWidget(this);
    screen->setObjectName(QStringLiteral("forceUpdateScreen"));
    auto* column = new QVBoxLayout(screen);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    auto* icon = new QLabel(screen);
    icon->setPixmap(themedIcon(u"system_update", currentAccent().primary).pixmap(56, 56));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Atualização obrigatória"), screen);
    title->setProperty("textRole", QStringLiteral("title"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    m_message = new QLabel(screen);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFixedWidth(420);
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    m_status = new QLabel(screen);
    m_status->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(m_status, 0, Qt::AlignHCenter);
    QPushButton* update = makeFilledButton(QStringLiteral("Atualizar agora"), screen);
    column->addWidget(update, 0, Qt::AlignHCenter);
    // The empty callback ignores the outcome here: progress and errors reach the screen through
    // the updater's changed signal and refreshStatus.
    connect(update, &QPushButton::clicked, this, [this] { whileAlive(this, m_updates.installLatest(), [] {}); });
    m_stack->addWidget(screen);
    return screen;
}

void ForceUpdateGate::refreshStatus()
{
    // The updater can report a change before a blocking screen exists, and then there is no label
    // to write to.
    if (!m_status)
        return;
    const UpdateState& state = m_updates.state();
    switch (state.stage) {
    case UpdateStage::checking:
        m_status->setText(QStringLiteral("Procurando a versão nova…"));
        break;
    case UpdateStage::downloading:
        // The progress is a fraction: 0.427 becomes 42.7 and is shown as 43, with the last percent
        // sign kept as plain text.
        m_status->setText(QStringLiteral("Baixando… %1%").arg(std::lround(state.downloadProgress * 100)));
        break;
    case UpdateStage::upToDate:
        m_status->setText(QStringLiteral("Nenhuma versão nova foi encontrada. Tente de novo mais tarde."));
        break;
    case UpdateStage::error:
        m_status->setText(state.errorMessage.value_or(QString()));
        break;
    default:
        m_status->clear();
        break;
    }
}

} // namespace oravela

#include "moc_force_update_gate.cpp"
