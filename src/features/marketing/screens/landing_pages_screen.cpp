/*
 * Fits the shared marketing list page to landing pages. The constructor gives that page its texts,
 * a fetch function and hooks that shape each card; the page's signals then lead back to this
 * screen's methods, which write through the marketing API, open links or go to the builder. Rights
 * come from the signed-in user's role, read afresh at each use. Creating and editing share one
 * busy flag, set before the dialog or request starts and cleared on each way out, while deletion
 * is held per record id. Changes made through the dialogs or by deleting are shown by loading the
 * list again.
 */
#include "features/marketing/screens/landing_pages_screen.h"

#include "core/api/error_texts.h"
#include "core/api/marketing/marketing_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/marketing/marketing_tab_chips.h"
#include "features/marketing/models/landing_page_links.h"
#include "features/marketing/models/marketing_record_list.h"
#include "features/marketing/widgets/landing_page_create_dialog.h"
#include "features/marketing/widgets/landing_page_settings_dialog.h"
#include "features/marketing/widgets/marketing_record_list_page.h"

#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The texts go in by position: published, archived, then draft. They repeat the wording of
// statusOptions below, so the filter and the cards name a status alike.
const MarketingStatusLabels landingPageStatusLabels { QStringLiteral("Publicado"), QStringLiteral("Arquivado"),
    QStringLiteral("Rascunho") };

// An id that can't be read becomes an empty string, which openBuilder() takes as nothing to open.
QString landingPageId(const QJsonObject& page) { return jsonIdAsString(page.value(u"id")).value_or(QString()); }

QString landingPageSlug(const QJsonObject& page) { return readText(page, u"public_slug"); }

// Being published isn't enough: without a slug there is no address to open, so such a page counts
// as closed too.
bool landingPageOpens(const QJsonObject& page)
{
    return isMarketingPublished(page) && !landingPageSlug(page).isEmpty();
}

// Joins the known facts with a dot. A published page with slug "promo", 12 views and the CRM on
// reads "Link: /lp/promo · 12 visualizações · CRM".
QString landingPageSubtitle(const QJsonObject& page, bool compact)
{
    QStringList parts;
    // Only compact cards name the status here, and only when it isn't published; a compact card
    // without one is a published page.
    if (compact && !isMarketingPublished(page))
        parts.append(marketingStatusLabel(page, landingPageStatusLabels));
    if (const QString slug = landingPageSlug(page); !slug.isEmpty())
        parts.append(QStringLiteral("Link: /lp/") + slug);
    // A missing count is written as 0, so this part is there for each page and the subtitle is
    // never empty.
    parts.append(QString::number(readCount(page, u"view_count").value_or(0)) + QStringLiteral(" visualizações"));
    // Only a JSON true counts: a missing field, 1 or the text "true" compares unequal.
    if (page.value(u"integrate_crm") == QJsonValue(true))
        parts.append(QStringLiteral("CRM"));
    return parts.join(QStringLiteral(" · "));
}

MarketingListPageSetup landingPagesSetup()
{
    MarketingListPageSetup setup;
    setup.name = QStringLiteral("landingPages");
    setup.title = QStringLiteral("Landing Pages");
    setup.subtitle = QStringLiteral("Páginas de conversão com link público");
    setup.countSingular = QStringLiteral("landing page");
    setup.countPlural = QStringLiteral("landing pages");
    setup.createLabel = QStringLiteral("Nova landing page");
    setup.searchHint = QStringLiteral("Nome, slug ou SEO");
    setup.statusLabel = QStringLiteral("Status");
    setup.allStatusesLabel = QStringLiteral("Todos os status");
    // The keys are the service's status values. togglePublished() writes "draft" and "published";
    // "archived" serves here only as a filter.
    setup.statusOptions = { { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("published"), QStringLiteral("Publicado") },
        { QStringLiteral("archived"), QStringLiteral("Arquivado") } };
    setup.labels = landingPageStatusLabels;
    setup.searchKeys = { QStringLiteral("name"), QStringLiteral("public_slug"), QStringLiteral("seo_title") };
    setup.cardIcon = QStringLiteral("web");
    setup.emptyIcon = QStringLiteral("web");
    setup.emptyTitleNone = QStringLiteral("Nenhuma landing page cadastrada");
    setup.emptyTitleFiltered = QStringLiteral("Nenhuma landing page encontrada");
    setup.emptyMessageNone = QStringLiteral("Crie páginas de conversão para suas campanhas.");
    // Must follow the line that sets emptyMessageNone, or an empty text would be copied.
    setup.emptyMessageReadOnly = setup.emptyMessageNone;
    setup.loadError = QStringLiteral("Não foi possível carregar as landing pages.");
    // The API is looked up at each fetch, not when the setup is built.
    setup.fetch = [] { return readProvider(marketingApiProvider).getLandingPages(); };
    return setup;
}

// Landing page links start from the API origin, whereas the links of marketing forms start from
// the web origin.
QString landingPageLink(const QString& slug) { return landingPagePublicLink(BuildConfig::apiOrigin(), slug); }

} // namespace

LandingPagesScreen::LandingPagesScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("landingPagesScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MarketingListPageHooks hooks;
    hooks.subtitle = landingPageSubtitle;
    // Whatever isn't published shows as off, so switching on an archived page asks for "published"
    // just as a draft does.
    hooks.toggle = [](const QJsonObject& page) -> std::optional<MarketingCardSwitch> {
        const bool published = isMarketingPublished(page);
        return MarketingCardSwitch { published, false,
            published ? QStringLiteral("Despublicar") : QStringLiteral("Publicar") };
    };
    // A compact card drops the button for administrators because fillMenu() offers them "Abrir
    // link" instead. Other users get no menu, so they keep the button at both sizes.
    hooks.open = [this](const QJsonObject& page, bool compact) -> std::optional<MarketingCardOpen> {
        if (compact && isAdministrator())
            return std::nullopt;
        return MarketingCardOpen { landingPageOpens(page),
            isMarketingPublished(page) ? QStringLiteral("Abrir em nova aba")
                                       : QStringLiteral("Publique para abrir o link público") };
    };
    hooks.menu = [this](const QJsonObject&) { return isAdministrator(); };
    hooks.fillMenu = [this](QMenu& menu, const QJsonObject& page, bool compact) { fillMenu(menu, page, compact); };
    // The hooks are moved into the list page, so each one has to be set before this line.
    m_page = new MarketingRecordListPage(landingPagesSetup(), std::move(hooks), this);
    // The cast isn't checked at run time: it relies on the list page's scaffold having a
    // PageHeader as its header.
    static_cast<PageHeader*>(m_page->scaffold()->header())
        ->setAbove(makeMarketingTabChipBar(QStringLiteral("landing_pages")));
    layout->addWidget(m_page);
    connect(m_page, &MarketingRecordListPage::createRequested, this, &LandingPagesScreen::openCreateDialog);
    connect(m_page, &MarketingRecordListPage::recordActivated, this,
        [this](const QJsonObject& page) { openBuilder(landingPageId(page)); });
    connect(m_page, &MarketingRecordListPage::toggleRequested, this,
        [this](const QJsonObject& page) { togglePublished(page, !isMarketingPublished(page)); });
    connect(m_page, &MarketingRecordListPage::openRequested, this,
        [this](const QJsonObject& page) { openPublicPage(landingPageSlug(page)); });
    // A change of user or role while the screen is open reaches the list through this signal. It
    // tells only of later changes, hence the direct call to applyRights() below.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &LandingPagesScreen::applyRights);
    applyRights();
    load();
}

LandingPagesScreen::~LandingPagesScreen() = default;

bool LandingPagesScreen::isAdministrator() const { return isAdminRole(readProvider(authProvider).user()); }

// Both rights of the list page follow the one role, so they are granted and withdrawn together.
void LandingPagesScreen::applyRights() { m_page->setRights(isAdministrator(), isAdministrator()); }

void LandingPagesScreen::load() { m_page->load(); }

// Keeps two things in step: m_busy, which turns away a second create or edit, and the list page's
// own busy state. Setting one without the other would let them drift apart.
void LandingPagesScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_page->setBusy(busy);
}

// The actions run after this call has returned, so they capture the id, slug and record by value
// and not the reference passed in.
void LandingPagesScreen::fillMenu(QMenu& menu, const QJsonObject& page, bool compact)
{
    if (!isAdministrator())
        return;
    const QString id = landingPageId(page);
    const QString slug = landingPageSlug(page);
    if (compact && landingPageOpens(page))
        menu.addAction(QStringLiteral("Abrir link"), this, [this, slug] { openPublicPage(slug); });
    menu.addAction(QStringLiteral("Abrir construtor"), this, [this, id] { openBuilder(id); });
    menu.addAction(QStringLiteral("Configurações"), this, [this, page] { editPage(page); });
    // The entry is there for pages without a slug too; choosing it then does nothing.
    menu.addAction(QStringLiteral("Copiar link"), this, [this, slug] {
        if (!slug.isEmpty())
            copyPublicLink(slug);
    });
    menu.addAction(QStringLiteral("Copiar JSON"), this,
        [this, page] { m_page->copyRecordJson(page, QStringLiteral("JSON da landing page copiado")); });
    menu.addAction(QStringLiteral("Excluir"), this, [this, id] { deletePage(id); });
}

// The flag is the state wanted, not the present one. Taking a page offline writes "draft", so this
// path never archives.
void LandingPagesScreen::togglePublished(const QJsonObject& record, bool published)
{
    if (!isAdministrator())
        return;
    const QString status = published ? QStringLiteral("published") : QStringLiteral("draft");
    m_page->changeStatus(
        record, status,
        [status](QString id) {
            // The body holds the status alone; no other field of the page is sent.
            return readProvider(marketingApiProvider).updateLandingPage(id, QJsonObject { { "status", status } });
        },
        published ? QStringLiteral("Landing page publicada") : QStringLiteral("Landing page despublicada"),
        QStringLiteral("Erro ao alterar status"));
}

void LandingPagesScreen::openPublicPage(const QString& slug)
{
    // An empty slug stops before any link is built, and shows the same notice as a link that fails
    // to open.
    if (slug.isEmpty() || !openServiceLink(landingPageLink(slug)))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o link"));
}

void LandingPagesScreen::copyPublicLink(const QString& slug)
{
    const QString link = landingPageLink(slug);
    // The notice waits for the copy to succeed, so it never announces a link that isn't on the
    // clipboard.
    if (copyToClipboard(link, this))
        AppNotice::show(this, QStringLiteral("Link copiado: ") + link);
}

void LandingPagesScreen::deletePage(const QString& id)
{
    const ConfirmOptions question { QStringLiteral("Excluir landing page"),
        QStringLiteral("Deseja excluir esta landing page?"), QStringLiteral("Excluir"), QStringLiteral("Cancelar"),
        true };
    // m_deleting is keyed by id, so one page's pending deletion doesn't hold back another's. The
    // error callback only shows a notice; the two around it load the list again.
    confirmThenWriteOnce(this, m_deleting, id,
        { question, [id] { return readProvider(marketingApiProvider).deleteLandingPage(id); }, [this] { load(); },
            [this](std::exception_ptr error) {
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            [this] { load(); } });
}

void LandingPagesScreen::openBuilder(const QString& id)
{
    // An empty id would give the path "/marketing/landing-pages//builder", which names no page.
    if (id.isEmpty())
        return;
    // The list comes back through the router, which builds it again and so loads it anew.
    readProvider(appRouterProvider)
        .push(QStringLiteral("/marketing/landing-pages/") + encodePathSegment(id) + QStringLiteral("/builder"));
}

void LandingPagesScreen::openCreateDialog()
{
    if (m_busy || !isAdministrator())
        return;
    // Set before the dialog is shown, because the dialog ends later: a second press meanwhile
    // finds m_busy and returns.
    setBusy(true);
    whileAlive(this, showLandingPageCreateDialog(this), [this](std::optional<QJsonObject> created) {
        setBusy(false);
        if (!created)
            return;
        // The list is loaded before the id is looked at, so a created page whose id can't be read
        // still appears, only without the builder opening.
        load();
        if (const std::optional<QString> id = jsonIdAsString(created->value(u"id")))
            openBuilder(*id);
    });
}

// The settings start from a record fetched now, not from the list's copy, which may be older.
void LandingPagesScreen::editPage(const QJsonObject& record)
{
    if (m_busy || !isAdministrator())
        return;
    const QString id = landingPageId(record);
    // Busy from the press: "Configurações" chosen again while the page is fetched opens no second dialog.
    setBusy(true);
    whileAlive(
        this, readProvider(marketingApiProvider).getLandingPage(id),
        [this, id](const QJsonObject& reply) {
            const std::optional<QJsonObject> page = marketingReplyRecord(reply, u"landing_page", id);
            if (!page) {
                setBusy(false);
                AppNotice::show(this, QStringLiteral("Erro ao abrir landing page: ") + ErrorTexts::unreadableAnswer);
                return;
            }
            // Busy stays on from the fetch through the whole dialog. It is cleared in three
            // places: an unreadable reply, the dialog's end and a failed fetch. A new early return
            // needs its own setBusy(false), or creating and editing stay blocked.
            whileAlive(this, showLandingPageSettingsDialog(this, *page), [this](std::optional<bool> saved) {
                setBusy(false);
                // The result has three cases: no value means nothing to reload, false reloads
                // without a notice, and true reloads and confirms the save.
                if (!saved)
                    return;
                // Left after a lost answer: the page may be changed, so the list shows what the service holds.
                load();
                if (*saved)
                    AppNotice::show(this, QStringLiteral("Configurações salvas"));
            });
        },
        [this](std::exception_ptr error) {
            setBusy(false);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao abrir landing page"), error));
        });
}

} // namespace oravela

#include "moc_landing_pages_screen.cpp"
