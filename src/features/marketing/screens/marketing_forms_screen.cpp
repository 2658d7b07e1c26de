/*
 * Fits the shared marketing list page to the clinic's forms. The constructor hands it texts, a
 * fetch function and card hooks, and connects its signals to the methods here that write through
 * the marketing API, open links or show dialogs. Two separate rights, writing and deleting, decide
 * which menu entries appear and where the public link is offered. Creating and editing meet in
 * openFormDialog(), whose m_saving flag lets one builder be open at a time; editing first fetches
 * the full record.
 */
#include "features/marketing/screens/marketing_forms_screen.h"

#include "core/api/error_texts.h"
#include "core/api/marketing/marketing_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/utils/plural_text.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/models/marketing_concierge.h"
#include "features/marketing/models/marketing_record_list.h"
#include "features/marketing/widgets/form_builder_dialog.h"
#include "features/marketing/widgets/form_responses.h"
#include "features/marketing/widgets/marketing_record_list_page.h"

#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The texts go in by position: published, archived, then draft. On this screen a draft is called
// "Pausado", the same word the status filter uses.
const MarketingStatusLabels marketingFormStatusLabels { QStringLiteral("Recebendo respostas"),
    QStringLiteral("Arquivado"), QStringLiteral("Pausado") };

QString marketingFormId(const QJsonObject& form) { return jsonIdAsString(form.value(u"id")).value_or(QString()); }

QString marketingFormSlug(const QJsonObject& form) { return readText(form, u"public_slug"); }

// A form opens to the public only with both a published status and a slug to build its address
// from.
bool marketingFormOpens(const QJsonObject& form)
{
    return isMarketingPublished(form) && !marketingFormSlug(form).isEmpty();
}

// Joins the known facts with a dot. A published form with slug "anamnese" and 3 answers reads
// "Link: /f/anamnese · 3 respostas"; when it is paused, the first part becomes "Link pausado
// (ligue a chave)".
QString marketingFormSubtitle(const QJsonObject& form, bool compact)
{
    QStringList parts;
    const bool published = isMarketingPublished(form);
    if (compact && !published)
        parts.append(marketingStatusLabel(form, marketingFormStatusLabels));
    // Without a slug the link isn't mentioned at all, not even as paused, since switching the form
    // on would give nothing to open.
    if (const QString slug = marketingFormSlug(form); !slug.isEmpty())
        parts.append(published ? QStringLiteral("Link: /f/") + slug : QStringLiteral("Link pausado (ligue a chave)"));
    // A missing count falls back to 0, so this part is always written.
    parts.append(
        countedText(readInt(form, u"response_count", 0), QStringLiteral("resposta"), QStringLiteral("respostas")));
    // The comparison is strict: only a JSON true adds the part, not 1 or the text "true".
    if (marketingFormConcierge(form).value(u"enabled") == QJsonValue(true))
        parts.append(QStringLiteral("Zurodivir ativa"));
    if (form.value(u"integrate_crm") == QJsonValue(true))
        parts.append(QStringLiteral("CRM"));
    return parts.join(QStringLiteral(" · "));
}

MarketingListPageSetup marketingFormsSetup()
{
    MarketingListPageSetup setup;
    setup.name = QStringLiteral("marketingForms");
    setup.title = QStringLiteral("Formulários");
    setup.subtitle = QStringLiteral("Anamnese, pesquisa e captação — envie ao paciente ou publique o link");
    setup.countSingular = QStringLiteral("formulário");
    setup.countPlural = QStringLiteral("formulários");
    setup.createLabel = QStringLiteral("Novo formulário");
    setup.searchHint = QStringLiteral("Nome, descrição ou slug");
    setup.statusLabel = QStringLiteral("Situação");
    setup.allStatusesLabel = QStringLiteral("Todas as situações");
    setup.statusOptions = { { QStringLiteral("published"), QStringLiteral("Recebendo respostas") },
        { QStringLiteral("draft"), QStringLiteral("Pausado") },
        { QStringLiteral("archived"), QStringLiteral("Arquivado") } };
    setup.labels = marketingFormStatusLabels;
    setup.searchKeys = { QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("public_slug") };
    setup.cardIcon = QStringLiteral("assignment");
    setup.emptyIcon = QStringLiteral("assignment");
    setup.emptyTitleNone = QStringLiteral("Nenhum formulário cadastrado");
    setup.emptyTitleFiltered = QStringLiteral("Nenhum formulário encontrado");
    setup.emptyMessageNone = QStringLiteral("Crie formulários para captar leads e integrar com o CRM.");
    // Unlike the landing pages, the read-only text differs from the usual one: it tells the user
    // which permission to ask for, the one canWrite() tests as "marketing.write".
    setup.emptyMessageReadOnly
        = QStringLiteral("Seu usuário não tem a permissão \"Editar marketing\" para criar "
                         "formulários. Peça ao responsável da clínica em Configurações › Equipe › "
                         "Permissões.");
    setup.loadError = QStringLiteral("Não foi possível carregar os formulários.");
    // The API is looked up at each fetch, not when the setup is built.
    setup.fetch = [] { return readProvider(marketingApiProvider).getMarketingForms(); };
    return setup;
}

} // namespace

// Declared in the header, so it stays outside the unnamed namespace. Form links start from the web
// origin, unlike landing page links, which start from the API origin.
QString marketingFormPublicLink(const QString& slug)
{
    return marketingPublicLink(BuildConfig::webOrigin(), QStringLiteral("/f/"), slug);
}

MarketingFormsScreen::MarketingFormsScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("marketingFormsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MarketingListPageHooks hooks;
    hooks.subtitle = marketingFormSubtitle;
    // Archived forms show as off like paused ones, so switching one on asks for "published".
    hooks.toggle = [](const QJsonObject& form) -> std::optional<MarketingCardSwitch> {
        const bool published = isMarketingPublished(form);
        return MarketingCardSwitch { published, false,
            published ? QStringLiteral("Pausar (o link para de abrir)")
                      : QStringLiteral("Voltar a receber respostas") };
    };
    // Uses the same test as fillMenu(), so the link is offered either as a button or as a menu
    // entry, never as both.
    hooks.open = [this](const QJsonObject& form, bool compact) -> std::optional<MarketingCardOpen> {
        if (!showsOpenButton(compact))
            return std::nullopt;
        return MarketingCardOpen { marketingFormOpens(form),
            isMarketingPublished(form) ? QStringLiteral("Abrir em nova aba")
                                       : QStringLiteral("Ligue a chave para o link abrir") };
    };
    // Either right is enough for a menu, because fillMenu() has entries for each of them.
    hooks.menu = [this](const QJsonObject&) { return canWrite() || canDelete(); };
    hooks.fillMenu = [this](QMenu& menu, const QJsonObject& form, bool compact) { fillMenu(menu, form, compact); };
    m_page = new MarketingRecordListPage(marketingFormsSetup(), std::move(hooks), this);
    layout->addWidget(m_page);
    // The signal brings no record; an empty optional makes the dialog start a new form.
    connect(m_page, &MarketingRecordListPage::createRequested, this, [this] { openFormDialog(std::nullopt); });
    connect(m_page, &MarketingRecordListPage::recordActivated, this, &MarketingFormsScreen::editForm);
    // The wanted state is the opposite of the one in the record at the moment of the press.
    connect(m_page, &MarketingRecordListPage::toggleRequested, this,
        [this](const QJsonObject& form) { togglePublished(form, !isMarketingPublished(form)); });
    connect(m_page, &MarketingRecordListPage::openRequested, this,
        [this](const QJsonObject& form) { openPublicForm(marketingFormSlug(form)); });
    // Rights that change while the screen is open arrive here. The first values are set by the
    // direct call below, as the signal only reports later changes.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &MarketingFormsScreen::applyRights);
    applyRights();
    load();
}

MarketingFormsScreen::~MarketingFormsScreen() = default;

bool MarketingFormsScreen::canWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("marketing.write"));
}

// Asked separately from canWrite(): a user may hold either right without the other.
bool MarketingFormsScreen::canDelete() const
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("marketing"), QStringLiteral("delete"));
}

// False only for a compact card whose user has a menu. With deletion alone a wide card gives true
// and a compact one false; a user with neither right gets true at both sizes.
bool MarketingFormsScreen::showsOpenButton(bool compact) const { return !(compact && (canWrite() || canDelete())); }

// Both rights of the list page follow canWrite(); the right to delete plays no part here.
void MarketingFormsScreen::applyRights() { m_page->setRights(canWrite(), canWrite()); }

void MarketingFormsScreen::load() { m_page->load(); }

// The values are read out first and captured by copy, because the actions run after this call has
// returned and the reference may no longer hold.
void MarketingFormsScreen::fillMenu(QMenu& menu, const QJsonObject& form, bool compact)
{
    const QString id = marketingFormId(form);
    const QString name = readText(form, u"name");
    const QString slug = marketingFormSlug(form);
    if (!showsOpenButton(compact) && marketingFormOpens(form))
        menu.addAction(QStringLiteral("Abrir link"), this, [this, slug] { openPublicForm(slug); });
    // Writing and deleting add their entries independently. Someone who may only delete gets
    // "Excluir", preceded on a compact card by "Abrir link" when the form opens.
    if (canWrite()) {
        menu.addAction(QStringLiteral("Editar"), this, [this, form] { editForm(form); });
        // Stays in the menu for a form without a slug, where choosing it does nothing.
        menu.addAction(QStringLiteral("Copiar link"), this, [this, slug] {
            if (!slug.isEmpty())
                copyPublicLink(slug);
        });
        // The empty callback is deliberate: nothing on this screen changes when the answers dialog
        // ends.
        menu.addAction(QStringLiteral("Respostas"), this,
            [this, id, name] { whileAlive(this, showFormResponses(this, id, name), [] {}); });
        menu.addAction(QStringLiteral("Exportar CSV"), this,
            [this, id, name] { whileAlive(this, exportFormResponses(this, id, name), [] {}); });
        menu.addAction(QStringLiteral("Copiar JSON"), this,
            [this, form] { m_page->copyRecordJson(form, QStringLiteral("JSON do formulário copiado")); });
    }
    if (canDelete())
        menu.addAction(QStringLiteral("Excluir"), this, [this, id] { deleteForm(id); });
}

// The flag is the state wanted. Pausing writes "draft", so this path never archives a form.
void MarketingFormsScreen::togglePublished(const QJsonObject& form, bool published)
{
    if (!canWrite())
        return;
    const QString status = published ? QStringLiteral("published") : QStringLiteral("draft");
    m_page->changeStatus(
        form, status,
        [status](QString id) {
            // Only the status is sent; the form's questions and settings aren't part of this
            // request.
            return readProvider(marketingApiProvider).updateMarketingForm(id, QJsonObject { { "status", status } });
        },
        published ? QStringLiteral("Formulário recebendo respostas") : QStringLiteral("Formulário pausado"),
        QStringLiteral("Erro ao alterar status"));
}

void MarketingFormsScreen::deleteForm(const QString& id)
{
    const ConfirmOptions question { QStringLiteral("Excluir formulário"),
        QStringLiteral("Deseja excluir este formulário?"), QStringLiteral("Excluir"), QStringLiteral("Cancelar"),
        true };
    // m_deleting holds ids, so a pending deletion stops only a second one of the same form. A
    // failure shows a notice, while the callbacks before and after it load the list again.
    confirmThenWriteOnce(this, m_deleting, id,
        { question, [id] { return readProvider(marketingApiProvider).deleteMarketingForm(id); }, [this] { load(); },
            [this](std::exception_ptr error) {
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            [this] { load(); } });
}

void MarketingFormsScreen::copyPublicLink(const QString& slug)
{
    const QString link = marketingFormPublicLink(slug);
    // The notice depends on the copy having worked, so it never names a link that wasn't copied.
    if (copyToClipboard(link, this))
        AppNotice::show(this, QStringLiteral("Link copiado: ") + link);
}

void MarketingFormsScreen::openPublicForm(const QString& slug)
{
    // The empty slug is tested first, so no link without a form is ever handed to the system; both
    // failures share one notice.
    if (slug.isEmpty() || !openServiceLink(marketingFormPublicLink(slug)))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o link"));
}

// Card presses arrive here for each user, so a user without the write right is turned away at this
// point and the press does nothing.
void MarketingFormsScreen::editForm(const QJsonObject& form)
{
    if (!canWrite())
        return;
    const QString id = marketingFormId(form);
    // m_saving isn't taken until the reply is in. Two quick presses can fetch twice, but the
    // second reply finds the first one's dialog open and openFormDialog() returns.
    whileAlive(
        this, readProvider(marketingApiProvider).getMarketingForm(id),
        [this, id](const QJsonObject& reply) {
            std::optional<QJsonObject> existing = marketingReplyRecord(reply, u"form", id);
            // A reply without a usable record is reported instead of opening the dialog: an empty
            // optional there would mean creating a new form.
            if (!existing) {
                AppNotice::show(this, QStringLiteral("Erro ao abrir formulário: ") + ErrorTexts::unreadableAnswer);
                return;
            }
            openFormDialog(std::move(existing));
        },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao abrir formulário"), error));
        });
}

void MarketingFormsScreen::openFormDialog(std::optional<QJsonObject> existing)
{
    if (m_saving)
        return;
    // Read before the record is moved into the dialog below; afterwards the optional can't be
    // relied on. It chooses between the "atualizado" and "criado" notices.
    const bool editing = existing.has_value();
    // Despite its name the flag covers the dialog's whole life, from opening to its end, not just
    // the save.
    m_saving = true;
    m_page->setBusy(true);
    whileAlive(this, showFormBuilderDialog(this, std::move(existing)), [this, editing](FormDialogEnd end) {
        m_saving = false;
        m_page->setBusy(false);
        // Left after a save whose answer was lost, the form may be stored: the list shows what the service holds.
        if (end != FormDialogEnd::left)
            load();
        // Any end but a confirmed save stops here, so a reload after a lost answer comes without a
        // success notice.
        if (end != FormDialogEnd::saved)
            return;
        AppNotice::show(this, editing ? QStringLiteral("Formulário atualizado") : QStringLiteral("Formulário criado"));
    });
}

} // namespace oravela

#include "moc_marketing_forms_screen.cpp"
