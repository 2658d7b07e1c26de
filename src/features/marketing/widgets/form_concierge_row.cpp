#include "features/marketing/widgets/form_concierge_row.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/marketing/models/marketing_concierge.h"
#include "features/terms_settings/legal_concierge_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const ConciergeDialogCopy& formConciergeCopy()
{
    static const ConciergeDialogCopy copy {
        .title = QStringLiteral("Zurodivir deste formulário"),
        .description = QStringLiteral("Ao disparar o formulário na ficha ou no prontuário, a Zurodivir manda o link "
                                      "do paciente pelo WhatsApp com este texto."),
        .messageHint = QStringLiteral(
            "Ex.: {{periodo_dia}}, {{primeiro_nome}}! Preencha a {{formulario}} por aqui: {{link_formulario}}"),
        .messageNote = QStringLiteral(
            "Cada paciente recebe o link dele — a resposta cai direto na aba Formulários da ficha."),
        .followUpDescription = QStringLiteral("Cobra o preenchimento enquanto o paciente não responde o formulário."),
        .waitLabel = QStringLiteral("Se não preencher em:"),
        .waitAction = QStringLiteral("a Zurodivir IA cobra o preenchimento"),
        .taskToggleLabel = QStringLiteral("Criar tarefa se não preencher"),
        .taskDescription = QStringLiteral("Abre uma tarefa quando as cobranças terminam sem resposta, com o atalho "
                                          "para a aba Formulários da ficha do paciente."),
        .taskTitleHint = QStringLiteral("Ex.: {{nome_paciente}} não preencheu a {{formulario}}"),
        .variables = {
            { QStringLiteral("Nome do Paciente"), QStringLiteral("{{nome_paciente}}") },
            { QStringLiteral("Primeiro Nome do Paciente"), QStringLiteral("{{primeiro_nome}}") },
            { QStringLiteral("Pronome de Tratamento"), QStringLiteral("{{pronome_tratamento}}") },
            { QStringLiteral("Nome do Formulário"), QStringLiteral("{{formulario}}") },
            { QStringLiteral("Link do Formulário"), QStringLiteral("{{link_formulario}}") },
            { QStringLiteral("Período do Dia"), QStringLiteral("{{periodo_dia}}") },
        },
        .showChannels = false,
    };
    return copy;
}

// The stored map with the edited settings over it: keys this client does not write stay.
QJsonObject conciergeMap(QJsonObject stored, const LegalConciergeConfig& config)
{
    const QJsonObject written = config.toConfig();
    for (auto it = written.begin(); it != written.end(); ++it)
        stored.insert(it.key(), it.value());
    stored.insert(QStringLiteral("enabled"), config.enabled);
    return stored;
}

LegalConciergeConfig conciergeConfig(const QJsonObject& map)
{
    return LegalConciergeConfig::fromApi(map, map.value(u"enabled") == QJsonValue(true));
}

} // namespace

FormConciergeRow::FormConciergeRow(
    QJsonObject concierge, std::function<void(const QJsonObject&)> changed, QWidget* parent)
    : PressableWidget(parent)
    , m_concierge(std::move(concierge))
    , m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("formBuilderConcierge"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"auto_awesome", currentAccent().primary, 22, devicePixelRatioF()));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeWrappedLabel(QStringLiteral("Zurodivir deste formulário"), this));
    m_summary = makeWrappedLabel(marketingConciergeSummary(m_concierge), this, "muted");
    m_summary->setObjectName(QStringLiteral("formBuilderConciergeSummary"));
    texts->addWidget(m_summary);
    line->addLayout(texts, 1);
    auto* arrow = new QLabel(this);
    arrow->setObjectName(QStringLiteral("formBuilderConciergeArrow"));
    arrow->setProperty("iconName", QStringLiteral("chevron_right"));
    arrow->setPixmap(iconPixmap(u"chevron_right", appColors().inkMuted, 20, devicePixelRatioF()));
    line->addWidget(arrow, 0, Qt::AlignVCenter);
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &PressableWidget::clicked, this, [this] { whileAlive(this, configure(), [] {}); });
}

void FormConciergeRow::paintEvent(QPaintEvent*)
{
    if (!isHovered() && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        QColor hover = appColors().ink;
        hover.setAlphaF(0.05);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    if (hasFocus())
        paintFocusRing(painter, *this, QRectF(rect()), 8, currentAccent().focus);
}

QString FormConciergeRow::summary() const { return m_summary->text(); }

QJsonObject FormConciergeRow::defaultSettings() { return conciergeMap({}, LegalConciergeConfig {}); }

QCoro::Task<> FormConciergeRow::configure()
{
    // One dialog at a time: a second click while the members load opens nothing more.
    if (m_configuring)
        co_return;
    m_configuring = true;
    QPointer<FormConciergeRow> self(this);
    JsonList members;
    try {
        std::optional<QCoro::Task<JsonList>> loading;
        {
            const RequestOwnerGuard owner(this);
            loading.emplace(readProvider(accessMemberApiProvider).getMembers());
        }
        JsonList loaded = co_await std::move(*loading);
        members = std::move(loaded);
    } catch (...) {
        // No one to hand the task to, but the settings can still be edited.
    }
    if (!self)
        co_return;
    const LegalConciergeConfig current = conciergeConfig(m_concierge);
    QCoro::Task<std::optional<LegalConciergeConfig>> editing
        = showLegalConciergeDialog(this, current, members, formConciergeCopy());
    const std::optional<LegalConciergeConfig> edited = co_await std::move(editing);
    if (!self)
        co_return;
    m_configuring = false;
    if (!edited)
        co_return;
    m_concierge = conciergeMap(m_concierge, *edited);
    m_summary->setText(marketingConciergeSummary(m_concierge));
    m_changed(m_concierge);
}

} // namespace oravela

#include "moc_form_concierge_row.cpp"
