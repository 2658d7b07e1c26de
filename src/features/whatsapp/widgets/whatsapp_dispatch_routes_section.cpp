/*
 * Shows one select for the default route and one for each purpose the service lists, and keeps
 * them in step with the routes held in m_routes. load() reads purposes and routes,
 * rebuildSelects() creates the fields, and showValues() copies options, values and the lock into
 * them. A choice runs the other way: the field's signal calls save(), which changes m_routes first
 * and then sends the request. redraw() picks the visible page from the loading flag, the list of
 * numbers and whether a load has succeeded. Both coroutines may resume after the widget is gone,
 * so they check a QPointer before touching members.
 */
#include "features/whatsapp/widgets/whatsapp_dispatch_routes_section.h"

#include "core/api/request_owner.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/whatsapp/widgets/whatsapp_section_pages.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// These indexes continue after the pages WhatsAppSectionPages brings itself, so the constructor
// must add the no-numbers page first and the content page second; swapping the two addWidget()
// calls would show the wrong page.
constexpr int dispatchNoNumbersPage = WhatsAppSectionPages::errorPage + 1;
constexpr int dispatchContentPage = dispatchNoNumbersPage + 1;

// Asks for the current user on each call instead of caching the answer, so showValues() sees a
// changed permission as soon as the auth notifier fires.
bool mayWriteRoutes()
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("whatsapp.write"));
}

} // namespace

WhatsAppDispatchRoutesSection::WhatsAppDispatchRoutesSection(JsonList instances, QWidget* parent)
    : QWidget(parent)
    , m_instances(std::move(instances))
{
    setObjectName(QStringLiteral("whatsAppDispatchRoutesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new WhatsAppSectionPages(QStringLiteral("dispatchLoadError"), this);
    layout->addWidget(m_pages);
    connect(m_pages, &WhatsAppSectionPages::retryRequested, this, [this] { load(); });
    m_noNumbers = new EmptyState(QStringLiteral("Nenhum número conectado"),
        QStringLiteral("Conecte um número na aba Conexão para escolher quem dispara cada automação."),
        PageStateIconKind::inbox, m_pages);
    m_noNumbers->setIcon(AppIconKind::send);
    m_pages->addWidget(m_noNumbers);

    m_content = new QWidget(m_pages);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* about = new QLabel(QStringLiteral("Escolha por onde sai cada disparo automático. Deixe tudo no padrão para "
                                            "usar o mesmo número em todas as automações."),
        m_content);
    about->setWordWrap(true);
    column->addWidget(about);
    auto* card = new AppSurfaceCard(m_content);
    auto* selects = new QWidget(card);
    m_selectColumn = new QVBoxLayout(selects);
    m_selectColumn->setContentsMargins(0, 0, 0, 0);
    m_selectColumn->setSpacing(8);
    card->setContent(selects);
    column->addWidget(card);
    auto* note = new QLabel(QStringLiteral("Regras que já escolhem o número (lembretes da agenda, fluxos da IA "
                                           "Zurodivir) continuam mandando mais que este atalho."),
        m_content);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(note);
    column->addStretch(1);
    m_pages->addWidget(m_content);
    // A change of user only refreshes the lock and the values of the existing selects; it sends no
    // new request.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &WhatsAppDispatchRoutesSection::showValues);
    redraw();
    // The task starts running inside the constructor, up to its first suspension, so m_pages and
    // m_selectColumn must exist before this call.
    load();
}

WhatsAppDispatchRoutesSection::~WhatsAppDispatchRoutesSection() = default;

ErrorState* WhatsAppDispatchRoutesSection::errorState() const { return m_pages->errorState(); }

// Sends no request: the loaded routes stay in m_routes and only the page and the options are
// worked out again. An empty list switches to the no-numbers page, and a later non-empty one
// brings the selects back with their routes.
void WhatsAppDispatchRoutesSection::setInstances(JsonList instances)
{
    m_instances = std::move(instances);
    redraw();
}

// Returns null for an unknown key and before the first successful load. The pointer must not be
// kept across a load, since rebuildSelects() deletes the fields.
AppSelectField* WhatsAppDispatchRoutesSection::select(const QString& key) const
{
    for (const auto& [routeKey, field] : m_selects) {
        if (routeKey == key)
            return field;
    }
    return nullptr;
}

// A missing key and a key stored without a number both come back as nullopt, so callers can't tell
// them apart.
std::optional<QString> WhatsAppDispatchRoutesSection::routeOf(const QString& key) const
{
    return m_routes.value(key, std::nullopt);
}

QCoro::Task<> WhatsAppDispatchRoutesSection::load()
{
    QPointer<WhatsAppDispatchRoutesSection> self(this);
    m_loading = true;
    redraw();
    // The optional lets the request be started while the owner guard is in scope and awaited after
    // the guard has ended, so the guard is not held across the suspension.
    std::optional<QCoro::Task<QJsonObject>> reading;
    {
        const RequestOwnerGuard owner(this);
        reading.emplace(readProvider(whatsAppApiProvider).getWhatsAppDispatchRoutes());
    }
    std::optional<QJsonObject> answer;
    std::exception_ptr failure;
    try {
        auto awaitedAnswer = co_await std::move(*reading);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        failure = std::current_exception();
    }
    // The widget may have been destroyed during the await; this has to come before the first use
    // of a member.
    if (!self)
        co_return;
    m_loading = false;
    if (answer) {
        m_purposes = readList(*answer, u"purposes");
        m_routes = readWhatsAppDispatchRoutes(answer->value(u"routes"));
        m_loaded = true;
        rebuildSelects();
    } else {
        m_pages->errorState()->setMessage(errorNotice(QStringLiteral("Erro ao carregar disparos"), failure));
    }
    redraw();
}

// The order of the tests matters: loading hides everything else, and an empty list of numbers
// comes before a failed load, so with no numbers the user is told to connect one instead of seeing
// the load error.
void WhatsAppDispatchRoutesSection::redraw()
{
    if (m_loading)
        m_pages->setCurrentIndex(WhatsAppSectionPages::loadingPage);
    else if (m_instances.isEmpty())
        m_pages->setCurrentIndex(dispatchNoNumbersPage);
    else if (!m_loaded)
        m_pages->setCurrentIndex(WhatsAppSectionPages::errorPage);
    else
        m_pages->setCurrentIndex(dispatchContentPage);
    showValues();
}

void WhatsAppDispatchRoutesSection::rebuildSelects()
{
    // takeAt() hands over the layout item but doesn't delete its widget, so both are deleted here.
    // m_selects is cleared next because it still points at the deleted fields.
    while (QLayoutItem* item = m_selectColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_selects.clear();
    QWidget* parent = m_selectColumn->parentWidget();
    const auto addSelect = [this, parent](const QString& key, const QString& label) {
        auto* field = new AppSelectField(label, parent);
        field->setObjectName(QStringLiteral("dispatchRoute-") + key);
        connect(field, &AppSelectField::valueChanged, this, [this, key](const QVariant& value) {
            // A null value means no number was chosen for this key; it travels as nullopt and
            // save() sends it as JSON null.
            save(key, value.isNull() ? std::nullopt : std::optional(value.toString()));
        });
        m_selectColumn->addWidget(field);
        m_selects.append({ key, field });
    };
    addSelect(whatsAppDefaultRouteKey, QStringLiteral("Padrão (todas as automações)"));
    m_selectColumn->addWidget(new DividerLine(parent));
    for (const QJsonObject& purpose : std::as_const(m_purposes))
        addSelect(readText(purpose, u"key"), readText(purpose, u"label"));
}

void WhatsAppDispatchRoutesSection::showValues()
{
    // Locking every select during a save means a second choice can't start while the first may
    // still be rolled back.
    const bool editable = mayWriteRoutes() && !m_saving;
    const std::optional<QString> defaultId = routeOf(whatsAppDefaultRouteKey);
    for (const auto& [key, field] : std::as_const(m_selects)) {
        const bool isDefault = key == whatsAppDefaultRouteKey;
        // The options depend on the default route as well, so a new default has to refresh all the
        // selects and not just its own.
        field->setOptions(dispatchRouteOptions(m_instances, isDefault, defaultId));
        const std::optional<QString> route = routeOf(key);
        field->setValue(route ? QVariant(*route) : QVariant());
        field->setEnabled(editable);
    }
}

// Shows the choice before the service confirms it. If "default" goes from A to B, m_routes holds B
// while {"default": "B"} is sent; a refusal puts A back, and a stored answer replaces the whole
// map. Key and value are taken by value because the coroutine needs them after the signal's
// arguments are gone.
QCoro::Task<> WhatsAppDispatchRoutesSection::save(QString key, std::optional<QString> value)
{
    QPointer<WhatsAppDispatchRoutesSection> self(this);
    // Must be read before the insert below, which overwrites it. For a key that had no entry the
    // rollback stores nullopt, which routeOf() reads the same way.
    const std::optional<QString> previous = routeOf(key);
    m_routes.insert(key, value);
    m_saving = true;
    showValues();
    const QJsonObject change { { key, value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null) } };
    std::optional<QCoro::Task<QHash<QString, QString>>> saving;
    {
        const RequestOwnerGuard owner(this);
        saving.emplace(readProvider(whatsAppApiProvider).updateWhatsAppDispatchRoutes(change));
    }
    std::optional<QHash<QString, QString>> stored;
    // The exception is kept for later because co_await is not allowed inside a catch handler, and
    // one of the failure branches awaits load().
    std::exception_ptr failure;
    try {
        auto awaitedStored = co_await std::move(*saving);
        stored = std::move(awaitedStored);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_saving = false;
    if (stored) {
        // The answer is taken as the full set of routes: a key it leaves out loses its entry and
        // shows as not chosen.
        m_routes.clear();
        for (auto it = stored->cbegin(); it != stored->cend(); ++it)
            m_routes.insert(it.key(), it.value());
        showValues();
        AppNotice::show(this, QStringLiteral("Disparo atualizado"));
    } else if (isOutcomeUnknown(failure)) {
        // The route may be stored: the routes are read again instead of putting the old one back.
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar disparo"), failure));
        QCoro::Task<> reloading = load();
        co_await std::move(reloading);
    } else {
        m_routes.insert(key, previous);
        showValues();
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar disparo"), failure));
    }
}

} // namespace oravela

#include "moc_whatsapp_dispatch_routes_section.cpp"
