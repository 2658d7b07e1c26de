/*
 * Builds one flow's card from its JSON in a single pass: the constructor stacks the sections in a
 * vertical layout, and each step reads its own fields from the stored object. Nothing is refreshed
 * afterwards, so new data or new rights need a new card. Clicks leave as signals and change
 * neither the stored JSON nor the rights. The rights given at construction decide whether a switch
 * is live, greyed, or greyed behind a lock, and whether the editing buttons exist at all.
 */
#include "features/concierge/widgets/automation_flow_card.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/concierge/models/automation_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString lockedText = QStringLiteral("Seu usuário não pode alterar automações. Peça ao responsável da clínica "
                                          "para liberar em Configurações › Equipe.");

QLabel* iconLabel(QStringView icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(iconPixmap(icon, color, size));
    return label;
}

QLabel* textLabel(const QString& text, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Rule names come from the JSON, so a name such as "<b>A</b>" must be shown letter for letter
    // and not be read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

// The labels get `parent` at once, but the returned row belongs to nobody until the caller adds it
// to a layout. An empty `key` leaves the text label without an object name.
QHBoxLayout* iconLine(QStringView icon, const QString& text, const QColor& color, QWidget* parent, QString key = {})
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // Aligned to the top, the icon stays beside the first line when the text wraps.
    row->addWidget(iconLabel(icon, color, 16, parent), 0, Qt::AlignTop);
    QLabel* label = textLabel(text, color, parent);
    label->setObjectName(key);
    row->addWidget(label, 1);
    return row;
}

// The instant of an ISO text as "dd/MM HH:mm" on the clinic's clock, or nothing.
QString clinicDayHour(const QString& iso)
{
    // An empty or malformed text gives an invalid date-time and so an empty result, which
    // addReconnectLine() takes as "no line". With a clinic clock three hours behind UTC,
    // "2024-05-10T01:30:00Z" becomes "09/05 22:30": the day can change too.
    const QDateTime instant = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!instant.isValid())
        return {};
    return readProvider(clinicClockProvider).at(instant).toString(QStringLiteral("dd/MM HH:mm"));
}

// The cast is unchecked. It holds because the constructor installs a QVBoxLayout on the card
// before it calls the first add method; another layout type there would break every section.
QVBoxLayout* column(QWidget* card) { return static_cast<QVBoxLayout*>(card->layout()); }

} // namespace

AutomationFlowCard::AutomationFlowCard(const QJsonObject& flow, AutomationFlowCardRights rights, QWidget* parent)
    : QFrame(parent)
    , m_flow(flow)
    , m_key(readText(flow, u"flow"))
    , m_rights(rights)
    , m_rulesKind(readText(flow, u"kind") == u"rules")
{
    setObjectName(QStringLiteral("flow-card-") + m_key);
    setFrameShape(QFrame::StyledPanel);
    setProperty("surface", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    // The call order is the order of the sections from top to bottom, since each one appends to
    // the same column.
    addTitle();
    addInstanceLine();
    addReconnectLine();
    addReviewLine();
    if (m_rulesKind)
        addRules();
    addCounters();
    addButtons();
    // The stretch takes the spare height, so a card made taller than its content keeps its
    // sections together at the top.
    layout->addStretch(1);
}

// The state is set here, before the caller connects to the switch, so building a card cannot ask
// the page for a change.
AppSwitch* AutomationFlowCard::makeSwitch(bool checked, bool enabled, const QString& key)
{
    auto* toggle = new AppSwitch(this);
    toggle->setObjectName(key);
    toggle->setChecked(checked);
    toggle->setEnabled(enabled);
    return toggle;
}

// Puts the control behind a lock icon in a new box, which becomes its parent and is what the
// caller must add to its row. The tooltip sits on the box, so it covers the icon and is not tied
// to the switch alone.
QWidget* AutomationFlowCard::locked(QWidget* control, const QString& key)
{
    auto* box = new QWidget(this);
    box->setObjectName(key);
    box->setToolTip(lockedText);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(iconLabel(u"lock", appColors().inkMuted, 16, box));
    control->setParent(box);
    row->addWidget(control);
    return box;
}

void AutomationFlowCard::addTitle()
{
    const bool enabled = readBool(m_flow, u"enabled");
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(
        iconLabel(automationFlowIcon(m_key), enabled ? appColors().sage600 : appColors().inkMuted, 20, this));
    // A flow without a label is titled with its key.
    auto* title = new QLabel(readText(m_flow, u"label", m_key), this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("flowTitle"));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    row->addWidget(title, 1);
    // A flow of kind "rules" gets no switch of its own here; addRules() gives each of its rules
    // one.
    if (!m_rulesKind) {
        // The two conditions look different to the user. With the right but `busy` set, the switch
        // is only greyed for the moment; without the right it is greyed and also wrapped by
        // locked(), which tells whom to ask.
        AppSwitch* toggle
            = makeSwitch(enabled, m_rights.canEdit && !m_rights.busy, QStringLiteral("flow-switch-") + m_key);
        connect(toggle, &AppSwitch::clicked, this, [this](bool on) { Q_EMIT toggleRequested(m_key, on); });
        row->addWidget(m_rights.canEdit ? toggle : locked(toggle, QStringLiteral("flow-switch-locked-") + m_key));
    }
    column(this)->addLayout(row);
}

void AutomationFlowCard::addInstanceLine()
{
    // An absent, null or otherwise non-object instance means no number to send through, and the
    // warning replaces the whole line.
    if (!m_flow.value(u"instance").isObject()) {
        column(this)->addLayout(iconLine(u"cloud_off", QStringLiteral("Nenhum número conectado para sair"),
            appColors().danger, this, QStringLiteral("flowInstance")));
        return;
    }
    const QJsonObject instance = readMap(m_flow, u"instance");
    QStringList parts;
    for (const QString& part :
        { readText(instance, u"name").trimmed(), AppMasks::formatPhone(readText(instance, u"phone").trimmed()) }) {
        // Empty parts are dropped so that the separator stands only between two present ones: the
        // name "Recepção" without a phone gives "Sai por Recepção", with no dangling dot.
        if (!part.isEmpty())
            parts.append(part);
    }
    // Only the exact status "connected" counts. Any other value, a missing one included, turns the
    // line red and adds "(desconectado)".
    const bool connected = readText(instance, u"status") == u"connected";
    const QString text = QStringLiteral("Sai por ") + parts.join(QStringLiteral(" · "))
        + (connected ? QString() : QStringLiteral(" (desconectado)"));
    column(this)->addLayout(iconLine(connected ? u"smartphone" : u"cloud_off", text,
        connected ? appColors().inkMuted : appColors().danger, this, QStringLiteral("flowInstance")));
}

void AutomationFlowCard::addReconnectLine()
{
    const QString when = clinicDayHour(readText(m_flow, u"paused_by_reconnect_at"));
    // Both conditions are needed: once the flow is enabled again the line goes away, even if the
    // JSON still carries the pause time.
    if (readBool(m_flow, u"enabled") || when.isEmpty())
        return;
    QHBoxLayout* row = iconLine(u"pause", QStringLiteral("Desligada pela reconexão de ") + when + u'.',
        appColors().danger, this, QStringLiteral("flowReconnectLine"));
    // Without the right to edit the line still explains why the flow is off, but offers no button.
    if (m_rights.canEdit) {
        auto* relight = new QPushButton(QStringLiteral("Religar"), this);
        relight->setObjectName(QStringLiteral("flow-relight-") + m_key);
        relight->setFlat(true);
        relight->setEnabled(!m_rights.busy);
        // Sends the same signal as the title switch, always with true, so the page handles both in
        // one place.
        connect(relight, &QPushButton::clicked, this, [this] { Q_EMIT toggleRequested(m_key, true); });
        row->addWidget(relight);
    }
    column(this)->addLayout(row);
}

void AutomationFlowCard::addReviewLine()
{
    // The presence of the key decides, not its value: flows without the key get no line, while a
    // key holding an empty link gets the line in its warning form.
    if (!m_flow.contains(u"review_link"))
        return;
    const bool set = !readText(m_flow, u"review_link").isEmpty();
    column(this)->addLayout(set
            ? iconLine(u"star", QStringLiteral("Quem gostar do atendimento recebe o link de avaliação do Google."),
                appColors().inkMuted, this, QStringLiteral("flow-review-link-line"))
            : iconLine(u"link_off",
                QStringLiteral("Sem o link do Google: quem gostar do atendimento não é convidado a avaliar a clínica."),
                appColors().gold700, this, QStringLiteral("flow-review-link-line")));
}

void AutomationFlowCard::addRules()
{
    const JsonList rules = readList(m_flow, u"rules");
    if (rules.isEmpty()) {
        column(this)->addWidget(
            textLabel(QStringLiteral("Nenhuma regra de lembrete criada."), appColors().inkMuted, this));
        return;
    }
    for (const QJsonObject& rule : rules) {
        // The id is carried as text. A rule without a usable id gets an empty one, and its signal
        // then carries that empty text.
        const QString id = jsonIdAsString(rule.value(u"id")).value_or(QString());
        auto* row = new QHBoxLayout;
        QString name = readText(rule, u"name").trimmed();
        // A blank name falls back to "Regra" before the suffix is added, so a smart rule without a
        // name reads "Regra · Inteligente".
        if (name.isEmpty())
            name = QStringLiteral("Regra");
        if (readBool(rule, u"smart"))
            name += QStringLiteral(" · Inteligente");
        row->addWidget(textLabel(name, appColors().ink, this), 1);
        // Rules follow `canEditRules`, which is independent of `canEdit`: a user may be able to
        // switch rules while the review link stays out of reach, or the reverse.
        AppSwitch* toggle = makeSwitch(
            readBool(rule, u"is_active"), m_rights.canEditRules && !m_rights.busy, QStringLiteral("rule-switch-") + id);
        // The id is captured by copy because the loop's variables are gone by the time of the
        // click.
        connect(toggle, &AppSwitch::clicked, this, [this, id](bool on) { Q_EMIT toggleRuleRequested(id, on); });
        row->addWidget(m_rights.canEditRules ? toggle : locked(toggle, QString()));
        column(this)->addLayout(row);
    }
}

void AutomationFlowCard::addCounters()
{
    // The badges wrap on narrow cards instead of cutting their words.
    auto* strip = new QWidget(this);
    auto* flow = new FlowLayout(strip, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    const int pending = int(readInt(m_flow, u"pending"));
    const int sent = int(readInt(m_flow, u"sent_24h"));
    // Skipped and failed messages count together as not sent: 2 skipped and 1 failed show as 3.
    const int missed = int(readInt(m_flow, u"skipped_24h") + readInt(m_flow, u"failed_24h"));
    // For a rules flow the pending count is worded as tomorrow's appointments still without a
    // reminder, and keeps the info tone even at 0. For other flows it is work in progress and
    // turns neutral at 0.
    if (m_rulesKind)
        flow->addWidget(new CountBadge(pending, QStringLiteral("consulta amanhã sem lembrete ainda"),
            QStringLiteral("consultas amanhã sem lembrete ainda"), BadgeTone::info, {}, strip));
    else
        flow->addWidget(new CountBadge(pending, QStringLiteral("em andamento"), QStringLiteral("em andamento"),
            pending > 0 ? BadgeTone::info : BadgeTone::neutral, {}, strip));
    flow->addWidget(new CountBadge(sent, QStringLiteral("enviada em 24h"), QStringLiteral("enviadas em 24h"),
        sent > 0 ? BadgeTone::success : BadgeTone::neutral, {}, strip));
    // Unlike the other two badges, which stay visible at 0, this one appears only when something
    // was missed.
    if (missed > 0)
        flow->addWidget(new CountBadge(missed, QStringLiteral("não saiu em 24h"), QStringLiteral("não saíram em 24h"),
            BadgeTone::danger, {}, strip));
    column(this)->addWidget(strip);
}

void AutomationFlowCard::addButtons()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* filter = new QPushButton(QStringLiteral("Ver na lista"), this);
    filter->setObjectName(QStringLiteral("flow-filter-") + m_key);
    // Filtering the list changes no automation, so this button depends on neither the rights nor
    // `busy`.
    connect(filter, &QPushButton::clicked, this, [this] { Q_EMIT filterRequested(m_key); });
    row->addWidget(filter);
    if (m_flow.contains(u"review_link") && m_rights.canEdit) {
        const QString link = readText(m_flow, u"review_link");
        auto* edit = new QPushButton(
            link.isEmpty() ? QStringLiteral("Pôr link do Google") : QStringLiteral("Link do Google"), this);
        edit->setObjectName(QStringLiteral("flow-review-link"));
        edit->setEnabled(!m_rights.busy);
        // Hands over the link this card was built with, so the receiver gets the current value
        // without reading the flow again.
        connect(edit, &QPushButton::clicked, this, [this, link] { Q_EMIT reviewLinkRequested(link); });
        row->addWidget(edit);
    }
    if (m_rulesKind) {
        auto* coverage = new QPushButton(QStringLiteral("Quem não recebeu"), this);
        coverage->setObjectName(QStringLiteral("flow-coverage"));
        // The click is forwarded straight to the card's signal, which takes no argument, so the
        // button's checked flag is dropped.
        connect(coverage, &QPushButton::clicked, this, &AutomationFlowCard::coverageRequested);
        row->addWidget(coverage);
    }
    row->addStretch(1);
    column(this)->addLayout(row);
}

} // namespace oravela
