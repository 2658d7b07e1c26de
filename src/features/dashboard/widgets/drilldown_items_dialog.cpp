/*
 * Shows a dialog with a list of JSON items, flat or in tabs, whose rows open a page, unfold a
 * details table or carry action buttons. The constructor builds the fixed parts, and rebuild()
 * fills the list host from m_inputs, first then and again after each replace(). Buttons and status
 * pills lead to runAction and changeStatus, coroutines that check the dialog still exists after
 * each wait. A dismissed draft or a changed status closes the dialog with true, while a change
 * whose answer was lost is noted in m_answerLost, which show() shares with runFormDialog.
 */
#include "features/dashboard/widgets/drilldown_items_dialog.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/file/file_api.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "features/appointment_detail/agenda_status_chip_view.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// The id may be text or a number in the JSON: "42" and 42 both give "42". Any other type, null
// included, gives an empty string, which the callers take as no id and send nothing.
QString drilldownIdText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(jsonWholePart(value).value_or(0));
    return {};
}

// The kind wins over the icon: a send_confirmation action marked "record" still gets the send
// icon. An unknown or absent icon falls to open_in_new.
QString drilldownActionIcon(const QJsonObject& action)
{
    if (readText(action, u"kind") == u"send_confirmation")
        return QStringLiteral("send");
    const QString icon = readText(action, u"icon");
    if (icon == u"record")
        return QStringLiteral("folder_shared");
    if (icon == u"agenda")
        return QStringLiteral("calendar_month");
    return QStringLiteral("open_in_new");
}

// A value that is not an array gives an empty list, and entries that are not objects are passed
// over: an array of one object, a null and a 3 gives one map.
JsonList drilldownMaps(const QJsonValue& value)
{
    JsonList maps;
    for (const QJsonValue& item : value.toArray()) {
        if (item.isObject())
            maps.append(item.toObject());
    }
    return maps;
}

// Null and missing cells are blank. Numbers and booleans go through QVariant, so 12.5 gives "12.5"
// and true gives "true"; a nested array or object gives an empty string.
QString drilldownCellText(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return {};
    if (value.isString())
        return value.toString();
    return value.toVariant().toString();
}

} // namespace

DrilldownItemsDialog::DrilldownItemsDialog(QWidget* context, DrilldownInputs inputs)
    : AppDialog(dialogParentFor(context))
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("drilldownItemsDialog"));
    setMinimumWidth(m_inputs.tabs.isEmpty() ? 420 : 520);
    resize(m_inputs.tabs.isEmpty() ? 420 : 520, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);
    // The description icon stays when the caller names no icon of its own.
    AppDialogTitle* title = dialogTitleWithIcon(AppIconKind::description, m_inputs.title, m_inputs.color, this);
    if (!m_inputs.iconName.isEmpty())
        title->setNamedIcon(m_inputs.iconName, m_inputs.color);
    layout->addWidget(title);
    m_summary = dashboardMuted(m_inputs.summary, this);
    layout->addWidget(m_summary);
    if (m_inputs.searchable) {
        m_search = new FilterBarSearchField(this);
        m_search->setObjectName(QStringLiteral("drilldownSearch"));
        m_search->setPlaceholderText(QStringLiteral("Buscar"));
        // Text typed in the search is no edit to be saved, so it must not count as a change when
        // the dialog is closed.
        ignoreForUnsavedChanges(m_search);
        m_search->setAccessibleName(QStringLiteral("Buscar"));
        connect(m_search, &FilterBarSearchField::clearRequested, m_search, &QLineEdit::clear);
        layout->addWidget(m_search);
        m_progress = new QProgressBar(this);
        // A range of 0 to 0 makes the bar a busy indicator that moves without a percentage.
        m_progress->setRange(0, 0);
        m_progress->setFixedHeight(2);
        m_progress->setTextVisible(false);
        // The hidden bar keeps its 2 px, so the list below does not jump when a search starts or
        // ends.
        auto policy = m_progress->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        m_progress->setSizePolicy(policy);
        m_progress->hide();
        layout->addWidget(m_progress);
    }
    // The rows live in a host of their own, so rebuild() can empty it without touching the title,
    // search field or buttons.
    m_listHost = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_listHost, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, [this] { forceReject(); });
    buttons->addWidget(close);
    m_routeButton = makeFilledButton(m_inputs.actionLabel, this);
    // The route is read at the click, not copied here, so the button follows the one last given to
    // replace().
    connect(m_routeButton, &QPushButton::clicked, this, [this] { goTo(m_inputs.route); });
    buttons->addWidget(m_routeButton);
    layout->addLayout(buttons);
    // Has to come last: it uses the summary, the route button and the list layout without testing
    // them for null. Only the search field may be missing.
    rebuild();
}

// Gives nullopt when the dialog was left with nothing to reload, and true for the other ends.
QCoro::Task<std::optional<bool>> DrilldownItemsDialog::show(QWidget* context, DrilldownInputs inputs)
{
    auto* dialog = new DrilldownItemsDialog(context, std::move(inputs));
    // The flag is handed over before the wait and may be set later by tellChangeFailure, while the
    // dialog is open.
    auto task = runFormDialog(dialog, dialogKey, dialog->m_answerLost);
    const FormDialogEnd end = co_await std::move(task);
    // Left after a change whose answer was lost, the list behind is read again: the change may be stored.
    if (end == FormDialogEnd::left)
        co_return std::nullopt;
    co_return true;
}

// Tabs holding 0, 0 and 4 items give index 2. When all are empty, or there are no tabs, the answer
// is 0.
int DrilldownItemsDialog::firstTabWithItems(const JsonList& tabs)
{
    for (int i = 0; i < tabs.size(); ++i) {
        if (!tabs[i].value(u"items").toArray().isEmpty())
            return i;
    }
    return 0;
}

// Takes over the texts, items, route and phase. The tabs, icon, colour and the choice of having a
// search field stay as constructed. The field itself is not rebuilt, so what the user typed
// survives a new result.
void DrilldownItemsDialog::replace(DrilldownInputs inputs)
{
    m_inputs.title = inputs.title;
    m_inputs.summary = inputs.summary;
    m_inputs.items = inputs.items;
    m_inputs.route = inputs.route;
    m_inputs.emptyText = inputs.emptyText;
    m_inputs.actionLabel = inputs.actionLabel;
    m_inputs.phase = inputs.phase;
    rebuild();
}

void DrilldownItemsDialog::setLoading(bool loading)
{
    // The bar exists only in a searchable dialog. During the first load the spinner already shows
    // the wait, so the bar stays hidden even when loading is true.
    if (m_progress)
        m_progress->setVisible(loading && m_inputs.phase == DrilldownPhase::shown);
}

// Sets the summary, button and search field for the current phase, then replaces the whole content
// of the list host by a spinner, a flat list or tabs.
void DrilldownItemsDialog::rebuild()
{
    m_summary->setText(m_inputs.summary);
    m_summary->setVisible(!m_inputs.summary.isEmpty());
    m_routeButton->setText(m_inputs.actionLabel);
    m_routeButton->setVisible(!m_inputs.route.isEmpty());
    // takeAt hands over the item, and deleting an item does not delete its widget, so both are
    // deleted here. A stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_search)
        m_search->setVisible(m_inputs.phase == DrilldownPhase::shown);
    if (m_inputs.phase == DrilldownPhase::firstLoad) {
        // Has to follow the setVisible above, which shows the button again whenever a route is
        // already known.
        m_routeButton->hide();
        m_listLayout->addWidget(buildSpinner(m_listHost));
        m_listLayout->addStretch(1);
        return;
    }
    if (m_inputs.tabs.isEmpty()) {
        m_listLayout->addWidget(buildList(m_inputs.items, m_listHost));
        // Rows drawn after the buttons, or again after a search, are walked before "Fechar".
        keepTabStopsInPlace(m_listHost);
        return;
    }
    auto* tabs = new QTabWidget(m_listHost);
    tabs->setObjectName(QStringLiteral("drilldownTabs"));
    // Up to three tabs share the bar's width; from four the bar scrolls, its tabs from the left.
    const bool shared = m_inputs.tabs.size() <= 3;
    tabs->setUsesScrollButtons(!shared);
    tabs->setDocumentMode(true);
    tabs->tabBar()->setExpanding(shared);
    for (const QJsonObject& tab : m_inputs.tabs) {
        const JsonList items = drilldownMaps(tab.value(u"items"));
        // The tab's own count wins, as it may exceed the rows sent: a count of 40 with 10 items
        // shows "(40)", and without a count the same tab shows "(10)".
        const qint64 count = jsonWholePart(tab.value(u"count")).value_or(items.size());
        tabs->addTab(buildList(items, tabs),
            readText(tab, u"label") + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    }
    // Set after the tabs are added, since QTabWidget ignores an index that does not exist yet.
    tabs->setCurrentIndex(firstTabWithItems(m_inputs.tabs));
    tabs->setMaximumHeight(420);
    m_listLayout->addWidget(tabs);
    keepTabStopsInPlace(m_listHost);
}

QWidget* DrilldownItemsDialog::buildSpinner(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("drilldownFirstLoad"));
    box->setFixedHeight(96);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(new BusySpinner(28, appColors().sage700, box), 0, Qt::AlignCenter);
    return box;
}

// Each list has its own scroll area, so every tab scrolls by itself. An empty list shows the
// inputs' empty text in place of rows.
QWidget* DrilldownItemsDialog::buildList(const JsonList& items, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the viewport's width, so long labels wrap to it; otherwise it would keep the
    // width of its own hint.
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (items.isEmpty()) {
        QLabel* empty = dashboardMuted(m_inputs.emptyText, list);
        empty->setObjectName(QStringLiteral("drilldownEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 24);
        layout->addWidget(empty);
    }
    for (const QJsonObject& item : items)
        layout->addWidget(buildTile(item, list));
    // Takes the spare height, so a few rows stay at the top instead of spreading out.
    layout->addStretch(1);
    // The scroll area becomes the owner here, which is why the list was made without a parent.
    scroll->setWidget(list);
    return scroll;
}

// Builds one row: icon, then title, message and inline parts, then the trailing parts. Details win
// over a route: an item with both unfolds its table when clicked and does not navigate.
QWidget* DrilldownItemsDialog::buildTile(const QJsonObject& item, QWidget* parent)
{
    // The row is clicked as a whole: it opens its route, or, with details, opens and closes their table.
    auto* tile = new PressableWidget(parent);
    tile->setObjectName(QStringLiteral("drilldownTile"));
    auto* outer = new QVBoxLayout(tile);
    outer->setContentsMargins(0, 8, 0, 8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(dashboardIcon(m_inputs.iconName, m_inputs.color, 20, tile), 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    QLabel* label = makeWrappedLabel(readText(item, u"label"), tile);
    // Starts from the label's own font, so only the weight differs and the family and size are
    // kept.
    QFont bold = label->font();
    bold.setWeight(QFont::DemiBold);
    label->setFont(bold);
    text->addWidget(label);
    const QString message = readText(item, u"message");
    if (!message.isEmpty())
        text->addWidget(dashboardMuted(message, tile));
    const JsonList actions = drilldownMaps(item.value(u"actions"));
    auto* inlineRow = new QHBoxLayout;
    inlineRow->setSpacing(4);
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(4);
    const QString badge = readText(item, u"badge");
    // In a narrow window the badge joins the line under the title, leaving the title its width.
    const QWidget* window = parentWidget() ? parentWidget()->window() : this;
    // The width tested is that of the window behind the dialog, or the dialog's own when it has no
    // parent. At 479 px a badge goes under the title; at 480 it stays at the row's end.
    const bool narrow = !badge.isEmpty() && window->width() < 480;
    if (!badge.isEmpty()) {
        auto* status = new StatusBadge(badge, badgeToneFromColorName(readText(item, u"badge_color")), {}, tile);
        (narrow ? inlineRow : trailing)->addWidget(status);
    }
    for (const QJsonObject& action : actions) {
        // Status pills and text buttons need width, so they go under the title; icon buttons go to
        // the end of the row.
        const bool inlineAction = readText(action, u"kind") == u"status" || readText(action, u"button") == u"text";
        (inlineAction ? inlineRow : trailing)->addWidget(actionButton(action, tile));
    }
    inlineRow->addStretch(1);
    text->addLayout(inlineRow);
    row->addLayout(text, 1);
    const std::optional<QString> route = readOptionalText(item, u"route");
    // Missing and empty routes are treated alike, so such a row gets neither the hand cursor nor a
    // click that navigates.
    const bool routed = route && !route->isEmpty();
    QWidget* detailsBox = buildDetails(item, tile);
    // The "Abrir" button is added only when the row has no action and no details arrow.
    if (actions.isEmpty() && !detailsBox && routed) {
        auto* open = new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Abrir"), tile, 18, 32);
        connect(open, &QAbstractButton::clicked, this, [this, target = *route] { goTo(target); });
        trailing->addWidget(open);
    }
    AppIconButton* expand = nullptr;
    if (detailsBox) {
        expand = new AppIconButton(AppIconKind::expandMore, QStringLiteral("Detalhes"), tile, 20, 32);
        expand->setObjectName(QStringLiteral("drilldownExpand"));
        trailing->addWidget(expand);
    }
    row->addLayout(trailing);
    outer->addLayout(row);
    if (detailsBox) {
        outer->addWidget(detailsBox);
        // isHidden tells whether the box itself was hidden, whereas isVisible would also be false
        // while an ancestor is not shown. The box starts hidden, so the first click opens it.
        const auto toggle = [detailsBox, expand] {
            const bool open = detailsBox->isHidden();
            detailsBox->setVisible(open);
            expand->setIconKind(open ? AppIconKind::expandLess : AppIconKind::expandMore);
        };
        // The tile is the context of both connections and the parent of the box and the arrow, so
        // the captured pointers are not used after it is gone.
        connect(expand, &QAbstractButton::clicked, tile, toggle);
        connect(tile, &PressableWidget::clicked, tile, toggle);
    } else if (routed) {
        tile->setCursor(Qt::PointingHandCursor);
        // With actions in the row there is no "Abrir" button: the row itself takes Tab and Enter.
        if (!actions.isEmpty()) {
            tile->setFocusRing(currentAccent().focus);
            tile->setAccessibleName(readText(item, u"label"));
        }
        // The target is copied because the route read above is a local that ends with this method.
        connect(tile, &PressableWidget::clicked, this, [this, target = *route] { goTo(target); });
    }
    return tile;
}

// Returns null when no line is an array, and buildTile then adds no arrow: ["a"] gives no box,
// [["a"]] gives one with a single cell.
QWidget* DrilldownItemsDialog::buildDetails(const QJsonObject& item, QWidget* parent) const
{
    const QJsonArray details = item.value(u"details").toArray();
    const bool anyLine
        = std::any_of(details.begin(), details.end(), [](const QJsonValue& line) { return line.isArray(); });
    if (!anyLine)
        return nullptr;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("drilldownDetails"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(32, 4, 0, 0);
    const QStringList columns = readTexts(item, u"details_columns");
    int line = 0;
    int widest = int(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        grid->addWidget(dashboardMuted(columns[c], box), line, c, c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    if (!columns.isEmpty())
        ++line;
    for (const QJsonValue& detail : details) {
        if (!detail.isArray())
            continue;
        const QJsonArray values = detail.toArray();
        // Headings fix the number of cells: under 3 headings, a line of 2 values gets a blank
        // third cell and a line of 5 loses its last two. Without headings each line keeps its own
        // length.
        const int cells = columns.isEmpty() ? int(values.size()) : int(columns.size());
        widest = std::max(widest, cells);
        for (int c = 0; c < cells; ++c)
            grid->addWidget(makeWrappedLabel(c < values.size() ? drilldownCellText(values[c]) : QString(), box), line,
                c, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        ++line;
    }
    // The first column takes the free width three to one against the fourth on; the second and third fit.
    grid->setColumnStretch(0, 3);
    // With 5 columns, indexes 3 and 4 get a stretch of 1; with 3 or fewer the loop does nothing.
    for (int c = 3; c < widest; ++c)
        grid->setColumnStretch(c, 1);
    // Starts closed, which is the state the toggle in buildTile reads on the first click.
    box->hide();
    return box;
}

// A status action becomes a pill that reports to changeStatus. The others become an outlined
// button (text with primary emphasis), a text button or, for anything else, an icon button, and
// all three run runAction.
QWidget* DrilldownItemsDialog::actionButton(const QJsonObject& action, QWidget* parent)
{
    const QString label = readText(action, u"label");
    if (readText(action, u"kind") == u"status") {
        // The agenda's own pill: its long label, an arrow, and its status menu.
        auto* chip = new AgendaStatusChip(readOptionalText(action, u"status"), parent);
        chip->setObjectName(QStringLiteral("drilldownStatusChip"));
        chip->setChangeable(true);
        chip->setShowArrow(true);
        connect(chip, &AgendaStatusChip::statusChanged, this,
            [this, action, chip](const QString& code) { changeStatus(action, code, chip); });
        return chip;
    }
    QAbstractButton* button = nullptr;
    if (readText(action, u"button") == u"text" && readText(action, u"emphasis") == u"primary") {
        button = makeOutlinedButton(label, parent);
        button->setIcon(themedIcon(drilldownActionIcon(action), appColors().sage700));
        button->setIconSize(QSize(18, 18));
    } else if (readText(action, u"button") == u"text") {
        button = makeTextButton(label, parent);
    } else {
        auto* icon = new AppIconButton(AppIconKind::openInNew, label, parent, 18, 32);
        icon->setIconName(drilldownActionIcon(action));
        button = icon;
    }
    // The handler holds its own copy of the action and a guarded pointer to the button, since a
    // rebuild may delete the row while a request is still waiting.
    connect(button, &QAbstractButton::clicked, this,
        [this, action, pressed = QPointer<QAbstractButton>(button)] { runAction(action, pressed); });
    return button;
}

void DrilldownItemsDialog::goTo(const QString& route)
{
    // Only pages of the application: a route from the service never opens anything else.
    const std::optional<QString> location = DashboardOverviewRules::internalRoute(route);
    if (!location)
        return;
    // The dialog closes before the page changes, so it does not stay open over the new page. After
    // forceReject only locals and the router are used, so the navigation does not depend on the
    // dialog still existing.
    AppRouter& router = readProvider(appRouterProvider);
    forceReject();
    router.go(*location);
}

// The arguments are taken by value because the coroutine goes on after its caller has returned,
// when references could dangle. An action without a kind counts as a route, and an unknown kind
// also ends at the route, if it has one.
QCoro::Task<> DrilldownItemsDialog::runAction(QJsonObject action, QPointer<QAbstractButton> pressed)
{
    QPointer<DrilldownItemsDialog> self(this);
    const QString kind = readText(action, u"kind", QStringLiteral("route"));
    // A request's button takes no second click while it travels: a double click would send it twice.
    const bool sends = kind == u"dismiss_draft" || kind == u"send_confirmation";
    if (sends && pressed)
        pressed->setEnabled(false);
    // Runs on each way out, early returns and failures included, so the button is not left
    // disabled. The guarded pointer covers a button deleted during the wait.
    auto done = qScopeGuard([pressed, sends] {
        if (sends && pressed)
            pressed->setEnabled(true);
    });
    if (kind == u"dismiss_draft") {
        try {
            auto dismiss = readProvider(fileApiProvider)
                               .dismissEditorDraft(readText(action, u"context"), readText(action, u"scope"));
            co_await std::move(dismiss);
            if (!self)
                co_return;
            // The notice comes before closing, while the dialog is still there to be its context.
            AppNotice::show(this, QStringLiteral("Aviso removido. O rascunho continua guardado."));
            closeWith(true);
        } catch (...) {
            if (self)
                tellChangeFailure(
                    std::current_exception(), QString::fromUtf8("Não foi possível remover o aviso agora."));
        }
        co_return;
    }
    if (kind == u"send_confirmation") {
        const QString id = drilldownIdText(action.value(u"appointment_id"));
        // Without an id nothing is sent, and the guard above enables the button again.
        if (id.isEmpty())
            co_return;
        std::optional<QString> text;
        try {
            // The optional lets the task outlive the inner block. The key guard is needed while
            // the request is made and is released before the wait, so it is not held while other
            // code runs.
            std::optional<QCoro::Task<RefusableReply>> send;
            {
                const WriteActionGuard keys(m_confirmations.begin(id));
                send.emplace(readProvider(appointmentApiProvider).sendAppointmentConfirmation(id));
            }
            const RefusableReply reply = co_await std::move(*send);
            text = readText(reply.reply, u"message", QString::fromUtf8("Confirmação enviada."));
        } catch (...) {
            // The message may have gone out though its answer was lost: sending it again uses the first key.
            const std::exception_ptr error = std::current_exception();
            // m_confirmations belongs to the dialog, so it can be told of the failure only while
            // the dialog exists; the error text below needs no such test.
            if (self)
                m_confirmations.failed(id, error);
            text = refusedOrUnconfirmed(error, QString::fromUtf8("Não foi possível enviar a confirmação agora."));
        }
        // Success and failure both end here with a notice, and the dialog stays open, unlike after
        // a dismissed draft or a changed status.
        if (self)
            AppNotice::show(this, *text);
        co_return;
    }
    const std::optional<QString> route = readOptionalText(action, u"route");
    if (route && !route->isEmpty())
        goTo(*route);
}

// Sends the status picked in a pill, asking first when it is a cancellation. Success closes the
// dialog with true; a failure leaves it open with the pill enabled again.
QCoro::Task<> DrilldownItemsDialog::changeStatus(QJsonObject action, QString status, QPointer<QWidget> chip)
{
    QPointer<DrilldownItemsDialog> self(this);
    const QString id = drilldownIdText(action.value(u"appointment_id"));
    // Picking the status the action already carries sends nothing.
    if (id.isEmpty() || status == readText(action, u"status"))
        co_return;
    // The pill opens no second menu until this change is answered: a second pick would send a second change.
    if (chip)
        chip->setEnabled(false);
    // Also covers the answer "Não" below: the pill was disabled before the question and must work
    // again after it.
    auto done = qScopeGuard([chip] {
        if (chip)
            chip->setEnabled(true);
    });
    if (status == u"cancelled") {
        auto ask = confirmAction(this,
            { QStringLiteral("Cancelar agendamento"), QStringLiteral("Deseja cancelar este agendamento?"),
                QStringLiteral("Sim, cancelar"), QString::fromUtf8("Não") });
        const bool yes = co_await std::move(ask);
        // The dialog may have gone while the question was open, so a yes alone is not enough to go
        // on.
        if (!yes || !self)
            co_return;
    }
    try {
        // Only the status is put in the request, so no other field is sent from what may be an
        // older copy of the appointment.
        auto update = readProvider(appointmentApiProvider).updateAppointment(id, QJsonObject { { "status", status } });
        co_await std::move(update);
        if (!self)
            co_return;
        AppNotice::show(this, QStringLiteral("Status atualizado"));
        closeWith(true);
    } catch (...) {
        if (self)
            tellChangeFailure(std::current_exception(), QString::fromUtf8("Não foi possível trocar o status agora."));
    }
}

// A refused change leaves the flag alone, while an unknown outcome sets it. It is not cleared
// here, so a later refusal does not hide that an earlier change may have been stored.
void DrilldownItemsDialog::tellChangeFailure(std::exception_ptr error, const QString& fallback)
{
    // The error is examined first because the call below moves it away.
    if (isOutcomeUnknown(error))
        *m_answerLost = true;
    AppNotice::show(this, refusedOrUnconfirmed(std::move(error), fallback));
}

} // namespace oravela

#include "moc_drilldown_items_dialog.cpp"
