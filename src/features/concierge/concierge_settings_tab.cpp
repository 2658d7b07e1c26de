/*
 * Edits the hours and days in which the AI may write and what each flow does when WhatsApp
 * reconnects. load() reads the flows into m_state, takeFields() copies them into the fields,
 * m_days and m_policies, and redraw() brings the page in line with that state. save() sends the
 * same hours to the flows one after another and stops sending at the first failure. resume()
 * switches a single flow back on and reads the flows again without replacing what is being edited.
 * The reconnect rows are rebuilt on each redraw, so their choices live in m_policies and not in
 * the widgets.
 */
#include "features/concierge/concierge_settings_tab.h"

#include "core/api/concierge/concierge_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/time_of_day.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/select/app_select_field.h"
#include "features/concierge/models/concierge_settings_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

QWidget* cardTitle(const char* icon, const QString& title, const QString& note, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* symbol = new QLabel(box);
    symbol->setPixmap(iconPixmap(QString::fromLatin1(icon), appColors().sage600, 20));
    row->addWidget(symbol);
    auto* heading = new QLabel(title, box);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textRole", QStringLiteral("title"));
    row->addWidget(heading, 1);
    column->addLayout(row);
    column->addWidget(makeWrappedLabel(note, box, "muted"));
    return box;
}

// Shared by the error page, when nothing was ever read, and by the notice shown over a list read
// before.
QString loadFailureText() { return QStringLiteral("Não foi possível carregar as configurações do IA Zurodivir."); }

} // namespace

ConciergeSettingsTab::ConciergeSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("conciergeSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("IA Zurodivir"));
    header->setSubtitle(
        QStringLiteral("Quando a IA pode escrever aos pacientes e o que fazer quando o WhatsApp volta."));
    m_scaffold->setHeader(header);
    m_scaffold->setScrollable(true);
    // The body has to exist before load(), whose first redraw already uses the save button and the
    // reconnect rows.
    m_scaffold->setContent(buildBody());
    // The lambda lets load() run with its default argument, which a direct connection to the
    // method could not supply.
    connect(m_scaffold, &PageScaffold::retryRequested, this, [this] { load(); });
    load();
}

QWidget* ConciergeSettingsTab::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(hoursCard(body));
    auto* reconnect = new AppSurfaceCard(body);
    // Left empty here: redrawReconnect() fills m_reconnectRows and clears it again on each redraw.
    m_reconnect = new QWidget;
    m_reconnectRows = new QVBoxLayout(m_reconnect);
    reconnect->setContent(m_reconnect);
    column->addWidget(reconnect);
    m_save = makeFilledButton(QStringLiteral("Salvar Configurações"), body);
    m_save->setObjectName(QStringLiteral("conciergeSettingsSave"));
    m_saveBusy = new BusyButtonIcon(m_save, Qt::white, BusyButtonIcon::Place::label);
    connect(m_save, &QPushButton::clicked, this, &ConciergeSettingsTab::save);
    column->addWidget(m_save, 0, Qt::AlignRight);
    column->addStretch(1);
    return body;
}

QWidget* ConciergeSettingsTab::hoursCard(QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(cardTitle("schedule", QStringLiteral("Horário de Funcionamento"),
        QStringLiteral("Define quando a IA pode enviar mensagens."), content));
    auto* times = new QHBoxLayout;
    m_start = new AppTimeField(QStringLiteral("Início"), content);
    m_start->setObjectName(QStringLiteral("conciergeStart"));
    m_start->setHint(QStringLiteral("08:00"));
    m_end = new AppTimeField(QStringLiteral("Fim"), content);
    m_end->setObjectName(QStringLiteral("conciergeEnd"));
    m_end->setHint(QStringLiteral("20:00"));
    times->addWidget(m_start, 1);
    times->addWidget(m_end, 1);
    column->addLayout(times);
    auto* daysTitle = new QLabel(QStringLiteral("Dias de funcionamento"), content);
    column->addWidget(daysTitle);
    auto* chips = new QWidget(content);
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    chips->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; border: 1px solid %2; color: %2; "
                                        "font-weight: 600; }")
                             .arg(appColors().sage100.name(), appColors().sage600.name()));
    // Days are numbered as in Qt, Monday 1 to Sunday 7, while the chips start with Sunday. The
    // order here is only that of the screen.
    const QList<QPair<QString, int>> weekdays { { QStringLiteral("Dom"), 7 }, { QStringLiteral("Seg"), 1 },
        { QStringLiteral("Ter"), 2 }, { QStringLiteral("Qua"), 3 }, { QStringLiteral("Qui"), 4 },
        { QStringLiteral("Sex"), 5 }, { QStringLiteral("Sáb"), 6 } };
    for (const auto& [label, day] : weekdays) {
        auto* chip = makeOutlinedButton(label, chips);
        // The name carries the day's number, and takeFields() reads it back from after the dash.
        // Changing its form here means changing it there.
        chip->setObjectName(QStringLiteral("conciergeDay-") + QString::number(day));
        chip->setCheckable(true);
        // m_days follows the chips as they are toggled, so save() reads the set and never the
        // buttons.
        connect(chip, &QPushButton::toggled, this, [this, day](bool on) {
            if (on)
                m_days.insert(day);
            else
                m_days.remove(day);
        });
        flow->addWidget(chip);
        m_dayChips.append(chip);
    }
    column->addWidget(chips);
    card->setContent(content);
    return card;
}

// With takeFields the answer replaces everything being edited; without it only m_state changes, as
// resume() needs. The parameter hides the method of the same name, hence the explicit `this->` in
// the callback.
void ConciergeSettingsTab::load(bool takeFields)
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(conciergeApiProvider).getConciergeFlows(),
        [this, takeFields](std::exception_ptr error) {
            if (!error && takeFields)
                this->takeFields(*m_state.value());
            // A list read before stays on screen with what is being edited, so the failure is said over it.
            if (error && m_state.hasValue())
                AppNotice::show(this, loadFailureText());
            redraw();
        });
    // Draws the page while the read is under way; the callback draws it again with the result.
    redraw();
}

void ConciergeSettingsTab::takeFields(const JsonList& flows)
{
    const ConciergeHours hours = conciergeHoursOf(flows);
    m_start->setText(hours.start);
    m_end->setText(hours.end);
    m_days = hours.days;
    for (QPushButton* chip : m_dayChips) {
        // m_days is already set, so the chips only have to match it. Unblocked, each change would
        // run the toggled handler and write to the set again. The number comes from the name:
        // "conciergeDay-7" gives 7.
        const QSignalBlocker quiet(chip);
        chip->setChecked(m_days.contains(chip->objectName().section(u'-', 1).toInt()));
    }
    // Policies of an earlier read are dropped first, or a flow that no longer has one would keep
    // the old choice and have it sent.
    m_policies.clear();
    for (const QJsonObject& flow : flows) {
        const QString key = flow.value(u"flow").toString();
        if (key.isEmpty())
            continue;
        // A flow that never chose one shows the default and is sent none until one is picked.
        const QString policy = flow.value(u"reconnect_policy").toString();
        if (!policy.isEmpty())
            m_policies.insert(key, policy);
    }
}

void ConciergeSettingsTab::redraw()
{
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(loadFailureText());
    m_scaffold->setStatus(pageStatusOf(m_state, false));
    // Nothing is written over hours never read.
    m_save->setEnabled(m_state.hasValue() && !m_saving);
    m_saveBusy->setBusy(m_saving);
    redrawReconnect();
}

void ConciergeSettingsTab::redrawReconnect()
{
    // takeAt() hands over the layout item but deletes neither it nor its widget, so both are dealt
    // with here. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = m_reconnectRows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop because this may run from a click on "Religar" in
            // one of these very rows: deleting at once would destroy the button, and the key its
            // handler passed to resume(), while still in use. Hiding takes the old row off the
            // screen until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_reconnectRows->addWidget(cardTitle("power", QStringLiteral("Quando o WhatsApp reconectar"),
        QStringLiteral("Se o WhatsApp ficar fora e voltar, o que cada automação faz com o que atrasou nesse tempo. "
                       "Confirmação, formulário e avaliação têm horário certo e não acumulam atraso."),
        m_reconnect));
    for (const ConciergeChoice& flow : conciergeReconnectFlows())
        addFlowPolicy(flow.key, flow.label);
    // Rows added to a card on screen would otherwise show only on a later turn of the event loop.
    for (int index = 0; index < m_reconnectRows->count(); ++index) {
        if (QWidget* widget = m_reconnectRows->itemAt(index)->widget())
            widget->show();
    }
}

void ConciergeSettingsTab::addFlowPolicy(const QString& key, const QString& label)
{
    auto* select = new AppSelectField(label, m_reconnect);
    // The default is only shown, not put into m_policies, so opening the page does not choose a
    // policy for the flow.
    const QString policy = m_policies.value(key, QStringLiteral("discard"));
    select->setObjectName(QStringLiteral("reconnect-") + key);
    QList<AppSelectOption> options;
    for (const ConciergeChoice& choice : conciergeReconnectPolicies())
        options.append({ choice.key, choice.label });
    select->setOptions(options);
    select->setValue(policy);
    // Connected after setValue(), so showing a value is never recorded as a pick. Clearing the
    // field does count as one: it stores "discard", which save() then sends.
    connect(select, &AppSelectField::valueChanged, this, [this, key](const QVariant& value) {
        m_policies.insert(key, value.isNull() ? QStringLiteral("discard") : value.toString());
    });
    m_reconnectRows->addWidget(select);
    if (!m_state.hasValue())
        return;
    // The row below appears only when the flow is in the list read and conciergePausedAt() gives a
    // moment for it. A pause on 5 March at 14:30 reads "05/03 14:30".
    std::optional<QDateTime> paused;
    for (const QJsonObject& flow : *m_state.value()) {
        if (flow.value(u"flow").toString() == key) {
            paused = conciergePausedAt(flow, readProvider(clinicClockProvider));
            break;
        }
    }
    if (!paused)
        return;
    auto* row = new QWidget(m_reconnect);
    row->setObjectName(QStringLiteral("conciergePaused-") + key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(iconPixmap(u"pause", appColors().danger, 18));
    line->addWidget(icon);
    line->addWidget(makeWrappedLabel(QStringLiteral("Desligada pela reconexão de ")
                            + paused->toString(QStringLiteral("dd/MM HH:mm")) + u'.',
                        row),
        1);
    auto* relight = makeTextButton(QStringLiteral("Religar"), row);
    relight->setObjectName(QStringLiteral("conciergeResume-") + key);
    // Until the flow is read again, another click would send it twice. A save running beside it writes only the
    // hours and policies of the flows it read, never their switch.
    relight->setEnabled(!m_resuming.contains(key) && !m_state.isLoading());
    connect(relight, &QPushButton::clicked, this, [this, key] { resume(key); });
    line->addWidget(relight);
    m_reconnectRows->addWidget(row);
}

void ConciergeSettingsTab::save()
{
    // Besides the disabled button, this keeps a second save from starting while one runs, and
    // hours from being sent before any were read.
    if (!m_state.hasValue() || m_saving)
        return;
    if (!isValidTimeOfDay(m_start->text().trimmed()) || !isValidTimeOfDay(m_end->text().trimmed())) {
        AppNotice::show(this, QStringLiteral("Horário inválido. Use o formato HH:MM."));
        return;
    }
    if (m_days.isEmpty()) {
        AppNotice::show(this, QStringLiteral("Selecione ao menos um dia de funcionamento."));
        return;
    }
    m_saving = true;
    redraw();
    QPointer<ConciergeSettingsTab> self(this);
    // The lambda captures nothing on purpose: it is a temporary, gone while the coroutine is still
    // suspended, and captures would go with it. Parameters are copied into the coroutine, so the
    // flows, hours and policies also stay as they were at the click, whatever is edited meanwhile.
    [](QPointer<ConciergeSettingsTab> tab, JsonList flows, QJsonObject body,
        QHash<QString, QString> policies) -> QCoro::Task<> {
        QStringList unsaved;
        std::exception_ptr failure;
        for (const QJsonObject& flow : flows) {
            // After one failure the rest are not sent, only named. With flows A, B and C and a
            // failure at B, A is written and `unsaved` holds B and C, in that order.
            if (!unsaved.isEmpty()) {
                unsaved.append(conciergeFlowName(flow));
                continue;
            }
            const QString key = flow.value(u"flow").toString();
            QJsonObject request = body;
            // A flow with no chosen policy is sent the hours alone, so its missing choice is not
            // turned into the default.
            if (policies.contains(key))
                request.insert(QStringLiteral("reconnect_policy"), policies.value(key));
            std::optional<QCoro::Task<QJsonObject>> writing;
            {
                // The guard lives only while the request is started. The answer is awaited outside
                // the block.
                const WriteActionGuard keys(tab->m_saveWrites);
                writing.emplace(readProvider(conciergeApiProvider).updateConciergeFlow(key, request));
            }
            try {
                const QJsonObject written = co_await std::move(*writing);
            } catch (...) {
                failure = std::current_exception();
                unsaved.append(conciergeFlowName(flow));
            }
            // The tab may have been destroyed during the wait, so it is checked before the next
            // flow or saveEnded() uses it.
            if (!tab)
                co_return;
        }
        tab->saveEnded(flows.isEmpty(), unsaved, failure);
    }(self, conciergeFlowsToSave(*m_state.value()), conciergeHoursBody(m_start->text(), m_end->text(), m_days),
                                              m_policies);
}

// `unsaved` starts with the flow that failed, followed by those never sent. That order is what
// lets the two failure messages differ.
void ConciergeSettingsTab::saveEnded(bool nothingToSave, const QStringList& unsaved, std::exception_ptr failure)
{
    m_saving = false;
    redraw();
    // After a lost answer m_saveWrites is kept, so that saving again continues the same writes;
    // any known outcome starts new ones.
    if (!isOutcomeUnknown(failure))
        m_saveWrites.renew();
    if (isOutcomeUnknown(failure)) {
        // The flow whose answer was lost may hold the new hours; only those after it were surely not sent.
        const QStringList unsent = unsaved.mid(1);
        AppNotice::show(this,
            unconfirmedSaveText(failure)
                + (unsent.isEmpty()
                        ? QString()
                        : QStringLiteral(" Não foram salvas: ") + unsent.join(QStringLiteral(", ")) + u'.'));
        return;
    }
    // Here the failure is certain, so the flow that failed is named together with those after it.
    if (!unsaved.isEmpty()) {
        AppNotice::show(this,
            QStringLiteral("Erro ao salvar as configurações. Não foram salvas: ") + unsaved.join(QStringLiteral(", "))
                + u'.');
        return;
    }
    AppNotice::show(this,
        nothingToSave ? QStringLiteral("Nenhuma automação para salvar.") : QStringLiteral("Configurações salvas."));
}

void ConciergeSettingsTab::resume(const QString& flow)
{
    // Marked before the rows are rebuilt, so the new "Religar" button comes up disabled.
    m_resuming.insert(flow);
    redrawReconnect();
    const QJsonObject body { { "enabled", true } };
    std::optional<QCoro::Task<QJsonObject>> sending;
    {
        const WriteActionGuard keys(m_resumeWrites.begin(flow));
        sending.emplace(readProvider(conciergeApiProvider).updateConciergeFlow(flow, body));
    }
    whileAlive(
        this, std::move(*sending),
        [this, flow](const QJsonObject&) {
            // The mark can go before the flows are read again, because the button also stays
            // disabled while m_state is loading.
            m_resuming.remove(flow);
            AppNotice::show(this, QStringLiteral("Automação religada."));
            // The hours and policies being edited stay; only the flows' states are read again.
            load(false);
        },
        [this, flow](std::exception_ptr error) {
            m_resuming.remove(flow);
            m_resumeWrites.failed(flow, error);
            AppNotice::show(this, refusedOrUnconfirmed(error, QStringLiteral("Erro ao religar a automação.")));
            // A lost answer may hide a flow switched on: the flows are read again to tell.
            if (isOutcomeUnknown(error))
                load(false);
            else
                redrawReconnect();
        });
}

} // namespace oravela
