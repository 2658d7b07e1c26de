/*
 * Shows the category tree as one card per category with a row per subcategory, and lets users with
 * the permission create, edit and delete both, or choose a category's booking action. `redraw`
 * rebuilds the page from `m_state` and the current permission. No change is applied to the tree in
 * memory: a successful write leads to `load`, which reads the tree again and redraws it. A write
 * whose answer was lost does the same, since it may have been stored. Creating and editing share
 * `promptCategory`, which sends through a function given by the caller.
 */
#include "features/procedures/widgets/procedure_categories_tab.h"

#include "core/api/lost_answer_note.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "features/procedures/models/procedure_catalogue_rules.h"
#include "features/procedures/models/procedure_category_rules.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace oravela {

namespace {

QString idOf(const QJsonObject& category) { return jsonIdAsString(category.value(u"id")).value_or(QString()); }

// The parent id alone decides. An absent key and an explicit null both mean a top-level category,
// while a value such as 7 means a subcategory. `edit` and `remove` choose their wording by this.
bool isSubcategory(const QJsonObject& category)
{
    const QJsonValue parent = category.value(u"parent_id");
    return !parent.isNull() && !parent.isUndefined();
}

// The action's badge with a drop-down arrow, opening `menu` when pressed.
QToolButton* actionMenuBadge(const QJsonValue& action, QMenu* menu)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("categoryAction"));
    button->setToolTip(QStringLiteral("Ação ao concluir agendamento"));
    // The visible text belongs to a child badge, so the button needs a name of its own for
    // assistive technology.
    button->setAccessibleName(postBookingLabel(action));
    button->setCursor(Qt::PointingHandCursor);
    button->setPopupMode(QToolButton::InstantPopup);
    // Hides the indicator that the style draws for a button with a menu, as the row below brings
    // its own arrow.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"
                                         "QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* badge = new AppBadge(postBookingLabel(action), postBookingTone(action), {}, button);
    auto* arrow = new QLabel(button);
    arrow->setPixmap(iconPixmap(u"keyboard_arrow_down", appColors().inkMuted, 18));
    for (QWidget* part : { static_cast<QWidget*>(badge), static_cast<QWidget*>(arrow) }) {
        // Presses pass through the badge and the arrow to the button, which would otherwise not
        // open its menu where they cover it.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(part);
    }
    // The button has no text or icon from which to derive a size, so it takes the size of its row.
    // This must come after both parts were added.
    button->setFixedSize(row->sizeHint());
    // `setMenu` does not take ownership, so the menu is made a child of the button and is
    // destroyed with it. Its window flags are passed again because reparenting without them would
    // turn the popup into an ordinary child widget.
    menu->setParent(button, menu->windowFlags());
    button->setMenu(menu);
    return button;
}

using CategorySave = std::function<QCoro::Task<>(QJsonObject body)>;

// Name, average duration and average price of a category, sent by `save` before the dialog closes: a refusal
// keeps what was typed. True once saved.
QCoro::Task<bool> promptCategory(QWidget* context, QString title, QJsonObject initial, CategorySave save)
{
    // The parameters are taken by value because this is a coroutine: they must outlive the
    // caller's objects while the dialog is open.
    auto* dialog = new AppFormDialog(context, title);
    dialog->setObjectName(QStringLiteral("procedureCategoryDialog"));
    auto* name = new QLineEdit(initial.value(u"name").toString());
    name->setObjectName(QStringLiteral("categoryName"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome"), name);
    // The name is the one required field. A name of spaces counts as empty.
    nameFrame->setValidator([name]() -> std::optional<QString> {
        return name->text().trimmed().isEmpty() ? std::optional(QStringLiteral("Informe o nome")) : std::nullopt;
    });
    dialog->fields()->addFullWidthField(nameFrame);
    // Only a number fills the field, so an absent or null duration stays blank while a stored 0
    // shows as "0".
    const QJsonValue minutes = initial.value(u"duration_minutes");
    auto* duration = new QLineEdit(minutes.isDouble() ? QString::number(minutes.toInteger()) : QString());
    duration->setObjectName(QStringLiteral("categoryDuration"));
    duration->setPlaceholderText(QStringLiteral("Ex.: 30"));
    dialog->fields()->addField(new AppFieldFrame(QStringLiteral("Duração média (min)"), duration));
    auto* price = new QLineEdit;
    price->setObjectName(QStringLiteral("categoryPrice"));
    installInputFormatter(price, AppMasks::currency());
    // The same distinction for the price: no stored number leaves the field empty, which is not
    // the same as a price of zero.
    if (initial.value(u"price_cents").isDouble())
        setMaskedText(price, formatCents(initial.value(u"price_cents").toInteger()));
    dialog->fields()->addField(new AppFieldFrame(QStringLiteral("Valor médio (R$)"), price));
    auto* hint
        = new QLabel(QStringLiteral("Duração e valor são usados quando o agendamento ou o plano é feito só pela "
                                    "categoria, com a atividade ainda a definir. A subcategoria sem valor próprio "
                                    "herda o da categoria."));
    hint->setWordWrap(true);
    hint->setProperty("textRole", QStringLiteral("caption"));
    dialog->fields()->addFullWidthField(hint);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* saveButton = makeFilledButton(QStringLiteral("Salvar"));
    saveButton->setObjectName(QStringLiteral("categorySave"));
    auto* saving = new SaveAction(dialog, saveButton, QStringLiteral("Operação falhou"));
    saving->setFailureNoticeType(AppNoticeType::info);
    saving->setFailureWording(
        [](std::exception_ptr error) { return requestFailureNotice(QStringLiteral("Operação falhou"), error); });
    // Cancel and the fields are locked with the save, so the texts on screen stay those being sent
    // and cancel cannot close the dialog halfway.
    saving->lockWhileSaving({ cancel, name, duration, price });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(saveButton, &QPushButton::clicked, dialog, [dialog, saving, save, name, duration, price] {
        // Stops before the request, so an invalid form leaves the dialog unlocked and sends
        // nothing.
        if (!validateAndScrollToFirstError(dialog->fields()))
            return;
        // The body is built from the fields at the click and kept in the function, so the request
        // does not read the widgets later.
        saving->run([save, body = categoryBody(name->text(), duration->text(), price->text())] { return save(body); });
    });
    dialog->setActions({ cancel, saveButton });
    name->setFocus(Qt::OtherFocusReason);
    const QString key = QStringLiteral("procedure_category_form");
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, key);
    // A dialog that was dismissed has no answer and counts as not saved.
    co_return answer && answer->toBool();
}

} // namespace

ProcedureCategoriesTab::ProcedureCategoriesTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("procedureCategoriesTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Categorias"));
    header->setSubtitle(QStringLiteral("Categorias e subcategorias usadas nas atividades, planos e orçamentos."));
    m_scaffold->setHeader(header);
    auto* body = new QWidget;
    m_list = new QVBoxLayout(body);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    m_scaffold->setContent(body);
    // A clinic's cards outgrow the window: they scroll rather than squeeze their lines into each other.
    m_scaffold->setScrollable(true);
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        // The request is started and not awaited, so the refresh task ends at once and the page
        // state shows the progress.
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &ProcedureCategoriesTab::load);
    // A new session may change what the user can do. The tree is redrawn from what is already
    // held, without a new request.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &ProcedureCategoriesTab::redraw);
    load();
}

// Either permission is enough: the update action on procedure settings, or the general write
// permission for settings.
bool ProcedureCategoriesTab::canWrite() const
{
    const UserMap user = readProvider(authProvider).user();
    return canTenantAction(user, QStringLiteral("settings.procedures"), QStringLiteral("update"))
        || hasTenantPermission(user, QStringLiteral("settings.write"));
}

void ProcedureCategoriesTab::load()
{
    const RequestOwnerGuard owner(this);
    // The error is not used here because `redraw` finds the failure in `m_state` and shows it in
    // the page.
    loadInto(this, m_state, readProvider(procedureCatalogApiProvider).getProcedureCategories(),
        [this](std::exception_ptr) { redraw(); });
    redraw();
}

void ProcedureCategoriesTab::redraw()
{
    // Read once and passed down, so all cards of one redraw agree on what the user may do.
    const bool write = canWrite();
    // Without a loaded value the page works with an empty list, so no count badge and no cards
    // appear.
    const JsonList categories = m_state.hasValue() ? *m_state.value() : JsonList();
    QList<QWidget*> actions;
    if (!categories.isEmpty())
        actions.append(new CountBadge(
            int(categories.size()), QStringLiteral("categoria"), QStringLiteral("categorias"), BadgeTone::sage));
    auto* empty = new EmptyState(QStringLiteral("Nenhuma categoria cadastrada"),
        write ? QStringLiteral("Crie categorias e suas subcategorias para organizar as atividades.")
              : QStringLiteral("Peça ao administrador para cadastrar categorias."));
    empty->setIcon(AppIconKind::sell);
    if (write) {
        auto* create = new AppCreateButton(QStringLiteral("Nova categoria"), AppIconKind::add);
        create->setObjectName(QStringLiteral("categoriesCreateButton"));
        // `this->` is needed because the local button named `create` hides the method. No parent
        // id means a top-level category.
        connect(create, &AppCreateButton::clicked, this, [this] { this->create(std::nullopt); });
        actions.append(create);
        // A second button, because a widget can have only one parent and the first one goes to the
        // header.
        auto* emptyCreate = new AppCreateButton(QStringLiteral("Nova categoria"), AppIconKind::add);
        connect(emptyCreate, &AppCreateButton::clicked, this, [this] { this->create(std::nullopt); });
        empty->setAction(emptyCreate);
    }
    // The cast relies on the constructor having installed a `PageHeader`. Another header type
    // there would make this call invalid.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
    m_scaffold->setEmptyState(empty);
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar categorias: ") + m_state.error());
    // A failed reload takes the place of the tree it could not refresh, with its retry.
    m_scaffold->setStatus(
        m_state.status() == LoadStatus::failed ? PageStatus::error : pageStatusOf(m_state, categories.isEmpty()));
    // `takeAt` hands the layout item to the caller, which must delete it, but the widget is a
    // separate object. The card is hidden at once and deleted later, so a control on it can finish
    // its own event if it started this rebuild. The stretch at the end has no widget, hence the
    // inner check.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* card = item->widget()) {
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
    for (const QJsonObject& category : categories)
        m_list->addWidget(parentCard(category, write));
    // Keeps a few cards at the top at their own height. It is added on every redraw because the
    // loop above removes it too.
    m_list->addStretch(1);
}

// The handlers below keep their own copy of `category`, so they do not depend on `m_state`, which
// a reload may replace while the card is still shown.
QWidget* ProcedureCategoriesTab::parentCard(const QJsonObject& category, bool write)
{
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("categoryCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* header = new QHBoxLayout;
    auto* name = new QLabel(category.value(u"name").toString());
    // `QLabel` detects rich text by default, so a name containing markup would be rendered instead
    // of shown as typed.
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textRole", QStringLiteral("semibold"));
    header->addWidget(name);
    const JsonList children = toJsonList(category.value(u"children").toArray());
    // Three children show "3 sub". A category without any has no badge.
    if (!children.isEmpty())
        header->addWidget(new AppBadge(QStringLiteral("%1 sub").arg(children.size()), BadgeTone::neutral));
    const QJsonValue action = category.value(u"post_booking_action");
    // Both branches show the same label and tone. Users who may write get them as a menu button,
    // the others as a plain badge.
    if (write) {
        // Created without a parent: `actionMenuBadge` makes it a child of its button, which then
        // owns it.
        auto* menu = new QMenu;
        connect(menu->addAction(QStringLiteral("Execução de Serviço — abre o registro do serviço")),
            &QAction::triggered, this, [this, category] { setAction(category, QStringLiteral("execute_service")); });
        connect(menu->addAction(QStringLiteral("Prontuário — abre a ficha do paciente")), &QAction::triggered, this,
            [this, category] { setAction(category, QStringLiteral("open_record")); });
        header->addWidget(actionMenuBadge(action, menu));
    } else {
        header->addWidget(new AppBadge(postBookingLabel(action), postBookingTone(action)));
    }
    header->addStretch(1);
    if (write) {
        auto* addChild = new AppIconButton(AppIconKind::add, QStringLiteral("Nova subcategoria"));
        // The id of this category becomes the parent of the new one.
        connect(addChild, &QAbstractButton::clicked, this, [this, category] { create(idOf(category)); });
        header->addWidget(addChild);
    }
    column->addLayout(header);
    if (const std::optional<QString> defaults = categoryDefaultsText(category))
        column->addWidget(makeWrappedLabel(*defaults, nullptr));
    if (write) {
        // This is the row already placed in the column. Widgets added now still land at its right
        // end, after the icon for a new subcategory.
        auto* buttons = qobject_cast<QHBoxLayout*>(header);
        auto* editButton = new AppIconButton(AppIconKind::settings, QStringLiteral("Editar nome, duração e valor"));
        connect(editButton, &QAbstractButton::clicked, this, [this, category] { edit(category); });
        auto* deleteButton = new AppIconButton(AppIconKind::close, QStringLiteral("Excluir"));
        deleteButton->setIconName(QStringLiteral("delete"));
        // The button goes along so that `remove` can show its progress on it.
        connect(deleteButton, &QAbstractButton::clicked, this,
            [this, category, deleteButton] { remove(category, deleteButton); });
        buttons->addWidget(editButton);
        buttons->addWidget(deleteButton);
    }
    // The tree is drawn two levels deep: `childRow` does not look for children of its own.
    for (const QJsonObject& child : children)
        column->addWidget(childRow(child, write));
    card->setContent(content);
    return card;
}

// A row offers editing and deletion but no booking action and no further nesting. Its left margin
// sets it under the parent's name.
QWidget* ProcedureCategoriesTab::childRow(const QJsonObject& child, bool write)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("subcategoryRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 0, 0, 0);
    auto* arrow = new QLabel(row);
    arrow->setPixmap(iconPixmap(u"subdirectory_arrow_right", appColors().inkMuted, 16));
    layout->addWidget(arrow);
    auto* name = new QLabel(child.value(u"name").toString());
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name);
    if (const std::optional<QString> defaults = categoryDefaultsText(child))
        layout->addWidget(makeWrappedLabel(*defaults, nullptr));
    layout->addStretch(1);
    if (write) {
        auto* editButton
            = new AppIconButton(AppIconKind::settings, QStringLiteral("Editar nome, duração e valor"), row);
        connect(editButton, &QAbstractButton::clicked, this, [this, child] { edit(child); });
        auto* deleteButton = new AppIconButton(AppIconKind::close, QStringLiteral("Excluir"), row);
        deleteButton->setIconName(QStringLiteral("delete"));
        connect(deleteButton, &QAbstractButton::clicked, this,
            [this, child, deleteButton] { remove(child, deleteButton); });
        layout->addWidget(editButton);
        layout->addWidget(deleteButton);
    }
    return row;
}

// A change whose answer was lost may be stored: the tree shows what the service holds.
void ProcedureCategoriesTab::changeFailed(std::exception_ptr error)
{
    AppNotice::show(this, requestFailureNotice(QStringLiteral("Operação falhou"), error));
    // A plain refusal changed nothing, so the tree on screen still holds and is not read again.
    if (isOutcomeUnknown(error))
        load();
}

// `change` is called at once, and the task it returns is followed only as long as this tab exists.
// The callbacks use `this`, so they must not run after it is gone.
void ProcedureCategoriesTab::run(std::function<QCoro::Task<>()> change)
{
    whileAlive(
        this, change(), [this] { load(); }, [this](std::exception_ptr error) { changeFailed(error); });
}

// With a parent id the new entry is a subcategory, without one a top-level category. The title and
// the body both follow from that.
void ProcedureCategoriesTab::create(const std::optional<QString>& parentId)
{
    const QString title = parentId ? QStringLiteral("Nova subcategoria") : QStringLiteral("Nova categoria");
    // A category whose answer was lost may be stored: the tree is read again even when the prompt is left.
    const auto lost = std::make_shared<bool>(false);
    // May run several times, because a refused save leaves the dialog open for another try. `body`
    // is a copy, so the parent id is added to that attempt alone.
    CategorySave save = [parentId, lost](QJsonObject body) {
        if (parentId)
            body.insert("parent_id", *parentId);
        // The created record is not needed, as the tree is read again. `lost` is shared between
        // this function and the callback below, which reads it after the dialog has closed.
        return notingLostAnswer(
            discardValue(readProvider(procedureCatalogApiProvider).createProcedureCategory(body)), lost);
    };
    whileAlive(this, promptCategory(this, title, {}, std::move(save)), [this, lost](bool saved) {
        // Three endings: a save reloads, leaving after a lost answer reloads too, and a plain
        // cancel sends no request.
        if (saved || *lost)
            load();
    });
}

void ProcedureCategoriesTab::edit(const QJsonObject& category)
{
    const QString title
        = isSubcategory(category) ? QStringLiteral("Editar subcategoria") : QStringLiteral("Editar categoria");
    // Taken out as a copy, because `category` may belong to the handler of a card that a redraw
    // removes while the dialog is open.
    const QString id = idOf(category);
    // As a create: an edit whose answer was lost is read again even when the prompt is left.
    const auto lost = std::make_shared<bool>(false);
    // No parent id is added here, unlike in `create`: this dialog offers no way to move an entry.
    CategorySave save = [id, lost](QJsonObject body) {
        return notingLostAnswer(
            discardValue(readProvider(procedureCatalogApiProvider).updateProcedureCategory(id, body)), lost);
    };
    whileAlive(this, promptCategory(this, title, category, std::move(save)), [this, lost](bool saved) {
        if (saved || *lost)
            load();
    });
}

void ProcedureCategoriesTab::remove(const QJsonObject& category, QAbstractButton* button)
{
    // A subcategory counts as having no children. The number serves both the question and the
    // request: with 3 children the question is given 3 and `cascade` is true, with none it is
    // false.
    const qsizetype children = isSubcategory(category) ? 0 : category.value(u"children").toArray().size();
    const ConfirmOptions question { isSubcategory(category) ? QStringLiteral("Excluir subcategoria")
                                                            : QStringLiteral("Excluir categoria"),
        categoryDeleteQuestion(category, children), QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    const QString id = idOf(category);
    // The request is wrapped in a function, so it is created when the write is carried out and not
    // while the question is being asked.
    ConfirmedWrite write { question,
        [id, cascade = children > 0] {
            return readProvider(procedureCatalogApiProvider).deleteProcedureCategory(id, cascade);
        },
        [this] { load(); }, [this](std::exception_ptr error) { changeFailed(error); } };
    // Without a button the deletion still works and just shows no progress on one.
    if (button)
        write.busy = buttonBusy(button);
    confirmThenWriteOnce(this, m_deleting, id, std::move(write));
}

void ProcedureCategoriesTab::setAction(const QJsonObject& category, const QString& action)
{
    // Choosing the action already stored sends nothing. With "open_record" stored, picking it
    // again returns here, while "execute_service" goes on. A category with no action yet differs
    // from both, so either choice is sent.
    if (category.value(u"post_booking_action").toString() == action)
        return;
    const QString id = idOf(category);
    // The update carries this one key, so name, duration and price are not part of the request.
    run([id, action] {
        return discardValue(readProvider(procedureCatalogApiProvider)
                                .updateProcedureCategory(id, QJsonObject { { "post_booking_action", action } }));
    });
}

} // namespace oravela

#include "moc_procedure_categories_tab.cpp"
