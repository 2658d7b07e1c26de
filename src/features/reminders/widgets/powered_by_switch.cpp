/*
 * Shows the clinic-wide setting for the credit line and lets permitted users change it. A read of
 * the organization gives the stored value to the writer, which paints the switch; a user's change
 * goes the other way, from the switch through the writer to the settings update. The session
 * decides whether the switch is enabled, and the first successful read together with the host's
 * wish decides whether the widget is visible.
 */
#include "features/reminders/widgets/powered_by_switch.h"

#include "core/api/latest_value_writer.h"
#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString baseDetail = QStringLiteral(
    "Uma linha discreta no fim do lembrete e na página de confirmação, com o link do app Oravela Paciente.");

// Missing objects read as empty ones, so a reply without the organization, its settings or the key
// gives false. The comparison is strict: 1 or "true" as text also gives false.
bool badgeOf(const QJsonObject& reply)
{
    return reply.value(u"organization").toObject().value(u"settings").toObject().value(u"powered_by_badge")
        == QJsonValue(true);
}

// Only this one key is put in the update. An exception from the request passes through to whoever
// awaits this task.
QCoro::Task<> sendBadge(bool shown)
{
    auto task = readProvider(unitApiProvider).updateOrganizationSettings(QJsonObject { { "powered_by_badge", shown } });
    co_await std::move(task);
}

} // namespace

PoweredBySwitch::PoweredBySwitch(QWidget* parent)
    : QWidget(parent)
    , m_card(new AppSurfaceCard(this))
    , m_toggle(new AppSwitch)
    , m_detail(new QLabel)
{
    setObjectName(QStringLiteral("poweredBySwitch"));
    m_card->setObjectName(QStringLiteral("poweredByCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Mostrar \"Feito com Oravela\" para o paciente"), content);
    title->setWordWrap(true);
    texts->addWidget(title);
    m_detail->setWordWrap(true);
    m_detail->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    m_toggle->setObjectName(QStringLiteral("poweredByToggle"));
    row->addWidget(m_toggle, 0, Qt::AlignTop);
    m_card->setContent(content);
    m_writer = std::make_unique<LatestValueWriter<bool>>(
        this, false, sendBadge, [this](const bool& shown) { m_toggle->setChecked(shown); },
        [this](std::exception_ptr error) {
            AppNotice::info(this, errorNotice(QStringLiteral("Não foi possível salvar o selo"), error));
        });
    m_writer->setReload([this] { load(); });
    // The toggled signal also fires when the writer's callback calls setChecked. Only a value that
    // differs from the writer's own goes on as a choice: with false shown, a click brings true and
    // is sent, while a repainted false stops here.
    connect(m_toggle, &AppSwitch::toggled, this, [this](bool on) {
        if (on != m_writer->shown())
            m_writer->choose(on);
    });
    // The signal reports only later changes, so followSession is also called once by hand. load
    // comes after the writer is set up because it uses it straight away.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PoweredBySwitch::followSession);
    followSession();
    showIfReady();
    load();
}

// Defined here because destroying the unique_ptr needs the full LatestValueWriter type, which the
// header only declares.
PoweredBySwitch::~PoweredBySwitch() = default;

void PoweredBySwitch::followSession()
{
    const bool mayEdit = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
    m_toggle->setEnabled(mayEdit);
    // The text is rebuilt from baseDetail each time, so the added sentence does not pile up over
    // several session changes.
    m_detail->setText(mayEdit ? baseDetail
                              : baseDetail
                + QStringLiteral(" Quem muda é o dono da clínica ou quem tem permissão de editar Configurações."));
}

void PoweredBySwitch::setWanted(bool wanted)
{
    m_wanted = wanted;
    showIfReady();
}

// Hidden as a whole, not only its card: a shown empty box still gets its host's spacing.
void PoweredBySwitch::showIfReady() { setVisible(m_loaded && m_wanted); }

QCoro::Task<> PoweredBySwitch::load()
{
    QPointer<PoweredBySwitch> self(this);
    // Taken before the request leaves, so choices made during the wait can be told from earlier
    // ones.
    const quint64 choices = m_writer->choiceCount();
    // The handler for failures touches no member, so it also holds when the widget is gone by
    // then. After a failed later read, the value already shown stays.
    try {
        auto task = readProvider(unitApiProvider).getOrganization();
        const QJsonObject reply = co_await std::move(task);
        if (!self)
            co_return;
        // The switch moved while this read travelled: what it found may be older than that choice.
        if (m_loaded && !m_writer->readIsCurrent(choices)) {
            // Reached only after an earlier read succeeded, since before that the switch is
            // hidden. The value just read is dropped, and the writer reads again through the
            // reload set in the constructor.
            m_writer->readAgainWhenIdle();
            co_return;
        }
        // The value is set before the widget becomes visible, so the switch does not appear in the
        // wrong position first.
        m_writer->reset(badgeOf(reply));
        m_loaded = true;
        showIfReady();
    } catch (...) {
        // Without the stored value the control stays hidden rather than showing a guess.
    }
}

} // namespace oravela

#include "moc_powered_by_switch.cpp"
