/*
 * Shows the usage templates as cards whose look follows from a few members: load() starts
 * runLoad(), which fills them from the service, and redraw() rebuilds the whole card list from
 * them. Editing, creating and duplicating go through the editor dialog, while deleting first swaps
 * the card for a confirmation and then calls the service. The list is not patched locally after a
 * change but read again. Since a rebuild replaces the widgets, the keyboard's place is remembered
 * by template id and restored by placeKeyboard(). The coroutines check that the dialog still
 * exists before touching its members after a wait.
 */
#include "features/stock/widgets/stock_templates_dialog.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/stock_template_rules.h"
#include "features/stock/widgets/stock_template_editor_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Turns a failure into an empty list, so in runLoad() only the templates or the stock items can
// make the load fail.
QCoro::Task<JsonList> procedureCategoriesOrNone()
{
    try {
        co_return co_await readProvider(procedureCatalogApiProvider).getProcedureCategories();
    } catch (...) {
        // Without categories the templates still work; the editor says there are none.
        co_return JsonList {};
    }
}

QWidget* templateCardFrame(QWidget* content)
{
    auto* frame = new QFrame;
    frame->setProperty("appCard", true);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 12, 12);
    column->addWidget(content);
    return frame;
}

} // namespace

StockTemplatesDialog::StockTemplatesDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Modelos de uso"), Sizing { .requestedWidth = 620 })
{
    setObjectName(QStringLiteral("stockTemplatesDialog"));
    m_errorLabel = makeWrappedLabel(QString(), this, "error");
    m_errorLabel->setObjectName(QStringLiteral("stockTemplatesError"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    fields()->addFullWidthField(m_errorLabel);
    m_spinner = new BusySpinner(28, appColors().sage500, this);
    m_spinner->setObjectName(QStringLiteral("stockTemplatesSpinner"));
    m_spinner->setMinimumHeight(120);
    fields()->addFullWidthField(m_spinner);
    m_help = makeWrappedLabel(
        QStringLiteral("Monte uma vez os insumos de base (ex.: Venoso: soro, equipo, jelco, garrote) e use na "
                       "composição das atividades, direto ou pela categoria. Corrigir o modelo vale para todas; o que "
                       "você tirar ou mudar numa atividade continua valendo só nela."),
        this, "caption");
    fields()->addFullWidthField(m_help);
    m_list = new QWidget;
    m_cards = new QVBoxLayout(m_list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    fields()->addFullWidthField(m_list);

    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* create = makeFilledButton(QStringLiteral("Novo modelo"));
    create->setObjectName(QStringLiteral("modelo-novo"));
    create->setIcon(appIcon(AppIconKind::add, Qt::white, 18));
    create->setAutoDefault(false);
    connect(create, &QPushButton::clicked, this, [this] { openEditor(QJsonObject {}); });
    setActions({ close, create });
    m_actionButtons = { close, create };
    // Comes last because load() redraws at once, and redraw() uses the labels, the spinner, the
    // card layout and m_actionButtons set up above.
    load();
}

QCoro::Task<> StockTemplatesDialog::show(QWidget* context)
{
    auto* dialog = new StockTemplatesDialog(context);
    co_await runAppDialog(dialog, QStringLiteral("stock_templates"));
}

void StockTemplatesDialog::load()
{
    m_loading = true;
    m_error.clear();
    redraw();
    whileAlive(this, runLoad(), [] {});
}

QCoro::Task<> StockTemplatesDialog::runLoad()
{
    QPointer<StockTemplatesDialog> self(this);
    // Numbers each load so that only the newest one may write. If load 1 is still waiting when
    // load 2 starts, m_loadTicket is 2 and load 1 returns without storing anything, leaving
    // m_loading on until load 2 ends. The checks test self first, because m_loadTicket cannot be
    // read once the dialog is destroyed.
    const quint64 ticket = ++m_loadTicket;
    // QCoro tasks start when they are called, so the three requests run side by side and the
    // awaits below only collect their answers.
    QCoro::Task<JsonList> templates = readProvider(stockRegisterApiProvider).getStockTemplates();
    QCoro::Task<JsonList> items = readProvider(stockApiProvider).getAllStockItems();
    QCoro::Task<JsonList> categories = procedureCategoriesOrNone();
    try {
        JsonList loadedTemplates = co_await std::move(templates);
        JsonList loadedItems = co_await std::move(items);
        JsonList loadedCategories = co_await std::move(categories);
        if (!self || ticket != m_loadTicket)
            co_return;
        // Stored only after the three answers are in: a failed load leaves the previous lists
        // untouched, and their cards are drawn again under the error text.
        m_templates = std::move(loadedTemplates);
        m_stockItems = std::move(loadedItems);
        m_categories = std::move(loadedCategories);
        // Emitted once the three lists are stored, so a slot that reads stockItems() finds the new
        // list. isLoading() is still true at this point.
        Q_EMIT stockItemsLoaded();
    } catch (...) {
        if (!self || ticket != m_loadTicket)
            co_return;
        m_error = messageFromError(std::current_exception(), QStringLiteral("Não foi possível carregar os modelos."));
    }
    // A reload that no longer lists the template drops its confirmation.
    if (m_deletePending && !recordWithId(m_templates, *m_deletePending))
        m_deletePending.reset();
    m_loading = false;
    redraw();
}

// Serves three cases through its argument: an empty object from "Novo modelo", the stored record
// from a card, and the result of duplicatedStockTemplate() from the copy button. The editor's
// result is not merged into m_templates; the load() below brings it in.
void StockTemplatesDialog::openEditor(const QJsonObject& stockTemplate)
{
    m_error.clear();
    redraw();
    auto* editor = new StockTemplateEditorDialog(this, stockTemplate);
    // Left after a lost answer the template may be stored: the list is read again all the same.
    whileAlive(this, runFormDialog(editor, QStringLiteral("stock_template_editor"), editor->answerLost()),
        [this](FormDialogEnd end) {
            if (end != FormDialogEnd::left)
                load();
        });
}

// The id is taken by value so that it lives in the coroutine's frame: the redraw below already
// replaces the card whose click handler passed it.
QCoro::Task<> StockTemplatesDialog::runDelete(QString templateId)
{
    QPointer<StockTemplatesDialog> self(this);
    m_deleting = true;
    redraw();
    try {
        co_await readProvider(stockRegisterApiProvider).deleteStockTemplate(templateId);
    } catch (...) {
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        m_deleting = false;
        if (isOutcomeUnknown(error)) {
            // The template may be gone though the answer was lost: said so over the list read again.
            m_deletePending.reset();
            load();
            // Said in a notice and not through m_error, which load() clears and redraw() hides
            // while loading.
            AppNotice::error(this, unconfirmedSaveText(error));
            co_return;
        }
        // m_deletePending stays set here, so the confirmation remains open with its buttons
        // enabled again and the user can retry or cancel.
        m_error = messageFromError(error, QStringLiteral("Não foi possível excluir o modelo."));
        redraw();
        co_return;
    }
    if (!self)
        co_return;
    m_deleting = false;
    m_deletePending.reset();
    load();
}

void StockTemplatesDialog::redraw()
{
    // Taken out and cleared, so a remembered card is used for one redraw only. It is dropped when
    // the keyboard has meanwhile moved outside the list, so that a late answer does not pull the
    // focus back. A focused card button replaces it with that card's id.
    std::optional<QString> actedOn = std::exchange(m_keyboardCard, std::nullopt);
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this && !m_list->isAncestorOf(focused))
        actedOn.reset();
    if (focused && m_list->isAncestorOf(focused)) {
        for (const QWidget* part = focused; part != m_list; part = part->parentWidget()) {
            if (part->property("templateId").isValid())
                actedOn = part->property("templateId").toString();
        }
        // Let go before the card is hidden, or Qt hands the keyboard to the next card on its own.
        focused->clearFocus();
    }
    m_errorLabel->setText(m_error);
    // While loading the spinner stands alone.
    m_errorLabel->setVisible(!m_loading && !m_error.isEmpty());
    m_help->setVisible(!m_loading);
    m_spinner->setVisible(m_loading);
    // The cards are dropped on each redraw, so a pointer to a card or its buttons must not be kept
    // across one; templates are recognised by id instead.
    emptyLayout(m_cards);
    if (m_loading) {
        placeKeyboard(actedOn);
        return;
    }
    if (m_templates.isEmpty())
        m_cards->addWidget(makeWrappedLabel(QStringLiteral("Nenhum modelo cadastrado ainda."), m_list, "muted"));
    for (const QJsonObject& stockTemplate : m_templates) {
        const bool confirming = m_deletePending == jsonIdAsString(stockTemplate.value(u"id"));
        QWidget* frame = templateCardFrame(confirming ? deleteConfirmation(stockTemplate) : card(stockTemplate));
        frame->setProperty("templateId", jsonIdAsString(stockTemplate.value(u"id")).value_or(QString()));
        if (!confirming) {
            frame->setProperty("stockTemplate", stockTemplate);
            frame->setCursor(Qt::PointingHandCursor);
            frame->installEventFilter(this);
        }
        m_cards->addWidget(frame);
    }
    placeKeyboard(actedOn);
}

void StockTemplatesDialog::placeKeyboard(const std::optional<QString>& actedOn)
{
    QList<QWidget*> stops;
    QWidget* landing = nullptr;
    bool cardShown = false;
    for (int index = 0; index < m_cards->count(); ++index) {
        QWidget* frame = m_cards->itemAt(index)->widget();
        if (!frame)
            continue;
        const bool acted = actedOn && frame->property("templateId").toString() == *actedOn;
        cardShown = cardShown || acted;
        for (QAbstractButton* button : frame->findChildren<QAbstractButton*>()) {
            stops.append(button);
            // The first enabled button of the card takes the keyboard. After "Excluir" on template
            // 7 is pressed, card 7 is drawn as its confirmation and the focus lands on "Cancelar",
            // not on the button that deletes.
            if (acted && !landing && button->isEnabled())
                landing = button;
        }
    }
    chainTabOrder(stops + m_actionButtons);
    if (!actedOn)
        return;
    // The card is there but its buttons are off, as while template 7 is being deleted. Its id
    // waits in m_keyboardCard for the next redraw: after a refused deletion the focus returns to
    // card 7, and after a successful one the card is gone and the fallback below applies.
    if (cardShown && !landing) {
        m_keyboardCard = actedOn;
        return;
    }
    // A card gone (deleted, or the list reading) hands the keyboard to the first card or "Novo modelo".
    if (!landing)
        landing = stops.isEmpty() ? m_actionButtons.constLast() : stops.constFirst();
    landing->setFocus(Qt::TabFocusReason);
}

bool StockTemplatesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the card's frame. A click on one of its buttons is consumed by that
    // button, while a click elsewhere on the card travels up to the frame. Confirmation cards
    // carry no "stockTemplate" property and so do not open the editor.
    if (event->type() == QEvent::MouseButtonRelease && watched->property("stockTemplate").isValid()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Copied out of the property before openEditor(), whose redraw replaces this frame.
        const QJsonObject stockTemplate = watched->property("stockTemplate").toJsonObject();
        openEditor(stockTemplate);
        return true;
    }
    return AppFormDialog::eventFilter(watched, event);
}

QWidget* StockTemplatesDialog::card(const QJsonObject& stockTemplate)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    QLabel* title = makeWrappedLabel(stockTemplate.value(u"name").toString(), content, "subtitle");
    title->setTextFormat(Qt::PlainText);
    texts->addWidget(title);
    QLabel* subtitle = makeWrappedLabel(stockTemplateSubtitle(stockTemplate), content, "muted");
    subtitle->setTextFormat(Qt::PlainText);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    QPushButton* edit = makeTextButton(QStringLiteral("Editar"));
    edit->setIcon(appIcon(AppIconKind::edit, appColors().inkSoft, 18));
    connect(edit, &QPushButton::clicked, this, [this, stockTemplate] { openEditor(stockTemplate); });
    row->addWidget(edit);
    const QString duplicate = QStringLiteral("Duplicar");
    QAbstractButton* copy = nullptr;
    // Decided when the card is drawn: at a width of 620 the button shows its text, at 480 only the
    // icon, with the same text passed along.
    if (width() >= 600) {
        copy = makeTextButton(duplicate);
        copy->setIcon(appIcon(AppIconKind::copy, appColors().inkSoft, 18));
    } else {
        copy = new AppIconButton(AppIconKind::copy, duplicate);
    }
    connect(copy, &QAbstractButton::clicked, this,
        [this, stockTemplate] { openEditor(duplicatedStockTemplate(stockTemplate)); });
    row->addWidget(copy);
    auto* remove = new AppIconButton(AppIconKind::block, QStringLiteral("Excluir"));
    remove->setIconName(QStringLiteral("delete"));
    const std::optional<QString> id = jsonIdAsString(stockTemplate.value(u"id"));
    // Nothing is deleted yet: this only marks the template, and redraw() then draws its
    // confirmation. With a single pending id, asking for another template closes the earlier
    // question.
    connect(remove, &AppIconButton::clicked, this, [this, id] {
        m_deletePending = id;
        m_error.clear();
        redraw();
    });
    row->addWidget(remove);
    return content;
}

QWidget* StockTemplatesDialog::deleteConfirmation(const QJsonObject& stockTemplate)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* title = makeWrappedLabel(
        QStringLiteral("Excluir o modelo ") + stockTemplate.value(u"name").toString() + u'?', content, "subtitle");
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Os insumos dele saem das atividades que o usam. O que foi mudado numa atividade fica."),
        content, "muted"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    cancel->setEnabled(!m_deleting);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_deletePending.reset();
        redraw();
    });
    QPushButton* confirm = makeFilledButton(QStringLiteral("Excluir"));
    confirm->setObjectName(QStringLiteral("stockTemplateConfirmDelete"));
    confirm->setProperty("variant", QStringLiteral("danger"));
    // One deletion at a time: the button stays off until the service answered.
    confirm->setEnabled(!m_deleting);
    const QString id = jsonIdAsString(stockTemplate.value(u"id")).value_or(QString());
    connect(confirm, &QPushButton::clicked, this, [this, id] {
        if (!m_deleting)
            whileAlive(this, runDelete(id), [] {});
    });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    return content;
}

} // namespace oravela

#include "moc_stock_templates_dialog.cpp"
