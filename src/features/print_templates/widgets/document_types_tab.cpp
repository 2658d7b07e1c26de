/*
 * Lists the document types as cards and lets a permitted user create and delete them. load() reads
 * the list into m_state, and redraw() rebuilds the header, the empty state, the page status and
 * the cards from that state and the current user's permission. create() and deleteType() never
 * edit the list themselves: they send their request and then call load(), so the cards show what
 * the server holds. The permission is tested both when drawing and again when acting.
 */
#include "features/print_templates/widgets/document_types_tab.h"

#include "core/api/document/document_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/print_templates/models/record_tags.h"
#include "features/print_templates/widgets/name_dialog.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// The name is taken by value so that the coroutine holds its own copy while the request runs; a
// reference could outlive the caller's string.
QCoro::Task<> createType(const DocumentApi* api, QString name) { co_await api->createDocumentType(name); }

RecordCardContent typeCards()
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject&, int) { return appColors().inkMuted; };
    content.icon = [](const QJsonObject&) { return QStringLiteral("description"); };
    content.title = [](const QJsonObject& type) { return type.value(u"name").toString(); };
    // A system type gets the info tone and "Sistema"; the clinic's own types get the neutral tone
    // and "Personalizado".
    content.pill = [](const QJsonObject& type) {
        const bool system = isSystemTag(type);
        const BadgeColors colors = badgeColors(system ? BadgeTone::info : BadgeTone::neutral);
        return std::optional(
            RecordCardPill { system ? QStringLiteral("Sistema") : QStringLiteral("Personalizado"), colors.text });
    };
    // The last entry decides per record whether the action applies, so system types get no delete.
    // deleteType() applies the same test again.
    content.actions = { { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true,
        [](const QJsonObject& type) { return !isSystemTag(type); } } };
    return content;
}

} // namespace

DocumentTypesTab::DocumentTypesTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("documentTypesTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    auto* header = new PageHeader(QStringLiteral("Tipos de documento"));
    header->setSubtitle(QStringLiteral("Classificam os documentos do prontuário e as tags de cada tipo. Os tipos do "
                                       "sistema sustentam as sub-abas e não podem ser excluídos."));
    m_scaffold->setHeader(header);
    m_cards = new DataCardList(typeCards(), this);
    m_cards->setObjectName(QStringLiteral("documentTypeCards"));
    // The key tells which action was pressed; "delete" is the one that typeCards() defines.
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& type, const QString& key) {
        if (key == u"delete")
            deleteType(type);
    });
    m_scaffold->setContent(m_cards);
    // This task ends as soon as load() has started the read; it does not wait for the answer,
    // which arrives through redraw().
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &DocumentTypesTab::load);
    layout->addWidget(m_scaffold);
    // What the page offers depends on the signed-in user, so a change there redraws it without
    // reading the types again.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &DocumentTypesTab::redraw);
    // Must follow the setup above: load() calls redraw() at once, which uses the scaffold, its
    // header and the cards.
    load();
}

DocumentTypesTab::~DocumentTypesTab() = default;

// Computed at each call rather than stored, so a changed user counts from the next redraw or
// press.
bool DocumentTypesTab::mayWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("documents.write"));
}

void DocumentTypesTab::load()
{
    const RequestOwnerGuard owner(this);
    // The callback ignores its exception because redraw() takes the status and the error text from
    // m_state.
    loadInto(
        this, m_state, readProvider(documentApiProvider).getDocumentTypes(), [this](std::exception_ptr) { redraw(); });
    // Draws the state as it is right after the read was started, before the callback has a result
    // to show.
    redraw();
}

void DocumentTypesTab::redraw()
{
    // Before the first successful read there is no value, and an empty list stands in for it.
    const JsonList types = m_state.value().value_or(JsonList());
    const bool may = mayWrite();
    QList<QWidget*> actions;
    // The count is shown to readers too, but not for an empty list: one type gives "1 tipo", three
    // give "3 tipos".
    if (!types.isEmpty()) {
        actions.append(new AppBadge(
            QStringLiteral("%1 %2").arg(types.size()).arg(types.size() == 1 ? u"tipo" : u"tipos"), BadgeTone::sage));
    }
    if (may) {
        auto* create = new AppCreateButton(QStringLiteral("Novo tipo"), AppIconKind::add);
        connect(create, &AppCreateButton::clicked, this, &DocumentTypesTab::create);
        actions.append(create);
    }
    // The cast holds because the constructor set a PageHeader as the scaffold's header. Replacing
    // that header with another type would break it.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
    auto* empty = new EmptyState(
        QStringLiteral("Nenhum tipo cadastrado"), QStringLiteral("Os tipos do sistema aparecem na primeira leitura."));
    empty->setIconName(QStringLiteral("category"));
    // This is a second button, not the header's: one widget cannot sit in two places.
    if (may) {
        auto* create = new AppCreateButton(QStringLiteral("Novo tipo"), AppIconKind::add);
        connect(create, &AppCreateButton::clicked, this, &DocumentTypesTab::create);
        empty->setAction(create);
    }
    m_scaffold->setEmptyState(empty);
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar os tipos: ") + m_state.error());
    // A failed read shows why with its retry, also over types read before: the list may be out of date.
    m_scaffold->setStatus(
        m_state.status() == LoadStatus::failed ? PageStatus::error : pageStatusOf(m_state, types.isEmpty()));
    // Without the permission the cards show no actions at all, whatever typeCards() allows for a
    // record.
    m_cards->setShowActions(may);
    m_cards->setRecords(types);
}

void DocumentTypesTab::create()
{
    // The button exists only for permitted users, but this method is public and the permission may
    // have changed since the last redraw.
    if (!mayWrite())
        return;
    // Looked up beforehand so that the callback that sends the name needs only this pointer and
    // not the tab.
    const DocumentApi* api = &readProvider(documentApiProvider);
    const auto wording = [](std::exception_ptr error) {
        return documentTypeFailureText(error, QStringLiteral("Erro ao criar."), QStringLiteral("Erro ao criar o tipo"));
    };
    // The list is read again after any end of the dialog except left, so a dialog that was merely
    // left costs no request.
    whileAlive(this,
        askName(this, QStringLiteral("Novo tipo de documento"), QStringLiteral("Criar"), wording,
            [api](QString name) { return createType(api, name); }),
        [this](FormDialogEnd end) {
            if (end != FormDialogEnd::left)
                load();
        });
}

void DocumentTypesTab::deleteType(const QJsonObject& documentType)
{
    if (!mayWrite() || isSystemTag(documentType))
        return;
    // Copied out as a string because the callbacks below run later, when the record passed in may
    // be gone.
    const QString id = jsonIdAsString(documentType.value(u"id")).value_or(QString());
    const ConfirmOptions question { QStringLiteral("Excluir tipo"),
        QStringLiteral("Deseja excluir \"%1\"? Documentos e tags que usavam este tipo ficam sem tipo.")
            .arg(documentType.value(u"name").toString()),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    // m_deleting is shared by all deletions of this tab and keyed by id, so different types can be
    // deleted side by side while one type is asked about only once at a time.
    confirmThenWriteOnce(this, m_deleting, id,
        { question,
            [this, id] {
                const RequestOwnerGuard owner(this);
                return readProvider(documentApiProvider).deleteDocumentType(id);
            },
            [this] { load(); },
            [this](std::exception_ptr error) {
                AppNotice::show(this,
                    documentTypeFailureText(
                        error, QStringLiteral("Erro ao excluir."), QStringLiteral("Erro ao excluir o tipo")));
            },
            [this] { load(); } });
}

} // namespace oravela

#include "moc_document_types_tab.cpp"
