/*
 * Lists the record templates, with a built-in row first, and lets the user create, edit and delete
 * the stored ones. load reads them into m_templates and showList rebuilds the rows from there; the
 * list is not patched in place, so openForm and remove end by loading again when the stored data
 * may have changed. Rows and their buttons can therefore vanish while a request started from them
 * is still running, which is why the coroutines take their data by value and hold widgets through
 * QPointer.
 */
#include "features/clinical_notes/widgets/record_templates_tab.h"

#include "core/api/document/document_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/clinical_notes/widgets/record_template_form.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

AppBadge* typeBadge(const QString& type, QWidget* parent)
{
    if (type == u"evolution")
        return new AppBadge(QStringLiteral("Evolução"), BadgeTone::info, {}, parent);
    if (type == u"anamnesis")
        return new AppBadge(QStringLiteral("Anamnese"), BadgeTone::sage, {}, parent);
    if (type == u"note")
        return new AppBadge(QStringLiteral("Nota"), BadgeTone::neutral, {}, parent);
    // An absent type and an unknown one both end here.
    return new AppBadge(QStringLiteral("Todos os tipos"), BadgeTone::neutral, {}, parent);
}

// A row's button takes no second click while its request runs; a rebuilt row brings its own.
QCoro::Task<> whileLocked(QPointer<QAbstractButton> button, QCoro::Task<> request)
{
    button->setEnabled(false);
    // Given back however the request ends, a failure it did not catch too.
    const auto unlock = qScopeGuard([button] {
        // Null once showList has rebuilt the rows, as happens when an edit or a removal ends with
        // a reload.
        if (button)
            button->setEnabled(true);
    });
    co_await std::move(request);
}

} // namespace

// The stack order is used by index elsewhere: 0 loading, 1 error, 2 list. load comes last, since
// it switches these pages and showList fills m_rows.
RecordTemplatesTab::RecordTemplatesTab(QWidget* parent)
    : QWidget(parent)
    , m_count(new CountBadge(1, QStringLiteral("modelo"), QStringLiteral("modelos"), BadgeTone::sage, {}, this))
    , m_pages(new QStackedWidget(this))
    , m_error(new ErrorState(QString(), m_pages))
{
    setObjectName(QStringLiteral("recordTemplatesTab"));
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Modelos de registro"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    titles->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Textos pré-prontos do \"Inserir modelo\" da caixa de registro — a "
                                               "formatação (negrito, centralizado, listas) é preservada."),
        this);
    subtitle->setWordWrap(true);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    m_count->setObjectName(QStringLiteral("recordTemplatesCount"));
    header->addWidget(m_count, 0, Qt::AlignVCenter);
    auto* create = makeFilledButton(QStringLiteral("Criar modelo"), this);
    create->setIcon(appIcon(AppIconKind::add, Qt::white, 18));
    create->setObjectName(QStringLiteral("createRecordTemplate"));
    // An empty object has no id, which openForm takes as a new template.
    connect(create, &QPushButton::clicked, this, [this] { openForm({}); });
    header->addWidget(create, 0, Qt::AlignVCenter);
    column->addLayout(header);
    auto* loading = LoadingState::list(6, false, m_pages);
    loading->setObjectName(QStringLiteral("recordTemplatesLoading"));
    m_pages->addWidget(loading);
    connect(m_error, &ErrorState::retryRequested, this, [this] { load(); });
    m_pages->addWidget(m_error);
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    m_rows = new QVBoxLayout(list);
    scroll->setWidget(list);
    m_pages->addWidget(scroll);
    column->addWidget(m_pages, 1);
    load();
}

// Calls may overlap, for instance after two edits, and only the newest may write its result. Each
// takes the next ticket: if call 1 is answered after call 2 began, 1 no longer equals m_loadTicket
// and its answer, or its failure, is dropped. It also leaves m_loading alone, since call 2 is
// still running.
QCoro::Task<> RecordTemplatesTab::load()
{
    m_loading = true;
    // A read again keeps the list on screen, an error shown before included.
    m_pages->setCurrentIndex(m_templates.isEmpty() ? 0 : 2);
    QPointer<RecordTemplatesTab> self(this);
    const quint64 ticket = ++m_loadTicket;
    try {
        const DocumentFilters query {
            .documentType = QStringLiteral("other"), .status = QStringLiteral("published"), .patientId = QString()
        };
        JsonList loaded = co_await readProvider(documentApiProvider).getDocuments(query);
        if (!self || ticket != m_loadTicket)
            co_return;
        m_templates = std::move(loaded);
        showList();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || ticket != m_loadTicket)
            co_return;
        m_error->setMessage(errorNotice(QStringLiteral("Erro ao carregar modelos"), failure));
        // m_templates keeps the last good list, so a retry shows those rows again while it reads.
        m_pages->setCurrentWidget(m_error);
    }
    m_loading = false;
}

void RecordTemplatesTab::showList()
{
    // Takes out the old rows first. A layout item does not own its widget, so both are deleted;
    // the stretch at the end has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Made here rather than read from the service, so the list has a row even when nothing is
    // stored.
    m_rows->addWidget(templateRow({ { "title", "Anamnese" }, { "template_type", "anamnesis" } }, true));
    for (const QJsonObject& item : std::as_const(m_templates))
        m_rows->addWidget(templateRow(item, false));
    m_rows->addStretch(1);
    // The built-in row counts too: 4 stored templates show as 5, none as 1.
    const qsizetype count = m_templates.size() + 1;
    m_count->setLabel(CountBadge::countLabel(int(count), QStringLiteral("modelo"), QStringLiteral("modelos")));
    m_pages->setCurrentIndex(2);
    // The rows are made after the page was placed (in a manage dialog, after its close button).
    keepTabStopsInPlace(m_rows->parentWidget());
}

// The card and its content are made without a parent; the layout in showList adopts the card. A
// built-in row returns before the buttons are made, since it has no id to edit or delete.
QWidget* RecordTemplatesTab::templateRow(const QJsonObject& item, bool builtIn)
{
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("recordTemplateRow"));
    card->setPadding(QMargins(12, 8, 8, 8));
    auto* row = new QWidget;
    card->setContent(row);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* book = new QLabel(row);
    book->setObjectName(QStringLiteral("recordTemplateIcon"));
    book->setPixmap(themedIcon(u"menu_book", appColors().sage600).pixmap(22, 22));
    line->addWidget(book, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    const QString title = readText(item, u"title");
    auto* name = new QLabel(title.isEmpty() ? QStringLiteral("Sem título") : title, row);
    // Titles are typed by users; without this QLabel would guess the format and could render one
    // that looks like markup instead of showing its characters.
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    if (builtIn) {
        auto* note = new QLabel(QStringLiteral("Modelo do sistema — não editável"), row);
        note->setProperty("textRole", QStringLiteral("caption"));
        texts->addWidget(note);
    }
    line->addLayout(texts, 1);
    line->addWidget(typeBadge(readText(item, u"template_type"), row));
    if (builtIn)
        return card;
    auto* edit = new AppIconButton(AppIconKind::description, QStringLiteral("Editar"), row);
    edit->setIconName(QStringLiteral("edit"));
    // The lambda keeps its own copy of the item, so a click does not depend on m_templates, which
    // a later load replaces.
    connect(edit, &AppIconButton::clicked, this, [this, item, edit] { whileLocked(edit, openForm(item)); });
    line->addWidget(edit);
    auto* bin = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), row);
    bin->setIconName(QStringLiteral("delete"));
    connect(bin, &AppIconButton::clicked, this, [this, item, bin] { whileLocked(bin, remove(item)); });
    line->addWidget(bin);
    return card;
}

// With an id in `listed`, the template is fetched first and the form opens on that copy; without
// one, the form opens empty. If the fetch fails, a notice is shown and no form opens, so an edit
// cannot start from blank fields. The parameter is a value because the row whose click passed it
// may be deleted during a wait.
QCoro::Task<> RecordTemplatesTab::openForm(QJsonObject listed)
{
    QPointer<RecordTemplatesTab> self(this);
    QJsonObject stored;
    if (const std::optional<QString> id = jsonIdAsString(listed.value(u"id"))) {
        try {
            auto awaitedStored = co_await readProvider(documentApiProvider).getDocument(*id);
            stored = std::move(awaitedStored);
        } catch (...) {
            if (self)
                AppNotice::error(this, errorNotice(QStringLiteral("Erro ao abrir o modelo"), std::current_exception()));
            co_return;
        }
        if (!self)
            co_return;
        // The edit stays an edit of the listed template even if the fetched copy does not name its id.
        if (!stored.contains(u"id"))
            stored.insert(QStringLiteral("id"), listed.value(u"id"));
    }
    auto* form = new RecordTemplateForm(this, stored);
    // Taken before the dialog runs, so the flag can be consulted without going through the form
    // once it has closed.
    const std::shared_ptr<const bool> lost = form->answerLost();
    QCoro::Task<FormDialogEnd> shown = runFormDialog(form, RecordTemplateForm::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(shown);
    // Left after a lost answer, the template may be stored all the same: the list read again shows it.
    if (self && end != FormDialogEnd::left)
        co_await load();
}

// Asks, deletes, then reads the list again. A failure known to have changed nothing ends here with
// the list untouched; one whose outcome is unknown is reported too, but still goes on to the
// reload.
QCoro::Task<> RecordTemplatesTab::remove(QJsonObject listed)
{
    QPointer<RecordTemplatesTab> self(this);
    const ConfirmOptions question { .title = QStringLiteral("Excluir modelo"),
        .message = u"Deseja excluir \"" + readText(listed, u"title") + u"\"? Registros já lançados com ele não mudam.",
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
    const bool confirmed = co_await confirmAction(this, question);
    // The tab may be closed while the question is open, so its existence is checked along with the
    // answer.
    if (!self || !confirmed)
        co_return;
    try {
        const QString documentId = jsonIdAsString(listed.value(u"id")).value_or(QString());
        co_await readProvider(documentApiProvider).deleteDocument(documentId);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        // A failed request says why in the service's or the connection's words; anything else names the operation.
        if (isRequestFailure(failure))
            AppNotice::info(this, writeFailureText(failure, QStringLiteral("Operação falhou.")));
        else
            AppNotice::error(this, errorNotice(QStringLiteral("Operação falhou"), failure));
        // The template may be gone though the answer was lost: the list read below shows what is stored.
        if (!isOutcomeUnknown(failure))
            co_return;
    }
    // Placed after the handler because C++ does not allow co_await inside a catch block. Reached
    // after a successful deletion and after an unknown outcome.
    if (self)
        co_await load();
}

} // namespace oravela

#include "moc_record_templates_tab.cpp"
