/*
 * Shows the record tags as a list of cards and lets permitted users create, edit and delete them.
 * load() reads the tags, and the document types where needed, into m_state; a successful read is
 * copied to m_tags and m_documentTypes, which redraw() turns into header, cards and page status.
 * openForm() and deleteTag() check permissions themselves and call load() again after a change, so
 * the list follows what the service holds. build() has to run before either of load() and
 * redraw(), since it creates the scaffold and the cards they use.
 */
#include "features/print_templates/widgets/record_tags_tab.h"

#include "core/api/document/document_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/print_templates/models/record_tags.h"
#include "features/print_templates/widgets/record_tag_dialog.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// If the tags fail, the exception leaves here before the types are awaited, and the caller gets no
// partial data. When the types are not needed, documentTypes stays empty.
QCoro::Task<RecordTagsData> fetchTags(
    const PrintSettingsApi* tagsApi, const DocumentApi* documents, std::optional<QString> recordType)
{
    // Both requests leave at once; the awaits stay in statements of their own (not inside an initialiser).
    QCoro::Task<JsonList> tags = tagsApi->getMedicalRecordTags(recordType);
    std::optional<QCoro::Task<JsonList>> types;
    if (recordTagsNeedDocumentTypes(recordType))
        types.emplace(documents->getDocumentTypes());
    RecordTagsData data;
    auto awaitedTags = co_await std::move(tags);
    data.tags = std::move(awaitedTags);
    if (types) {
        auto awaitedDocumentTypes = co_await std::move(*types);
        data.documentTypes = std::move(awaitedDocumentTypes);
    }
    co_return data;
}

// A tag the service no longer has is as good as deleted.
QCoro::Task<> deleteOnService(const PrintSettingsApi* api, QString id)
{
    // Any other failure is thrown on, so that deleteTag() can show it.
    try {
        co_await api->deleteMedicalRecordTag(id);
    } catch (const RequestFailure& failure) {
        if (failure.status() != 404)
            throw;
    }
}

} // namespace

// Without a recordType the tab covers all kinds; m_section stays empty, and later checks tell the
// two forms of the tab apart by that.
RecordTagsTab::RecordTagsTab(std::optional<QString> recordType, QWidget* parent)
    : QWidget(parent)
    , m_recordType(std::move(recordType))
{
    const auto [title, subtitle] = recordTagsCopy(m_recordType);
    build(title, subtitle);
}

// One kind is asked of the service; several are read all together and kept here.
RecordTagsTab::RecordTagsTab(RecordTagsSection section, QWidget* parent)
    : QWidget(parent)
    , m_recordType(section.recordTypes.size() == 1 ? std::optional(section.recordTypes.first()) : std::nullopt)
    , m_section(std::move(section))
{
    // The members must stay declared in this order, m_recordType before m_section: the first is
    // read from the section before the second moves it away. From here on only m_section may be
    // used, not the parameter.
    build(m_section->title, m_section->subtitle);
    // This has to follow build(), which creates m_cards.
    m_cards->setFitsContent(true);
}

void RecordTagsTab::build(const QString& title, const QString& subtitle)
{
    setObjectName(QStringLiteral("recordTagsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    auto* header = new PageHeader(title);
    header->setSubtitle(subtitle);
    m_scaffold->setHeader(header);
    RecordCardContent content;
    content.circleColor = [](const QJsonObject&, int) { return appColors().inkMuted; };
    content.icon = [](const QJsonObject&) { return QStringLiteral("sell"); };
    content.title = [](const QJsonObject& tag) { return tag.value(u"name").toString(); };
    content.subtitle
        = [](const QJsonObject& tag) { return isSystemTag(tag) ? QStringLiteral("Fixa da aba Exames") : QString(); };
    // The badge is worked out from m_documentTypes when the card asks for it, so load() must set
    // the types before redraw() hands over the records.
    content.pill = [this](const QJsonObject& tag) {
        const RecordTypeInfo badge = recordTagBadge(tag, m_documentTypes);
        return std::optional(RecordCardPill { badge.label, badgeColors(badge.tone).text });
    };
    // System tags get neither action on their card; openForm() and deleteTag() refuse them as
    // well.
    const auto editable = [](const QJsonObject& tag) { return !isSystemTag(tag); };
    content.actions = { { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar"), false, editable },
        { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true, editable } };
    m_cards = new DataCardList(content, this);
    m_cards->setObjectName(QStringLiteral("recordTagCards"));
    // A tag opens through its own "Editar"; the card itself offers no click it would not answer.
    m_cards->setActivatable(false);
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& tag, const QString& key) {
        if (key == u"edit")
            openForm(tag);
        else if (key == u"delete")
            deleteTag(tag);
    });
    m_scaffold->setContent(m_cards);
    // The task ends once the read has started, without waiting for the answer, which arrives
    // through the callback in load().
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &RecordTagsTab::load);
    layout->addWidget(m_scaffold);
    // Permissions hang on the signed-in user, so a change there redraws the buttons and actions
    // without reading the tags again.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &RecordTagsTab::redraw);
    load();
}

// Filters only for a section of two or more kinds. With kinds "exame" and "document", a tag of
// "evolution" is left out; with one kind the service was already asked for just that one.
JsonList RecordTagsTab::shownOf(const JsonList& tags) const
{
    if (!m_section || m_section->recordTypes.size() < 2)
        return tags;
    JsonList shown;
    for (const QJsonObject& tag : tags) {
        if (m_section->recordTypes.contains(tag.value(u"record_type").toString()))
            shown.append(tag);
    }
    return shown;
}

RecordTagsTab::~RecordTagsTab() = default;

// A section for administrators goes by the role alone; "settings.write" does not open it.
bool RecordTagsTab::mayEdit() const
{
    if (m_section && m_section->administratorsOnly)
        return isAdminRole(readProvider(authProvider).user());
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

// The extra permission for exam tags applies when m_recordType is "exame", so a section of several
// kinds does not get it even if exams are among them.
bool RecordTagsTab::mayCreate() const
{
    if (m_section && m_section->administratorsOnly)
        return mayEdit();
    return mayEdit()
        || (m_recordType == u"exame"
            && hasTenantPermission(
                readProvider(authProvider).user(), QStringLiteral("medical_records.exams.create_tags")));
}

void RecordTagsTab::load()
{
    // The guard comes before fetchTags() is called, so it is in place while both requests are
    // started.
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state,
        fetchTags(&readProvider(printSettingsApiProvider), &readProvider(documentApiProvider), m_recordType),
        [this](std::exception_ptr error) {
            // After a failure m_tags and m_documentTypes keep their last good values.
            if (!error) {
                m_tags = shownOf(m_state.value()->tags);
                m_documentTypes = m_state.value()->documentTypes;
            }
            redraw();
        });
    // This redraw shows the state while the read is under way; the one in the callback shows its
    // result.
    redraw();
}

// Rebuilds header actions, empty state and status from the members, so it can be called at any
// time after build(). Unless the last read failed, tags at hand give the data status even during a
// reload. With no tags, a finished read gives the empty status, and before any value has arrived
// the status comes from m_state.
void RecordTagsTab::redraw()
{
    const bool create = mayCreate();
    QList<QWidget*> actions;
    if (!m_tags.isEmpty())
        actions.append(new AppBadge(
            QStringLiteral("%1 %2").arg(m_tags.size()).arg(m_tags.size() == 1 ? u"tag" : u"tags"), BadgeTone::sage));
    // A widget can have one parent only, so the header and the empty state each need a button of
    // their own.
    const auto newButton = [this] {
        auto* button = new AppCreateButton(QStringLiteral("Nova tag"), AppIconKind::add);
        connect(button, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt); });
        return button;
    };
    if (create)
        actions.append(newButton());
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
    auto* empty = new EmptyState(QStringLiteral("Nenhuma tag cadastrada"),
        m_section ? m_section->emptyText : recordTagsEmptyText(create, m_recordType));
    empty->setIconName(QStringLiteral("sell"));
    if (create)
        empty->setAction(newButton());
    m_scaffold->setEmptyState(empty);
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar tags: ") + m_state.error());
    // A failed read shows why with its retry, also over tags read before: the list may be out of date.
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setStatus(PageStatus::error);
    else
        m_scaffold->setStatus(m_state.hasValue() || !m_tags.isEmpty()
                ? (m_tags.isEmpty() ? PageStatus::empty : PageStatus::data)
                : pageStatusOf(m_state, true));
    // The actions follow mayEdit(), not mayCreate(): someone who may only create exam tags sees
    // the cards without edit or delete.
    m_cards->setShowActions(mayEdit());
    m_cards->setRecords(m_tags);
}

// Editing needs mayEdit() and a tag that is no system tag; a call without a tag needs mayCreate().
void RecordTagsTab::openForm(std::optional<QJsonObject> tag)
{
    if (tag ? (!mayEdit() || isSystemTag(*tag)) : !mayCreate())
        return;
    // A section of one kind fixes the kind of its new tags; otherwise the form offers the kind, starting
    // from the tag's own (or "evolution" for a new one).
    std::optional<QString> formType = m_recordType;
    // In a section of one kind a new tag has its kind fixed, but editing offers the choice.
    // Outside a section m_recordType is passed on for new and existing tags alike.
    if (m_section && (tag || m_section->recordTypes.size() != 1))
        formType.reset();
    // Both a confirmed save and an unconfirmed one lead to a new read, as the service may have
    // taken the tag in either case.
    whileAlive(this, showRecordTagDialog(this, std::move(tag), formType, m_documentTypes), [this](FormDialogEnd end) {
        if (end != FormDialogEnd::left)
            load();
    });
}

void RecordTagsTab::deleteTag(const QJsonObject& tag)
{
    if (!mayEdit() || isSystemTag(tag))
        return;
    // The id is copied out now because the tag is only a reference, which need not last until the
    // question is answered.
    const QString id = jsonIdAsString(tag.value(u"id")).value_or(QString());
    const ConfirmOptions question { QStringLiteral("Excluir tag"),
        recordTagDeleteQuestion(tag, tag.value(u"record_type").toString() == u"exame"), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    whileAlive(this, confirmAction(this, question), [this, id](bool confirmed) {
        if (!confirmed)
            return;
        // The card goes at once, before the service answers. If the deletion fails, the load() in
        // the error handler brings the tag back when the service still lists it.
        m_tags.removeIf([&id](const QJsonObject& shown) { return jsonIdAsString(shown.value(u"id")) == id; });
        redraw();
        const RequestOwnerGuard owner(this);
        whileAlive(
            this, deleteOnService(&readProvider(printSettingsApiProvider), id), [this] { load(); },
            [this](std::exception_ptr error) {
                // The list shows whether the tag is still there (a lost answer may have deleted it).
                AppNotice::show(this, writeFailureText(error, QStringLiteral("Operação falhou.")));
                load();
            });
    });
}

} // namespace oravela

#include "moc_record_tags_tab.cpp"
