/*
 * Shows the registered insurers as cards and swaps in the price table of one of them when its card
 * is opened. A stacked widget holds the list as its first page, and the price view is created on
 * opening and discarded on return. load() asks for the insurers and redraw() carries the resulting
 * state to the header, the empty state and the cards. The form, the active switch, the removal and
 * the return from prices lead back to load(), so the cards follow what the server answers rather
 * than being patched locally. Permissions are read when the actions are drawn and again when a
 * write starts.
 */
#include "features/convenios/widgets/health_insurers_settings_tab.h"

#include "core/api/insurer_settings/insurer_settings_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/convenios/models/health_insurer_record.h"
#include "features/convenios/widgets/health_insurer_form_dialog.h"
#include "features/convenios/widgets/health_insurer_prices_view.h"
#include "features/convenios/widgets/tiss_page_state.h"
#include "features/convenios/widgets/tiss_search_field.h"

#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The kind, the ANS registry of an operator and the count of priced services, each in its badge's tone.
QList<RecordCardBadge> insurerCardBadges(const QJsonObject& insurer)
{
    const QString kind = healthInsurerKindOf(insurer);
    QList<RecordCardBadge> badges { { healthInsurerKindLabel(kind), BadgeTone::info } };
    const QString registry = readText(insurer, u"ans_registry").trimmed();
    // The registry is shown only for an operator, and only when something is left after trimming:
    // " 123 " gives "Registro ANS 123", while a blank one adds no badge.
    if (kind == ansOperatorKind && !registry.isEmpty())
        badges.append({ QStringLiteral("Registro ANS ") + registry, BadgeTone::neutral });
    // Added at zero as well, so an insurer without prices still says so on its card.
    badges.append({ CountBadge::countLabel(int(healthInsurerPricesCount(insurer)), QStringLiteral("serviço com preço"),
                        QStringLiteral("serviços com preço")),
        BadgeTone::neutral });
    return badges;
}

// The badges' words, for whoever reads the card as text.
QString insurerCardSubtitle(const QJsonObject& insurer)
{
    // Built from the badges themselves, so the text and the badges of a card cannot drift apart.
    QStringList parts;
    for (const RecordCardBadge& badge : insurerCardBadges(insurer))
        parts.append(badge.label);
    return parts.join(QStringLiteral(" · "));
}

} // namespace

// The order matters: buildList() goes first because redraw(), reached from load() and from the
// session's change signal, uses the scaffold and the cards it creates. The list must also be the
// first page added, since closePrices() returns to index 0.
HealthInsurersSettingsTab::HealthInsurersSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("healthInsurersSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    m_stack->addWidget(buildList());
    // A change of session only redraws: permissions affect which actions are offered, not which
    // insurers were read.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &HealthInsurersSettingsTab::redraw);
    load();
}

HealthInsurersSettingsTab::~HealthInsurersSettingsTab() = default;

// Read from the session at each call and kept nowhere, so a change of user or permissions counts
// from the next call.
bool HealthInsurersSettingsTab::canWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

// Separate from canWrite(): someone with only this permission sees "Excluir" but neither "Editar"
// nor the active switch.
bool HealthInsurersSettingsTab::canDelete() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.delete"));
}

// Builds the first page once. m_scaffold and m_cards must both be set before the redraw() at the
// end, which fills them from the current state.
QWidget* HealthInsurersSettingsTab::buildList()
{
    m_scaffold = new PageScaffold;
    m_scaffold->setObjectName(QStringLiteral("healthInsurersScaffold"));
    auto* header = new PageHeader(QStringLiteral("Convênios"));
    header->setSubtitle(QStringLiteral("Operadoras, outros pagadores e cartões de desconto com que a clínica trabalha, "
                                       "cada um com a sua tabela de preços."));
    m_scaffold->setHeader(header);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_cards = new DataCardList(cardContent(), body);
    m_cards->setObjectName(QStringLiteral("healthInsurersCards"));
    m_cards->setFitsContent(true);
    m_cards->setShowActions(true);
    m_cards->setPillClickable(false);
    connect(m_cards, &DataCardList::cardActivated, this, &HealthInsurersSettingsTab::openPrices);
    // These keys must match the ones given in cardContent(); an unknown key does nothing.
    // "activate" and "deactivate" share one method, which takes the direction from the record.
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& insurer, const QString& key) {
        if (key == u"prices")
            openPrices(insurer);
        else if (key == u"edit")
            openForm(insurer);
        else if (key == u"activate" || key == u"deactivate")
            toggleActive(insurer);
        else if (key == u"delete")
            deleteInsurer(insurer);
    });
    column->addWidget(m_cards);
    // Takes up the spare height, so a few cards stay at the top of the page.
    column->addStretch(1);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(body);
    // The task ends once the request has been started, without waiting for its answer; the later
    // redraw() brings the result.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &HealthInsurersSettingsTab::load);
    redraw();
    return m_scaffold;
}

// Describes how a record becomes a card. The functions run later, record by record, and those that
// capture the tab ask for the permissions at that moment, so the content need not be rebuilt when
// they change.
RecordCardContent HealthInsurersSettingsTab::cardContent()
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& insurer, int) {
        return healthInsurerIsActive(insurer) ? appColors().success : appColors().inkMuted;
    };
    content.icon = [](const QJsonObject&) { return QStringLiteral("verified_user"); };
    content.title = [](const QJsonObject& insurer) { return readText(insurer, u"name"); };
    content.subtitle = insurerCardSubtitle;
    content.subtitleBadges = insurerCardBadges;
    content.titleBadges = [](const QJsonObject& insurer) {
        return QList<RecordCardBadge> { healthInsurerIsActive(insurer)
                ? RecordCardBadge { QStringLiteral("Ativo"), BadgeTone::success, QStringLiteral("check_circle") }
                : RecordCardBadge { QStringLiteral("Inativo"), BadgeTone::neutral, QStringLiteral("cancel") } };
    };
    // The actions are worded, on a line of their own under the name and the badges.
    content.footerLine = true;
    const auto writable = [this](const QJsonObject&) { return canWrite(); };
    // "prices" has no condition and is offered to readers too. The conditions of "deactivate" and
    // "activate" are opposites, so whoever can write sees exactly one of them on each card.
    content.actions = {
        RecordAction { QStringLiteral("prices"), QStringLiteral("sell"), QStringLiteral("Tabela de preços") },
        RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar"), false, writable },
        RecordAction { QStringLiteral("deactivate"), QStringLiteral("block"), QStringLiteral("Desativar"), false,
            [this](const QJsonObject& insurer) { return canWrite() && healthInsurerIsActive(insurer); } },
        RecordAction { QStringLiteral("activate"), QStringLiteral("check_circle"), QStringLiteral("Ativar"), false,
            [this](const QJsonObject& insurer) { return canWrite() && !healthInsurerIsActive(insurer); } },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true,
            [this](const QJsonObject&) { return canDelete(); } },
    };
    for (RecordAction& action : content.actions)
        action.label = action.tooltip;
    return content;
}

// Redraws twice: at once, to show that a read is under way, and again when the answer or the
// failure arrives.
void HealthInsurersSettingsTab::load()
{
    m_error.clear();
    // Must be a named local declared before the request is made: it lasts until the method ends
    // and so covers the call below.
    const RequestOwnerGuard owner(this);
    loadInto(
        this, m_state, readProvider(insurerSettingsApiProvider).getHealthInsurers(), [this](std::exception_ptr error) {
            // The message is set before redraw(), which reads it.
            if (error)
                m_error = messageFromError(error, QStringLiteral("Não foi possível carregar os convênios."));
            redraw();
        });
    redraw();
}

// Can be called at any time after buildList(). With no value in the state it works on an empty
// list, so the total is 0.
void HealthInsurersSettingsTab::redraw()
{
    const bool write = canWrite();
    const JsonList insurers = m_state.value().value_or(JsonList {});
    const int total = int(insurers.size());
    // The header's actions and the empty state are replaced only when the permission or the total
    // changes. Going from 4 insurers to 5 rebuilds them; renaming one does not, and the buttons
    // stay in place.
    if (m_shownWrite != write || m_shownTotal != total) {
        m_shownWrite = write;
        m_shownTotal = total;
        QList<QWidget*> actions;
        if (total > 0)
            actions.append(
                new CountBadge(total, QStringLiteral("convênio"), QStringLiteral("convênios"), BadgeTone::sage));
        if (write) {
            auto* create = new AppCreateButton(
                QStringLiteral("Novo convênio"), AppIconKind::add, AppCreateButtonStyle::primary, true);
            create->setObjectName(QStringLiteral("healthInsurerCreate"));
            connect(create, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt); });
            actions.append(create);
        }
        // The cast relies on buildList() having given the scaffold a PageHeader; another kind of
        // header there would break it.
        static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
        auto* empty = new EmptyState(QStringLiteral("Nenhum convênio cadastrado"),
            write ? QStringLiteral("Cadastre os convênios com que a clínica trabalha para montar a tabela de preços e "
                                   "as carteirinhas dos pacientes.")
                  : QStringLiteral("Peça ao administrador para cadastrar os convênios."));
        if (write) {
            // A second button is needed because a widget has a single parent and the first one
            // went to the header.
            auto* create = new AppCreateButton(QStringLiteral("Novo convênio"), AppIconKind::add);
            connect(create, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt); });
            empty->setAction(create);
        }
        m_scaffold->setEmptyState(empty);
    }
    // A failed reload shows the failure, not the list of before.
    showTissListState(m_scaffold, m_state, total == 0, m_error);
    // Set on every pass, outside the condition above, because a record may change while the total
    // stays the same.
    m_cards->setRecords(insurers);
    // Repaints even if the records are equal, since the actions drawn also depend on the
    // permissions.
    m_cards->view()->viewport()->update();
}

// One price view at a time: while one is open, a further activation is ignored, even for another
// insurer.
void HealthInsurersSettingsTab::openPrices(const QJsonObject& insurer)
{
    if (m_prices)
        return;
    m_prices = new HealthInsurerPricesView(insurer, [this] { closePrices(); });
    m_stack->addWidget(m_prices);
    m_stack->setCurrentWidget(m_prices);
}

void HealthInsurersSettingsTab::closePrices()
{
    if (!m_prices)
        return;
    // The list is shown before the view goes. The view is deleted later, not at once, because this
    // runs from its own callback, and its code must be able to finish.
    m_stack->setCurrentIndex(0);
    m_prices->deleteLater();
    m_prices = nullptr;
    // The cards show how many services have a price, which may have changed in the view.
    load();
}

// Without an insurer the form registers a new one; with one it edits it.
void HealthInsurersSettingsTab::openForm(const std::optional<QJsonObject>& insurer)
{
    if (!canWrite())
        return;
    whileAlive(this, showHealthInsurerFormDialog(this, insurer), [this](FormDialogEnd end) {
        // Leaving the form changes nothing, so nothing is read again. Any other end reloads, but
        // only a save is announced.
        if (end == FormDialogEnd::left)
            return;
        if (end == FormDialogEnd::saved)
            AppNotice::success(this, QStringLiteral("Convênio salvo"));
        load();
    });
}

// Each insurer can have one switch on its way; further presses on it are dropped until the answer,
// while other insurers can be switched meanwhile.
void HealthInsurersSettingsTab::toggleActive(const QJsonObject& insurer)
{
    if (!canWrite())
        return;
    const QString id = healthInsurerId(insurer);
    if (m_toggling.contains(id))
        return;
    m_toggling.insert(id);
    // The direction comes from the record on the card: an active insurer sends is_active false and
    // is announced as "Convênio desativado".
    const bool active = healthInsurerIsActive(insurer);
    const QJsonObject body { { "is_active", !active } };
    const QString done = active ? QStringLiteral("Convênio desativado") : QStringLiteral("Convênio ativado");
    whileAlive(
        this, discardValue(readProvider(insurerSettingsApiProvider).updateHealthInsurer(id, body)),
        [this, id, done] {
            m_toggling.remove(id);
            AppNotice::success(this, done);
            load();
        },
        [this, id](std::exception_ptr error) {
            // Both outcomes must free the id; if a failure kept it, this insurer could not be
            // switched again from this tab.
            m_toggling.remove(id);
            AppNotice::error(this, writeFailureText(error, QStringLiteral("Não foi possível concluir.")));
            // The switch may be stored though its answer was lost: the insurers are read again.
            if (isOutcomeUnknown(error))
                load();
        });
}

void HealthInsurersSettingsTab::deleteInsurer(const QJsonObject& insurer)
{
    if (!canDelete())
        return;
    const QString id = healthInsurerId(insurer);
    const ConfirmOptions question { QStringLiteral("Excluir convênio"),
        QStringLiteral("Excluir \"") + readText(insurer, u"name")
            + QStringLiteral("\"? A tabela de preços dele sai junto. Convênio com carteirinha de paciente não se "
                             "exclui: desative."),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    // The id is captured by value because the removal runs after the question is answered, when
    // the record passed in may be gone. m_deleting is keyed by that id, so it concerns this
    // insurer alone.
    confirmThenWriteOnce(this, m_deleting, id,
        tissListAction(
            this, question, [id] { return readProvider(insurerSettingsApiProvider).deleteHealthInsurer(id); },
            QStringLiteral("Convênio excluído"), [this] { load(); }));
}

} // namespace oravela

#include "moc_health_insurers_settings_tab.cpp"
