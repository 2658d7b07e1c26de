/*
 * Lists the clinic's document templates as cards that can be searched and filtered, and runs the
 * actions on them. m_state holds the lists last read, and redraw() derives the cards, the counter,
 * the filter options and the enabled state from it, so changes to the data, the filters or the
 * signed-in user all end there. Filtering works on the loaded lists and sends no request. A
 * successful write calls load() instead of patching the list, and so does a write whose outcome is
 * unknown. m_busy keeps duplicating and deleting apart, while m_editorOpen allows one editor at a
 * time.
 */
#include "features/terms_settings/term_templates_tab.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_owner.h"
#include "core/api/write_action.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/print_templates_manager.h"
#include "features/terms_settings/term_template_editor_dialog.h"
#include "features/terms_settings/widgets/term_print_preview.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace oravela {

namespace {

// An empty result stands for a record without a usable id, which openEditor() takes to mean a new
// template.
QString templateId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QString contentBody(const QJsonObject& record) { return readText(record.value(u"content").toObject(), u"body"); }

// A stored delta kept as JSON text is read as the list or map it holds.
QJsonValue storedDeltaJson(const QJsonValue& value)
{
    // A delta that is already a list or map goes through unchanged; only text has to be parsed.
    if (!value.isString())
        return value;
    // The text [{"insert":"Oi"}] becomes a list with one operation. Text that is not valid JSON
    // gives a null document, which ends up as an empty object, so the caller needs no error path.
    const QJsonDocument json = QJsonDocument::fromJson(value.toString().toUtf8());
    return json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object());
}

// A copy under a new name: the text, print template and task, but neither the activities nor the
// automatic sending, so the copy never goes out by itself.
QJsonObject duplicateTemplateBody(const QJsonObject& record)
{
    const QJsonValue content = record.value(u"content");
    // "Contrato" becomes "Contrato (cópia)". Content that is missing or not an object is replaced
    // by an empty body, so the key always holds an object.
    QJsonObject copy { { "name", QString(readText(record, u"name") + QStringLiteral(" (cópia)")) },
        { "content", content.isObject() ? content : QJsonValue(QJsonObject { { "body", QString() } }) },
        { "auto_send", record.value(u"auto_send").toBool(true) },
        { "create_task", record.value(u"create_task").toBool(false) } };
    // The print template, the assignee and the title are added only when the record has them;
    // otherwise the key is left out instead of being sent as null.
    if (const std::optional<QString> layout = jsonIdAsString(record.value(u"print_template_id")))
        copy.insert("print_template_id", *layout);
    if (const std::optional<qint64> assignee = jsonIdAsInt(record.value(u"task_assignee_user_id")))
        copy.insert("task_assignee_user_id", *assignee);
    if (const QJsonValue title = record.value(u"task_title"); title.isString())
        copy.insert("task_title", title);
    return copy;
}

// A read awaited to its end; its failure, the first of the page's reads, is kept for after the others.
QCoro::Task<JsonList> settled(QCoro::Task<JsonList> task, std::shared_ptr<std::exception_ptr> failure)
{
    // A failure becomes an empty list, so fetchTemplatesData() can go on awaiting the other reads.
    // The holder is shared because each of the four coroutines needs it for as long as it runs.
    try {
        co_return co_await std::move(task);
    } catch (...) {
        // Only the first failure to arrive is stored; later ones are dropped, and the user gets a
        // single notice.
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return JsonList {};
}

QCoro::Task<TermTemplatesData> fetchTemplatesData()
{
    // The four run together, and each is awaited before a failure is passed on.
    auto failure = std::make_shared<std::exception_ptr>();
    // A QCoro task starts running when it is called, so all four requests are under way before the
    // first co_await. The order of the awaits below does not put the requests one after another.
    QCoro::Task<JsonList> templates
        = settled(readProvider(printSettingsApiProvider).getTermContractTemplates(), failure);
    QCoro::Task<JsonList> layouts = settled(readProvider(printSettingsApiProvider).getPrintTemplates(), failure);
    QCoro::Task<JsonList> members = settled(readProvider(accessMemberApiProvider).getMembers(), failure);
    QCoro::Task<JsonList> procedures
        = settled(readProvider(procedureCatalogApiProvider).getProcedures(std::nullopt, false), failure);
    TermTemplatesData data;
    auto awaitedTemplates = co_await std::move(templates);
    data.templates = std::move(awaitedTemplates);
    const JsonList allLayouts = co_await std::move(layouts);
    auto awaitedMembers = co_await std::move(members);
    data.members = std::move(awaitedMembers);
    auto awaitedProcedures = co_await std::move(procedures);
    data.procedures = std::move(awaitedProcedures);
    // Checked only after all four have ended. One failed read discards the whole set, so the page
    // never shows templates beside, say, a list of members that is empty only because its read
    // failed.
    if (*failure)
        std::rethrow_exception(*failure);
    for (const QJsonObject& layout : allLayouts) {
        if (readText(layout, u"template_type") != u"wristband")
            data.printTemplates.append(layout);
    }
    co_return data;
}

// The print settings opened from the editor, through the tab, which reads its lists again afterwards.
QCoro::Task<> managePrintTemplatesOf(QPointer<TermTemplatesTab> tab)
{
    // The editor keeps this callback and may call it when the tab is already gone; the QPointer is
    // null then and nothing opens.
    if (!tab)
        co_return;
    QCoro::Task<> managed = tab->runPrintTemplatesManager();
    co_await std::move(managed);
}

} // namespace

TermTemplatesTab::TermTemplatesTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("termTemplatesTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("termTemplatesBusy"));
    // A range from 0 to 0 makes Qt show a moving bar without a percentage, as the length of a
    // write is not known. setBusy() shows and hides it.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->setVisible(false);
    layout->addWidget(m_progress);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("termTemplatesScaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Documentos"));
    header->setSubtitle(QStringLiteral("Termos, contratos e documentos reutilizáveis da clínica. Use o editor para o "
                                       "conteúdo e \"Inserir Variável\" para dados dinâmicos."));
    m_count = new AppBadge(QString(), BadgeTone::neutral);
    m_count->setObjectName(QStringLiteral("termTemplatesCount"));
    m_create = new AppCreateButton(QStringLiteral("Novo documento"), AppIconKind::add);
    m_create->setObjectName(QStringLiteral("termTemplatesCreate"));
    connect(m_create, &AppCreateButton::clicked, this, [this] { openEditor(std::nullopt); });
    header->setActions({ m_count, m_create });
    m_scaffold->setHeader(header);
    // The body has to exist before load() is called at the end, because load() redraws at once and
    // redraw() uses the cards, the filters and the labels made here.
    m_scaffold->setContent(buildBody());
    m_scaffold->setEmptyState(
        new EmptyState(QStringLiteral("Nenhum documento cadastrado. Crie o primeiro para usar no prontuário.")));
    // load() only starts the reads, so this task ends before the lists arrive; loaded() redraws
    // when they do.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &TermTemplatesTab::load);
    // Another user or other permissions can change what canWrite() answers, so the create button
    // and the cards are worked out again.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &TermTemplatesTab::redraw);
    load();
}

TermTemplatesTab::~TermTemplatesTab() = default;

QWidget* TermTemplatesTab::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildFilters(body));
    m_cards = new DataCardList(cardContent(), body);
    m_cards->setObjectName(QStringLiteral("termTemplatesCards"));
    m_cards->setFitsContent(true);
    connect(m_cards, &DataCardList::actionTriggered, this, &TermTemplatesTab::runCardAction);
    // Activating a card is a shortcut to editing, so it does nothing for those who may only read;
    // they still have the preview and copy actions.
    connect(m_cards, &DataCardList::cardActivated, this, [this](const QJsonObject& record) {
        if (canWrite())
            openEditor(record);
    });
    column->addWidget(m_cards);
    // Shown when templates exist but the filters leave none. A clinic without templates gets the
    // scaffold's empty state instead.
    m_noMatch = new QLabel(QStringLiteral("Nenhum documento corresponde aos filtros."), body);
    m_noMatch->setObjectName(QStringLiteral("termTemplatesNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_noMatch);
    column->addStretch(1);
    return body;
}

QWidget* TermTemplatesTab::buildFilters(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    m_search = new QLineEdit(row);
    m_search->setObjectName(QStringLiteral("termTemplatesSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar modelo"));
    m_search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    m_search->setFixedWidth(220);
    connect(m_search, &QLineEdit::textChanged, this, [this] { redraw(); });
    line->addWidget(m_search, 0, Qt::AlignBottom);
    m_printFilter = new AppSelectField(QStringLiteral("Modelo impressão"), row);
    m_printFilter->setObjectName(QStringLiteral("termTemplatesPrintFilter"));
    m_printFilter->setFixedWidth(240);
    connect(m_printFilter, &AppSelectField::valueChanged, this, [this] { redraw(); });
    // The print settings belong to another feature, which hands its page in; without it there is no entry.
    if (readProvider(printTemplatesManagerProvider).contentFactory()) {
        // The callback has nothing left to do: runPrintTemplatesManager() reloads the lists itself
        // after the dialog closes.
        m_printFilter->setManage(AppSelectManage { [this] { whileAlive(this, runPrintTemplatesManager(), [] {}); },
            canWrite(), QStringLiteral("Gerenciar modelos de impressão") });
    }
    line->addWidget(m_printFilter, 0, Qt::AlignBottom);
    m_clearFilters = makeTextButton(QStringLiteral("Limpar filtros"), row);
    m_clearFilters->setObjectName(QStringLiteral("termTemplatesClearFilters"));
    m_clearFilters->setIcon(appIcon(AppIconKind::filterOff, appColors().ink, 18));
    connect(m_clearFilters, &QPushButton::clicked, this, &TermTemplatesTab::clearFilters);
    line->addWidget(m_clearFilters, 0, Qt::AlignBottom);
    line->addStretch(1);
    // Runs while m_cards is still null, since buildBody() makes the cards after the filters. That
    // works because the refresh blocks the field's signals, so redraw() is not reached from here.
    refreshPrintFilter();
    return row;
}

// To be called only when contentFactory() is set, as its result is invoked without a check. The
// filter and the editor both test it before they offer the entry.
QCoro::Task<> TermTemplatesTab::runPrintTemplatesManager()
{
    // The tab can be destroyed while the dialog is open, and after the co_await a plain this would
    // then dangle. The reload goes through the guarded pointer.
    QPointer<TermTemplatesTab> self(this);
    QCoro::Task<> managed
        = showAppManageDialog(this, readProvider(printTemplatesManagerProvider).contentFactory()(), 1100, 720);
    co_await std::move(managed);
    if (self)
        self->load();
}

void TermTemplatesTab::refreshPrintFilter()
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos") },
        { withoutPrintTemplate, QStringLiteral("Sem impressão") } };
    if (m_state.hasValue()) {
        for (const QJsonObject& layout : m_state.value()->printTemplates) {
            const QString name = readText(layout, u"name");
            options.append({ jsonIdAsString(layout.value(u"id")).value_or(QString()),
                name.isEmpty() ? QStringLiteral("—") : name });
        }
    }
    // redraw() calls this method and the field's valueChanged calls redraw(), so an unblocked
    // change here would call back into the redraw in progress.
    const QSignalBlocker quiet(m_printFilter);
    const QVariant chosen = m_printFilter->value();
    m_printFilter->setOptions(options);
    m_printFilter->setValue(indexOfOptionValue(options, chosen) >= 0 ? chosen : QVariant());
}

RecordCardContent TermTemplatesTab::cardContent() const
{
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("description"); };
    content.title = [](const QJsonObject& record) {
        const QString name = readText(record, u"name");
        return name.isEmpty() ? QStringLiteral("—") : name;
    };
    content.titleBadges = [this](const QJsonObject& record) {
        QList<RecordCardBadge> badges;
        if (record.value(u"auto_dispatch").toBool(false))
            badges.append({ QStringLiteral("Envio automático"), BadgeTone::success, QStringLiteral("send") });
        // A record that points to a print template not among the loaded ones gets no badge, the
        // same as one without a print template.
        if (const QString layout = printTemplateName(record); !layout.isEmpty())
            badges.append({ layout, BadgeTone::info, QStringLiteral("print") });
        return badges;
    };
    // Looking and copying change nothing: they stay for those who may not write.
    const auto writes = [this](const QJsonObject&) { return canWrite(); };
    // The keys are the strings that runCardAction() compares, so both places must change together.
    // The writes condition is a callback, so it gives the current permission when asked.
    content.actions = {
        RecordAction { QStringLiteral("preview"), QStringLiteral("visibility"), QStringLiteral("Visualizar") },
        RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar"), false, writes },
        RecordAction {
            QStringLiteral("duplicate"), QStringLiteral("note_add"), QStringLiteral("Duplicar"), false, writes },
        RecordAction { QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Copiar conteúdo") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true, writes },
    };
    content.actionsInMenu = true;
    return content;
}

// Passes the card's action on by its key; an unknown key does nothing. The methods that write
// check the permission again themselves and do not rely on the menu having hidden the entry.
void TermTemplatesTab::runCardAction(const QJsonObject& record, const QString& key)
{
    if (key == u"preview")
        previewTemplate(record);
    else if (key == u"edit")
        openEditor(record);
    else if (key == u"duplicate")
        duplicateTemplate(record);
    else if (key == u"copy")
        copyContent(record);
    else if (key == u"delete")
        deleteTemplate(record);
}

// The name of the record's print template among the loaded ones; empty when it has none or it is unknown.
QString TermTemplatesTab::printTemplateName(const QJsonObject& record) const
{
    const std::optional<QString> wanted = jsonIdAsString(record.value(u"print_template_id"));
    if (!wanted || !m_state.hasValue())
        return {};
    for (const QJsonObject& layout : m_state.value()->printTemplates) {
        // Both sides are optionals, and wanted is known to hold a value here, so a layout without
        // an id can never match.
        if (jsonIdAsString(layout.value(u"id")) == wanted) {
            // A template that is found but has no name gives "—", which keeps it apart from the
            // empty result for none or unknown.
            const QString name = readText(layout, u"name");
            return name.isEmpty() ? QStringLiteral("—") : name;
        }
    }
    return {};
}

void TermTemplatesTab::load()
{
    // The guard has to be in scope while fetchTemplatesData() is called, since the four requests
    // begin inside that call.
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, fetchTemplatesData(), [this](std::exception_ptr error) { loaded(error); });
    // Shows the new load state right away; loaded() draws again when the reads have ended, with a
    // null error if they succeeded.
    redraw();
}

void TermTemplatesTab::loaded(std::exception_ptr error)
{
    // A reload that fails keeps the list on screen; the notice says why either way.
    if (error)
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar modelos"), error));
    redraw();
}

JsonList TermTemplatesTab::filteredTemplates() const
{
    if (!m_state.hasValue())
        return {};
    // The search is trimmed and put in lower case once, and the texts it is compared with are put
    // in lower case below.
    const QString needle = m_search->text().trimmed().toLower();
    const QVariant printFilter = m_printFilter->value();
    JsonList matches;
    for (const QJsonObject& record : m_state.value()->templates) {
        const std::optional<QString> layout = jsonIdAsString(record.value(u"print_template_id"));
        if (printFilter.isValid() && !printFilter.toString().isEmpty()) {
            const bool withoutLayout = printFilter.toString() == withoutPrintTemplate;
            // With the filter on "7", a record with template "7" stays, while one with "8" or with
            // none is skipped. With "Sem impressão" only the records without a print template
            // stay.
            if (withoutLayout ? layout.has_value() : layout != printFilter.toString())
                continue;
        }
        // The search covers the name, the print template's name and the plain text of the content.
        // They are joined with a space, so a search may run across two of them: "Termo A" printed
        // with "Recibo" is found by "a recibo".
        const QStringList texts = { readText(record, u"name"), printTemplateName(record), contentBody(record) };
        // Letter case only: accents are matched as typed.
        if (needle.isEmpty() || texts.join(u' ').toLower().contains(needle))
            matches.append(record);
    }
    // Names that differ only in letter case count as equal and keep the order in which they were
    // read. The comparison goes by character code, not by language, so a name starting with "Á"
    // comes after one starting with "Z".
    std::stable_sort(matches.begin(), matches.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return readText(a, u"name").toLower() < readText(b, u"name").toLower();
    });
    return matches;
}

// Blanks typed in the search count: the user sees something in the field to clear.
bool TermTemplatesTab::hasActiveFilters() const
{
    const QVariant printFilter = m_printFilter->value();
    return !m_search->text().isEmpty() || (printFilter.isValid() && !printFilter.toString().isEmpty());
}

void TermTemplatesTab::clearFilters()
{
    // With both fields quiet, clearing them causes a single redraw, the one at the end, instead of
    // one for each field and a pass over a half-cleared filter.
    const QSignalBlocker quietSearch(m_search);
    const QSignalBlocker quietPrint(m_printFilter);
    m_search->clear();
    m_printFilter->setValue(QVariant());
    redraw();
}

void TermTemplatesTab::redraw()
{
    // Counts the templates before filtering. The page status depends on this number, so a search
    // without matches does not make the page look as if the clinic had no documents.
    const int total = m_state.hasValue() ? int(m_state.value()->templates.size()) : 0;
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar modelos: ") + m_state.error());
    m_scaffold->setStatus(pageStatusOf(m_state, total == 0));
    // Must come before the filtering: it may reset a print template choice that is no longer
    // listed, and filteredTemplates() reads that choice.
    refreshPrintFilter();
    const JsonList shown = filteredTemplates();
    m_cards->setRecords(shown);
    m_cards->setVisible(!shown.isEmpty());
    m_noMatch->setVisible(shown.isEmpty() && total > 0);
    m_clearFilters->setVisible(hasActiveFilters());
    // With 12 templates of which 3 match, the badge reads "3 de 12".
    m_count->setLabel(QStringLiteral("%1 de %2").arg(shown.size()).arg(total));
    m_count->setVisible(total > 0);
    // Creating needs the loaded lists because the editor offers its choices from them;
    // openEditor() refuses without them as well.
    m_create->setEnabled(!m_busy && canWrite() && m_state.hasValue());
}

void TermTemplatesTab::setBusy(bool busy)
{
    // Set before redraw(), which reads it to enable or disable the create button.
    m_busy = busy;
    m_progress->setVisible(busy);
    redraw();
}

void TermTemplatesTab::openEditor(const std::optional<QJsonObject>& record)
{
    // One editor at a time, and only over lists that were read.
    if (!canWrite() || !m_state.hasValue() || m_editorOpen)
        return;
    const TermTemplatesData& data = *m_state.value();
    // Worked out now because the callback needs it to choose between the "atualizado" and "criado"
    // notices after the editor has closed.
    const bool existing = record && !templateId(*record).isEmpty();
    m_editorOpen = true;
    // The lists are copied into the choices, so a reload of the tab while the editor is open does
    // not change them under it.
    TermTemplateChoices choices { data.printTemplates, data.members, data.procedures };
    if (readProvider(printTemplatesManagerProvider).contentFactory()) {
        QPointer<TermTemplatesTab> self(this);
        choices.managePrintTemplates = [self] { return managePrintTemplatesOf(self); };
        choices.canManagePrintTemplates = canWrite();
    }
    // The editor and the callback below share this flag. The editor closes with a plain true or
    // false, so the flag is how the tab learns of a lost answer.
    const auto lost = std::make_shared<bool>(false);
    whileAlive(
        this, showTermTemplateEditor(this, record, std::move(choices), lost), [this, existing, lost](bool saved) {
            // Cleared first, before any early return, or no editor could be opened again. After
            // that, a plain cancel does nothing, a cancel after a lost answer only reloads, and a
            // save shows the notice and reloads.
            m_editorOpen = false;
            // Left after a lost answer, the template may be stored: the list read again tells.
            if (!saved && *lost)
                load();
            if (!saved)
                return;
            AppNotice::show(this, existing ? QStringLiteral("Modelo atualizado.") : QStringLiteral("Modelo criado."));
            load();
        });
}

void TermTemplatesTab::previewTemplate(const QJsonObject& record)
{
    const QJsonObject content = record.value(u"content").toObject();
    const QString name = readText(record, u"name");
    // Both the delta and the stored body are passed for the plain text. The formatted operations
    // need the delta as JSON, so one kept as text is parsed first. A template without a name is
    // titled "Modelo".
    TermPrintPreview preview { RichTextContent::plainTextFromStored(content.value(u"body_delta"), contentBody(record)),
        RichTextContent::opsFromDeltaJson(storedDeltaJson(content.value(u"body_delta"))),
        jsonIdAsString(record.value(u"print_template_id")), name.isEmpty() ? QStringLiteral("Modelo") : name };
    whileAlive(this, openTermPrintPreview(this, preview), [] {});
}

void TermTemplatesTab::duplicateTemplate(const QJsonObject& record)
{
    if (!canWrite() || m_busy)
        return;
    // This one body is used to begin the write, to send it and to report its failure. It is built
    // from the record alone, so duplicating an unchanged template again yields an equal body.
    const QJsonObject copy = duplicateTemplateBody(record);
    // Set before the request starts, so a second click meanwhile returns at the check above.
    setBusy(true);
    std::optional<QCoro::Task<QJsonObject>> copying;
    {
        // The guard covers only the call that starts the request and ends with the block. The
        // optional declared outside lets the task outlive it and be awaited below.
        const WriteActionGuard keys(m_duplicates.begin(copy));
        copying.emplace(readProvider(printSettingsApiProvider).createTermContractTemplate(copy));
    }
    whileAlive(
        this, std::move(*copying),
        [this](const QJsonObject&) {
            setBusy(false);
            AppNotice::show(this, QStringLiteral("Modelo duplicado."));
            load();
        },
        [this, copy](std::exception_ptr error) {
            // The copy may exist though its answer was lost: the list shows it, and duplicating the same
            // template again sends the first key.
            m_duplicates.failed(copy, error);
            setBusy(false);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao duplicar"), error));
            // A definite refusal changed nothing on the service, so the list stays as it is. Only
            // an unknown outcome calls for reading it again.
            if (isOutcomeUnknown(error))
                load();
        });
}

// Only the plain text goes: the formatting stays in the template.
void TermTemplatesTab::copyContent(const QJsonObject& record)
{
    const QString body = contentBody(record);
    // Blanks count as no content, but a body with any text is copied as stored, including its
    // outer blanks.
    if (body.trimmed().isEmpty()) {
        AppNotice::show(this, QStringLiteral("Modelo sem conteúdo para copiar"));
        return;
    }
    // The success notice appears only when the copy is reported as done.
    if (copyToClipboard(body, this))
        AppNotice::show(this, QStringLiteral("Conteúdo copiado para a área de transferência"));
}

bool TermTemplatesTab::canWrite() const
{
    // Asked afresh at each call, so a change of user takes effect without anything stored here
    // having to be updated.
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

void TermTemplatesTab::deleteTemplate(const QJsonObject& record)
{
    // While a write travels a second delete would only fail: the first one may have removed it.
    if (!canWrite() || m_busy)
        return;
    // The id is copied before the question is shown, because the record is only a reference and
    // the list may be replaced while the user decides.
    const QString id = templateId(record);
    ConfirmOptions question { QStringLiteral("Excluir modelo"),
        QStringLiteral("Excluir \"%1\"?").arg(readText(record, u"name")), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    whileAlive(this, confirmAction(this, question), [this, id](bool confirmed) {
        // m_busy is tested a second time because another write may have started while the question
        // was open; the check at the top covers only the moment of the click.
        if (!confirmed || m_busy)
            return;
        setBusy(true);
        whileAlive(
            this, readProvider(printSettingsApiProvider).deleteTermContractTemplate(id),
            [this] {
                setBusy(false);
                AppNotice::show(this, QStringLiteral("Modelo excluído."));
                load();
            },
            [this](std::exception_ptr error) {
                // The busy state ends before any reload, so the bar and the create button recover
                // even when the list is not read again.
                setBusy(false);
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
                // It may be gone though its answer was lost: the list read again tells.
                if (isOutcomeUnknown(error))
                    load();
            });
    });
}

} // namespace oravela

#include "moc_term_templates_tab.cpp"
