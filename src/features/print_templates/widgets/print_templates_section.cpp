/*
 * Shows the clinic's document print templates as cards and carries out what the user picks on
 * them: open the builder, preview, mark as favourite, make default, copy, duplicate or delete.
 * Data arrives through load(), is copied into m_templates by loaded(), and reaches the screen in
 * redraw(), which filters the list with m_filter and picks which page state to show. Default,
 * duplicate and delete requests go through runWrite(), which holds m_busy while one runs and
 * reloads after success. Favourite stars take a separate path, with one writer per template in
 * m_favoriteWriters, so they neither set nor wait for m_busy. A reload therefore has to merge the
 * stars still being written into the fresh list.
 */
#include "features/print_templates/widgets/print_templates_section.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/print_templates/widgets/controlled_copies_section.h"
#include "features/print_templates/widgets/folding_card.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString intro = QStringLiteral(
    "Clique num modelo para editá-lo: marque o que aparece no documento (logo, dados da clínica, do paciente e "
    "do profissional, data e assinatura) e veja a folha atualizar na prévia ao lado, na hora. O corpo do "
    "documento é inserido automaticamente na impressão.");

// The coroutine keeps just the pointer, so the API object has to outlive the request. What reaches
// the section is the list as reduced by documentTemplatesOf(), not the full reply.
QCoro::Task<JsonList> fetchDocumentTemplates(const PrintSettingsApi* api)
{
    const JsonList all = co_await api->getPrintTemplates();
    co_return documentTemplatesOf(all);
}

// The id and the changes are taken by value so that they live in the coroutine's frame; callers
// pass temporaries, which would be gone by the time a suspended request resumed.
QCoro::Task<> sendChanges(const PrintSettingsApi* api, QString id, QJsonObject changes)
{
    co_await api->updatePrintTemplate(id, changes);
}

// Takes the body by value for the same reason as sendChanges(). The reply is dropped, as the
// caller reloads the list instead.
QCoro::Task<> sendCreate(const PrintSettingsApi* api, QJsonObject body) { co_await api->createPrintTemplate(body); }

// The paper, the font and what the template carries, each in a badge of its own.
QList<RecordCardBadge> cardBadges(const QJsonObject& printTemplate)
{
    // These two badges are present on each card. The fallbacks fill in for absent font data: with
    // no font_family text and no whole number from font_size, the second badge reads "Arial 12
    // pt".
    QList<RecordCardBadge> badges {
        { printPaperLabel(printTemplate) },
        { QStringLiteral("%1 %2 pt")
                .arg(printTemplate.value(u"font_family").toString(QStringLiteral("Arial")))
                .arg(jsonWholePart(printTemplate.value(u"font_size")).value_or(12)),
            BadgeTone::neutral, QStringLiteral("text_fields") },
    };
    // A missing or non-object "options" becomes an empty object, so the logo and header checks
    // below still have something to read.
    const QJsonObject options = printTemplate.value(u"options").toObject();
    if (printTemplateIsDefault(printTemplate))
        badges.append({ QStringLiteral("Padrão"), BadgeTone::gold, QStringLiteral("star_outline") });
    if (printTemplateHasLogo(options))
        badges.append({ QStringLiteral("Com logo"), BadgeTone::info, QStringLiteral("image") });
    if (printTemplateHasHeader(options))
        badges.append({ QStringLiteral("Timbrado"), BadgeTone::gold });
    return badges;
}

// One line of the card's menu. The pointers refer to string literals, which live as long as the
// program, so entries can be copied freely. The key is the text onAction() compares; key and icon
// are read as Latin-1, the label as UTF-8 because of its accents.
struct TemplateMenuEntry
{
    const char* key;
    const char* icon;
    const char* label;
};

// The card's menu, in its order; "Definir como padrão" only for a template that is not the default.
QList<TemplateMenuEntry> templateMenuEntries(const QJsonObject& printTemplate)
{
    // A template that is not the default gets six entries, the default one five.
    QList<TemplateMenuEntry> entries { { "view", "visibility", "Visualizar" }, { "edit", "edit", "Editar" } };
    if (!printTemplateIsDefault(printTemplate))
        entries.append({ "set_default", "bookmark_add", "Definir como padrão" });
    entries.append({ { "copy_json", "description", "Copiar JSON" }, { "duplicate", "content_copy", "Duplicar" },
        { "delete", "delete", "Excluir" } });
    return entries;
}

// Describes how a card is drawn from a template's JSON. The lambdas are evaluated per template
// when the list calls them, so the circle and icon follow the default mark; the two star colours
// are read once, when this function runs.
RecordCardContent cardContent()
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& printTemplate, int) {
        return printTemplateIsDefault(printTemplate) ? currentAccent().primary : appColors().inkMuted;
    };
    content.icon = [](const QJsonObject& printTemplate) {
        return printTemplateIsDefault(printTemplate) ? QStringLiteral("star") : QStringLiteral("description");
    };
    content.title
        = [](const QJsonObject& printTemplate) { return printTemplate.value(u"name").toString(QStringLiteral("—")); };
    content.titleBadges = cardBadges;
    // The two star actions carry opposite conditions built on this one check, so for a given
    // template exactly one of them holds.
    const auto favorite = [](const QJsonObject& printTemplate) { return printTemplateIsFavorite(printTemplate); };
    // A favourite's star is filled and highlighted; the others' an outline in the muted ink.
    RecordAction unfavorite { QStringLiteral("unfavorite"), QStringLiteral("star"), QStringLiteral("Desfavoritar"),
        false, favorite };
    unfavorite.color = appColors().gold500;
    RecordAction markFavorite { QStringLiteral("favorite"), QStringLiteral("star_outline"), QStringLiteral("Favoritar"),
        false, [favorite](const QJsonObject& printTemplate) { return !favorite(printTemplate); } };
    markFavorite.color = appColors().inkMuted;
    // These keys come back through DataCardList::actionTriggered and are matched in onAction(), so
    // a key renamed here must be renamed there too.
    content.actions = { unfavorite, markFavorite,
        { QStringLiteral("menu"), QStringLiteral("more_vert"), QStringLiteral("Mais ações") } };
    return content;
}

QList<AppSelectOption> chipOptions(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos") } };
    for (const auto& [value, label] : values)
        options.append({ QString::fromLatin1(value), QString::fromUtf8(label) });
    return options;
}

std::optional<QString> chosen(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

} // namespace

// Builds the widgets in their order on screen. The loading, error, empty and card widgets are all
// created here and stay in the layout; redraw() merely switches their visibility.
PrintTemplatesSection::PrintTemplatesSection(PrintTemplateBuilderOpener opener, QWidget* parent)
    : QWidget(parent)
    , m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("printTemplatesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The permission is read inside the builder function, at the moment the card calls it.
    m_copies = new FoldingCard(
        QStringLiteral("receipt_long"), QStringLiteral("Vias da receita controlada"),
        QStringLiteral("Quantas vias saem ao imprimir o receituário de controle especial"),
        [this](QWidget* parent) { return new ControlledCopiesSection(mayChange(), parent); }, this);
    layout->addWidget(m_copies);
    // Plain layout rather than a page frame: the section lives inside the print tab's scrolling column.
    m_header = new PageHeader(QStringLiteral("Modelos de impressão"), this);
    layout->addWidget(m_header);
    layout->addWidget(buildToolbar());
    m_loading = LoadingState::spinner(this);
    layout->addWidget(m_loading);
    m_error = new ErrorState(QString(), this);
    connect(m_error, &ErrorState::retryRequested, this, &PrintTemplatesSection::load);
    layout->addWidget(m_error);
    // Two separate empty cards, because "nothing registered" and "nothing matches" call for
    // different advice; redraw() chooses between them by whether m_templates has entries.
    m_empty = new EmptyState(QStringLiteral("Nenhum modelo cadastrado"),
        QStringLiteral("Crie um modelo para usar no prontuário e documentos."), PageStateIconKind::inbox, this);
    m_emptyFiltered = new EmptyState(QStringLiteral("Nenhum modelo nos filtros"),
        QStringLiteral("Ajuste a busca ou limpe os filtros."), PageStateIconKind::inbox, this);
    // Both empty cards show the printer, as the list's own subject.
    m_empty->setIconName(QStringLiteral("print"));
    m_emptyFiltered->setIconName(QStringLiteral("print"));
    for (EmptyState* empty : { m_empty, m_emptyFiltered }) {
        empty->setIcon(AppIconKind::description);
        layout->addWidget(empty);
    }
    m_cards = new DataCardList(cardContent(), this);
    m_cards->setObjectName(QStringLiteral("printTemplateCards"));
    m_cards->setFitsContent(true);
    m_cards->setShowPill(false);
    // A click on a card depends on the permission at that moment, not at construction: the builder
    // for those who may change templates, the PDF preview for the rest.
    connect(m_cards, &DataCardList::cardActivated, this, [this](const QJsonObject& printTemplate) {
        if (mayChange())
            openBuilder(printTemplateIdOf(printTemplate));
        else
            preview(printTemplate);
    });
    connect(m_cards, &DataCardList::actionTriggered, this, &PrintTemplatesSection::onAction);
    layout->addWidget(m_cards);
    layout->addStretch(1);
    // The "Novo modelo" button and the card actions depend on the user's permission, so a change
    // of session has to redraw them.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PrintTemplatesSection::redraw);
    // Comes last because load() calls redraw() at once, and redraw() uses the header, the filter
    // bar, the state widgets and the cards without checking for null.
    load();
}

PrintTemplatesSection::~PrintTemplatesSection() = default;

QWidget* PrintTemplatesSection::buildToolbar()
{
    // Created without a parent; adding it to the section's layout gives it one.
    auto* toolbar = new QWidget;
    auto* column = new QVBoxLayout(toolbar);
    column->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(intro, toolbar);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(text);
    m_filterBar
        = new FilterBar(QStringLiteral("Buscar modelo"), QStringLiteral("Nome, fonte ou tipo de papel"), toolbar);
    m_filterBar->setFilters(buildFilters());
    m_filterBar->setClearFiltersEnabled(true);
    connect(m_filterBar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_filter.search = text;
        redraw();
    });
    // Clears the text and leaves the chips alone. The stored search is emptied explicitly, so the
    // result does not depend on whether clearSearch() reports a text change.
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_filter.search.clear();
        redraw();
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, [this] {
        m_filter = {};
        m_filterBar->clearSearch();
        for (AppChipSelect* chip : std::as_const(m_filterChips))
            chip->setValue(QVariant());
        redraw();
    });
    column->addWidget(m_filterBar);
    return toolbar;
}

QList<QWidget*> PrintTemplatesSection::buildFilters()
{
    // The member pointer tells the chip which field of m_filter it drives, so one handler serves
    // all three. Choosing "Receituário" under "Papel", for example, stores "receituario" in
    // m_filter.paper and redraws.
    const auto chip = [this](const QString& label, QList<AppSelectOption> options,
                          std::optional<QString> PrintTemplateFilter::*field) {
        auto* select = new AppChipSelect(label);
        select->setObjectName(QStringLiteral("filter_") + label);
        select->setOptions(std::move(options));
        // The field is captured by value because the handler runs long after this function has
        // returned.
        connect(select, &AppChipSelect::valueChanged, this, [this, field](const QVariant& value) {
            m_filter.*field = chosen(value);
            redraw();
        });
        m_filterChips.append(select);
        return select;
    };
    // The first text of each pair is what ends up in PrintTemplateFilter and is compared when
    // filtering; the second is just what the user reads.
    return {
        chip(QStringLiteral("Papel"),
            chipOptions(
                { { "branco", "Papel comum" }, { "timbrado", "Pré-impresso" }, { "receituario", "Receituário" } }),
            &PrintTemplateFilter::paper),
        chip(QStringLiteral("Padrão"), chipOptions({ { "yes", "Padrão" }, { "no", "Não padrão" } }),
            &PrintTemplateFilter::isDefault),
        chip(QStringLiteral("Logo / timbrado"),
            chipOptions({ { "logo", "Com logo" }, { "header", "Com timbrado" }, { "any", "Com logo ou timbrado" },
                { "none", "Sem logo/timbrado" } }),
            &PrintTemplateFilter::logo),
    };
}

// Asks the current user on each call and stores nothing, so a permission gained or lost counts
// from the next check on.
bool PrintTemplatesSection::mayChange() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

// Starts a fetch and redraws at once. m_templates is not emptied, so during a reload the cards
// already shown stay on screen instead of giving way to the spinner.
void PrintTemplatesSection::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, fetchDocumentTemplates(&readProvider(printSettingsApiProvider)),
        [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

// Runs when a fetch ends, with a null error on success. After a failure m_templates keeps the
// earlier list, so the user still has the cards and the notice tells of the error.
void PrintTemplatesSection::loaded(std::exception_ptr error)
{
    if (error)
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar modelos"), error));
    else {
        m_templates = m_state.value().value_or(JsonList());
        // Must follow the assignment above, since it corrects the marks inside the new list.
        keepFavoritesBeingWritten();
    }
    redraw();
}

// Brings the whole section in line with m_state, m_templates, m_filter, m_busy and the permission.
// Code that changes one of these calls it afterwards, directly or through setBusy() or load().
void PrintTemplatesSection::redraw()
{
    const JsonList shown = shownTemplates();
    rebuildHeader();
    m_filterBar->setHasActiveFilters(m_filter.isActive());
    const bool any = !m_templates.isEmpty();
    // Once there is a value or an earlier list, the filtered result alone decides between cards
    // and an empty card; the load state counts just before that. A failed reload with 5 templates
    // in hand therefore keeps showing cards. The five visibility conditions below exclude one
    // another, so at most one of those widgets is seen.
    const PageStatus status = m_state.hasValue() || any ? (shown.isEmpty() ? PageStatus::empty : PageStatus::data)
                                                        : pageStatusOf(m_state, true);
    m_loading->setVisible(status == PageStatus::loading);
    m_error->setVisible(status == PageStatus::error);
    m_error->setMessage(QStringLiteral("Erro ao carregar modelos: ") + m_state.error());
    // With 5 templates and a search that matches none, this card shows; with no templates at all,
    // the next one does, whatever the filters are.
    m_emptyFiltered->setVisible(status == PageStatus::empty && any);
    m_empty->setVisible(status == PageStatus::empty && !any);
    m_cards->setVisible(status == PageStatus::data);
    const bool may = mayChange();
    m_cards->setShowActions(may);
    // Cards stay clickable without the permission, because a click then opens the preview.
    m_cards->setActivatable(true);
    m_cards->setRecords(shown);
}

// Makes the button and the badge afresh on each redraw, so the enabled state and the count come
// from current values. With 3 of 10 templates passing the filters the badge reads "3 de 10"; with
// no templates there is no badge.
void PrintTemplatesSection::rebuildHeader()
{
    QList<QWidget*> actions;
    if (mayChange()) {
        auto* create = new AppCreateButton(QStringLiteral("Novo modelo"), AppIconKind::add);
        create->setObjectName(QStringLiteral("printTemplateNewButton"));
        create->setEnabled(!m_busy);
        connect(create, &AppCreateButton::clicked, this, &PrintTemplatesSection::createAndEdit);
        actions.append(create);
    }
    if (!m_templates.isEmpty()) {
        actions.append(new AppBadge(
            QStringLiteral("%1 de %2").arg(shownTemplates().size()).arg(m_templates.size()), BadgeTone::neutral));
    }
    m_header->setActions(actions);
}

// Redraws because the "Novo modelo" button is disabled while a write runs.
void PrintTemplatesSection::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

// Opens the menu at the mouse pointer. Its entries lead back to onAction(), and none carries the
// key "menu", so the menu cannot reopen itself.
void PrintTemplatesSection::openMenu(const QJsonObject& printTemplate)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("printTemplateMenu"));
    // The menu is made anew for each opening and parented to the section; without this flag,
    // closed menus would pile up until the section is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TemplateMenuEntry& entry : templateMenuEntries(printTemplate)) {
        // Compares the text of the keys, since equal literals need not share an address.
        const bool danger = qstrcmp(entry.key, "delete") == 0;
        QAction* action = menu->addAction(
            themedIcon(QString::fromLatin1(entry.icon), danger ? appColors().danger : appColors().inkSoft),
            QString::fromUtf8(entry.label));
        // The template and the key are copied into the handler, as popup() returns before the user
        // picks anything. The action thus works on the template as it was when the menu opened,
        // even if the list is reloaded meanwhile.
        connect(action, &QAction::triggered, this,
            [this, printTemplate, key = QString::fromLatin1(entry.key)] { onAction(printTemplate, key); });
    }
    menu->popup(QCursor::pos());
}

// The single dispatcher for card buttons and menu entries. Both star keys lead to the same toggle,
// which reads the current mark from the template itself; an unknown key does nothing.
void PrintTemplatesSection::onAction(const QJsonObject& printTemplate, const QString& key)
{
    if (key == u"menu")
        openMenu(printTemplate);
    else if (key == u"favorite" || key == u"unfavorite")
        toggleFavorite(printTemplate);
    else if (key == u"view")
        preview(printTemplate);
    else if (key == u"edit")
        openBuilder(printTemplateIdOf(printTemplate));
    else if (key == u"set_default")
        setDefault(printTemplate);
    else if (key == u"copy_json")
        copyJson(printTemplate);
    else if (key == u"duplicate")
        duplicate(printTemplate);
    else if (key == u"delete")
        deleteTemplate(printTemplate);
}

// Creates a template with the default body and, when the reply carries an id, goes straight to the
// builder. A second click while the first request runs is ignored through m_busy.
void PrintTemplatesSection::createAndEdit()
{
    if (m_busy || !mayChange())
        return;
    setBusy(true);
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(printSettingsApiProvider).createPrintTemplate(newPrintTemplateBody()),
        [this](QJsonObject reply) {
            setBusy(false);
            const std::optional<QString> id = jsonIdAsString(readMap(reply, u"template").value(u"id"));
            // The list is refreshed either way: openBuilder() reloads once its task ends, and the
            // other branch reloads now so that the new template appears even without an id or an
            // opener.
            if (id && m_opener)
                openBuilder(*id);
            else
                load();
        },
        [this](std::exception_ptr error) {
            setBusy(false);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao criar modelo"), error));
            // Reloads after any failure, as the template may have been created even though no
            // usable reply came back.
            load();
        });
}

// Does nothing without an opener or for a template without an id.
void PrintTemplatesSection::openBuilder(const QString& templateId)
{
    if (!m_opener || templateId.isEmpty())
        return;
    // The builder may have changed what the cards show, such as the name, paper or font, so the
    // list is fetched again when the opener's task ends.
    whileAlive(this, m_opener(templateId), [this] { load(); });
}

// The loader keeps its own copy of the id and looks the API up when the dialog calls it. It
// ignores the argument it is given and the template selector is hidden, because this preview is
// tied to one template.
void PrintTemplatesSection::preview(const QJsonObject& printTemplate)
{
    const QString id = printTemplateIdOf(printTemplate);
    PdfLoader loader = [id](std::optional<QString>) {
        return readProvider(printSettingsApiProvider).getPrintTemplatePreviewPdf(id);
    };
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    whileAlive(this,
        DocumentPrintPreviewDialog::show(
            this, std::move(loader), printTemplate.value(u"name").toString(QStringLiteral("Modelo")), options),
        [] {});
}

// Changes the mark in m_templates without a request, so the star responds before the service does.
// An id that is not in the list alters nothing.
void PrintTemplatesSection::setFavoriteLocally(const QString& id, bool favorite)
{
    for (QJsonObject& printTemplate : m_templates) {
        if (printTemplateIdOf(printTemplate) == id)
            printTemplate.insert(QStringLiteral("is_favorite"), favorite);
    }
    redraw();
}

// Flips the mark the given template carries: an unmarked one passes false as stored and asks the
// writer for true. It does not look at m_busy, so stars can be toggled while another write runs.
void PrintTemplatesSection::toggleFavorite(const QJsonObject& printTemplate)
{
    if (!mayChange())
        return;
    const bool stored = printTemplateIsFavorite(printTemplate);
    favoriteWriter(printTemplateIdOf(printTemplate), stored).choose(!stored);
}

// Looks the id up with find(), because operator[] would insert an empty writer just for being
// asked.
bool PrintTemplatesSection::isWritingFavorite(const QString& id) const
{
    const auto it = m_favoriteWriters.find(id);
    return it != m_favoriteWriters.end() && it->second->isWriting();
}

// Returns the template's writer, creating it on first use. An existing writer keeps its own idea
// of the stored value and `stored` is ignored. The reference lasts until
// keepFavoritesBeingWritten() erases that writer, so callers use it at once and do not keep it.
LatestValueWriter<bool>& PrintTemplatesSection::favoriteWriter(const QString& id, bool stored)
{
    // For a new id this inserts a null pointer, which the check below tells apart from a writer
    // made earlier.
    std::unique_ptr<LatestValueWriter<bool>>& writer = m_favoriteWriters[id];
    if (writer)
        return *writer;
    writer = std::make_unique<LatestValueWriter<bool>>(
        this, stored,
        [this, id](bool favorite) {
            // The guard is set inside the callback because the request starts when the writer
            // calls it, not when the writer is made.
            const RequestOwnerGuard owner(this);
            return sendChanges(&readProvider(printSettingsApiProvider), id,
                QJsonObject { { QStringLiteral("is_favorite"), favorite } });
        },
        [this, id](const bool& favorite) { setFavoriteLocally(id, favorite); },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao favoritar"), error));
            // Reloads just when it is unclear whether the service stored the mark.
            if (isOutcomeUnknown(error))
                load();
        });
    return *writer;
}

// A reload shows what the service holds; a star still being written keeps the user's choice, and the
// writers at rest start again from the reloaded marks.
void PrintTemplatesSection::keepFavoritesBeingWritten()
{
    // Walks the map by hand because entries are erased on the way: erase() returns the next
    // iterator, so that branch must skip the increment at the end.
    for (auto it = m_favoriteWriters.begin(); it != m_favoriteWriters.end();) {
        if (!it->second->isWriting()) {
            it = m_favoriteWriters.erase(it);
            continue;
        }
        // If the service still answered false while the user's true is being sent, the new list is
        // set to true here; otherwise the star would flicker back until the write ended.
        for (QJsonObject& printTemplate : m_templates) {
            if (printTemplateIdOf(printTemplate) == it->first)
                printTemplate.insert(QStringLiteral("is_favorite"), it->second->shown());
        }
        ++it;
    }
}

// Common path of setting the default, duplicating and deleting. It does not check m_busy or the
// permission, so callers do that before handing over a write. An empty `done` means success is
// shown by the reloaded list alone.
void PrintTemplatesSection::runWrite(QCoro::Task<> write, const QString& context, const QString& done)
{
    setBusy(true);
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, std::move(write),
        [this, done] {
            setBusy(false);
            load();
            if (!done.isEmpty())
                AppNotice::show(this, done);
        },
        [this, context](std::exception_ptr error) {
            setBusy(false);
            AppNotice::show(this, errorNotice(context, error));
            // The change may have been stored though its answer was lost: the list shows what the service holds.
            if (isOutcomeUnknown(error))
                load();
        });
}

// Also returns when the template is the default already, which spares a pointless request. The
// body names this template alone; the marks of the others come from the reload in runWrite().
void PrintTemplatesSection::setDefault(const QJsonObject& printTemplate)
{
    if (m_busy || !mayChange() || printTemplateIsDefault(printTemplate))
        return;
    runWrite(sendChanges(&readProvider(printSettingsApiProvider), printTemplateIdOf(printTemplate),
                 QJsonObject { { QStringLiteral("is_default"), true } }),
        QStringLiteral("Erro ao definir padrão"), QStringLiteral("Modelo definido como padrão"));
}

// Writes nothing to the service, so it also works while a write runs. The notice appears just when
// the copy reports success.
void PrintTemplatesSection::copyJson(const QJsonObject& printTemplate)
{
    if (copyToClipboard(printTemplateJson(printTemplate), this))
        AppNotice::show(this, QStringLiteral("Modelo copiado para a área de transferência"));
}

// Sends a new template built from this one. Unlike createAndEdit() it stays on the list, where the
// reload brings in the duplicate.
void PrintTemplatesSection::duplicate(const QJsonObject& printTemplate)
{
    if (m_busy || !mayChange())
        return;
    runWrite(sendCreate(&readProvider(printSettingsApiProvider), duplicatePrintTemplateBody(printTemplate)),
        QStringLiteral("Erro ao duplicar"), QStringLiteral("Modelo duplicado"));
}

void PrintTemplatesSection::deleteTemplate(const QJsonObject& printTemplate)
{
    if (m_busy || !mayChange())
        return;
    ConfirmOptions question { QStringLiteral("Excluir modelo"),
        QStringLiteral("Excluir \"%1\"?").arg(printTemplate.value(u"name").toString()), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    // Taken out before the question is asked: the answer comes later, when the referenced template
    // may no longer exist.
    const QString id = printTemplateIdOf(printTemplate);
    whileAlive(this, confirmAction(this, question), [this, id](bool confirmed) {
        // m_busy is checked again because another write may have started while the question was
        // open.
        if (!confirmed || m_busy)
            return;
        runWrite(readProvider(printSettingsApiProvider).deletePrintTemplate(id), QStringLiteral("Erro ao excluir"), {});
    });
}

} // namespace oravela

#include "moc_print_templates_section.cpp"
