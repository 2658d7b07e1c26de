/*
 * Lists the places where punching is allowed and lets the user add, edit or remove them. The list
 * lives in m_state, filled by load() or by the answer to a write, and render() rebuilds the whole
 * body from it after each change. Adding and editing go through the dialog and storeLocationsWith,
 * removing goes through remove() and saveList(). Both ways send the complete list and then show
 * the one the server returns. While a removal is being saved, m_saving keeps the buttons disabled.
 */
#include "features/time_clock/widgets/time_clock_location_settings.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/api/write_action.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_status.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_locations.h"
#include "features/time_clock/widgets/time_clock_location_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString locationsLoadFailed = QStringLiteral("Não foi possível carregar os locais do ponto.");

// A number is written in its shortest exact form without an exponent, so 150.0 reads "150" and
// 62.5 reads "62.5". A string is shown as it came, and a missing or null value gives an empty
// text.
QString radiusAsReceived(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return value.toString();
}

// The save of a dialog: the whole list with the record in place, then the stored list shown. The list the
// dialog was opened over stands in for a section closed meanwhile: the save replaces the clinic's whole set.
QCoro::Task<void> storeLocationsWith(
    QPointer<TimeClockLocationSettings> section, JsonList opened, QJsonObject record, std::optional<qsizetype> index)
{
    const JsonList changed = withTimeClockLocation(section ? section->locations() : opened, record, index);
    QCoro::Task<JsonList> saving = readProvider(timeClockApiProvider).saveTimeClockLocations(changed);
    // A failed save throws here and leaves through the task that `onSave` returned, so the dialog
    // gets the error and the section keeps its old list.
    JsonList stored = co_await std::move(saving);
    // The section is checked again because it may have been destroyed during the wait.
    if (section)
        section->storeList(std::move(stored));
}

} // namespace

TimeClockLocationSettings::TimeClockLocationSettings(QWidget* parent)
    : QWidget(parent)
    , m_create(new AppCreateButton(
          QStringLiteral("Novo local"), AppIconKind::addLocation, AppCreateButtonStyle::primary, true, this))
    , m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("timeClockLocationSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // On a narrow section "Novo local" goes under the title rather than squeezing it.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("timeClockLocationsHeader"));
    auto* headerRow = new FlowLayout(header, 12, 8, Qt::AlignJustify);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Locais para bater ponto"), header);
    title->setProperty("textRole", QStringLiteral("title"));
    headerRow->addWidget(title);
    m_create->setObjectName(QStringLiteral("timeClockNewLocation"));
    headerRow->addWidget(m_create);
    column->addWidget(header);
    column->addWidget(makeWrappedLabel(QStringLiteral("Cadastre um ou mais locais da clínica. Depois, escolha a regra "
                                                      "de localização em cada colaborador."),
        this, "muted"));
    // An equal minimum and maximum turn the bar into a busy indicator without a percentage, as the
    // length of a save is not known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->hide();
    column->addWidget(m_progress);
    m_bodySlot = new QVBoxLayout;
    m_bodySlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodySlot);
    connect(m_create, &QAbstractButton::clicked, this, [this] { edit(std::nullopt); });
    // This comes last because load() renders at once, and render() needs the button and the body
    // slot to exist.
    load();
}

TimeClockLocationSettings::~TimeClockLocationSettings() = default;

void TimeClockLocationSettings::load()
{
    // The callback ignores the exception it is given: render() reads the outcome from m_state, and
    // a failure shows there as the error body with its retry.
    loadInto(this, m_state, readProvider(timeClockApiProvider).getTimeClockLocations(),
        [this](std::exception_ptr) { render(); });
    render();
}

// Both write paths end here, so the server's answer becomes the shown list without another
// request.
void TimeClockLocationSettings::storeList(JsonList locations)
{
    // Newer than any load still on its way.
    const auto ticket = m_state.begin();
    m_state.succeed(ticket, std::move(locations));
    render();
}

void TimeClockLocationSettings::render()
{
    const PageStatus status = pageStatusOf(m_state, locations().isEmpty());
    // isLoading() is asked apart from the status, so a load under way disables the button whatever
    // body is shown. The size check stops at the maximum: a list that already holds
    // maxTimeClockLocations places cannot take another.
    m_create->setEnabled(status != PageStatus::loading && status != PageStatus::error && !m_state.isLoading()
        && !m_saving && locations().size() < maxTimeClockLocations);
    // The old body is hidden at once but deleted later, because render() can run inside a signal
    // of that same body: the retry of the error state calls load(), which renders. Deleting it
    // directly would destroy the sender while it is still emitting.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = buildBody();
    m_bodySlot->addWidget(m_body);
    m_body->show();
}

QWidget* TimeClockLocationSettings::buildBody()
{
    switch (pageStatusOf(m_state, locations().isEmpty())) {
    case PageStatus::loading:
        return LoadingState::list(2, true, this);
    case PageStatus::error: {
        auto* error = new ErrorState(locationsLoadFailed, this);
        connect(error, &ErrorState::retryRequested, this, &TimeClockLocationSettings::load);
        return error;
    }
    case PageStatus::empty: {
        auto* card = new AppSurfaceCard(this);
        auto* empty = new EmptyState(QStringLiteral("Nenhum local cadastrado"),
            QStringLiteral("Use “Novo local” para definir onde é permitido bater ponto."));
        empty->setIconName(QStringLiteral("add_location"));
        card->setContent(empty);
        return card;
    }
    // Data leaves the switch for the list below. Without a default case, a compiler that checks
    // enum switches can point out a status that is not handled.
    case PageStatus::data:
        break;
    }
    return buildList(locations());
}

QWidget* TimeClockLocationSettings::buildList(const JsonList& places)
{
    auto* card = new AppSurfaceCard(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Dividers go only between places, so three places get two. The index handed on is the
    // position in the stored list, which edit() and remove() use to find the record again.
    for (qsizetype index = 0; index < places.size(); ++index) {
        if (index > 0)
            column->addWidget(new DividerLine(content));
        column->addWidget(buildPlace(places[index], index, content));
    }
    card->setContent(content);
    return card;
}

QWidget* TimeClockLocationSettings::buildPlace(const QJsonObject& place, qsizetype index, QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("timeClockLocationBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* name = new QLabel(place.value(u"name").toString(), block);
    // The name is typed text: without this, QLabel could take one such as "<b>A</b>" for markup
    // instead of showing it as written.
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(name);
    const QString address = place.value(u"address").toString();
    if (!address.isEmpty())
        column->addWidget(makeWrappedLabel(address, block, "muted"));
    auto* radius = new QLabel(
        QStringLiteral("Raio permitido: ") + radiusAsReceived(place.value(u"radius_meters")) + QStringLiteral(" m"),
        block);
    radius->setTextFormat(Qt::PlainText);
    column->addWidget(radius);
    auto* actions = new QHBoxLayout;
    auto* editButton = makeOutlinedButton(QStringLiteral("Editar local"), block);
    editButton->setIcon(themedIcon(QStringLiteral("edit_location"), currentAccent().primary));
    auto* removeButton = makeTextButton(QStringLiteral("Remover local"), block);
    removeButton->setIcon(themedIcon(QStringLiteral("delete"), currentAccent().primary));
    // m_saving is read only while the block is built, so a change of it reaches these buttons
    // through a new render.
    editButton->setEnabled(!m_saving);
    removeButton->setEnabled(!m_saving);
    // The captured index fits the list this body was built from; load() and storeList() render
    // anew, which replaces the buttons and their indexes together.
    connect(editButton, &QPushButton::clicked, this, [this, index] { edit(index); });
    connect(removeButton, &QPushButton::clicked, this, [this, index] { remove(index); });
    actions->addWidget(editButton);
    actions->addWidget(removeButton);
    actions->addStretch(1);
    column->addLayout(actions);
    return block;
}

// No index adds a place, an index edits the one at that position. With three places, index 2 opens
// the dialog on the third, while no index opens it blank.
void TimeClockLocationSettings::edit(std::optional<qsizetype> index)
{
    const JsonList places = locations();
    const std::optional<QJsonObject> initial
        = index && *index < places.size() ? std::optional(places[*index]) : std::nullopt;
    const QPointer<TimeClockLocationSettings> self(this);
    // The callback holds its own copy of the list and a guarded pointer instead of `this`, since a
    // save may still be running after the section is gone.
    const TimeClockLocationDialog::OnSave onSave = [self, places, index](QJsonObject record) {
        return storeLocationsWith(self, places, std::move(record), index);
    };
    // A saved end needs no reload, as storeLocationsWith has already put the stored list in place.
    // A dialog that was simply cancelled changes nothing.
    whileAlive(this, showTimeClockLocationDialog(this, initial, onSave), [this](FormDialogEnd end) {
        if (end == FormDialogEnd::saved)
            AppNotice::show(this, QStringLiteral("Local de ponto salvo."));
        // Left after a lost answer: the list may be stored, so it is read again to show where it stands.
        if (end == FormDialogEnd::unconfirmed)
            load();
    });
}

// Asks first, then saves the list without the chosen place. The click handler drops the returned
// task, which works because a QCoro task starts running when it is called and does not wait to be
// awaited.
QCoro::Task<void> TimeClockLocationSettings::remove(qsizetype index)
{
    const JsonList places = locations();
    if (index < 0 || index >= places.size() || m_saving)
        co_return;
    const ConfirmOptions question { .title = QStringLiteral("Remover local de ponto?"),
        .message = QStringLiteral("“") + places[index].value(u"name").toString()
            + QStringLiteral("” deixará de ser um local permitido. As batidas já registradas serão mantidas."),
        .confirmLabel = QStringLiteral("Remover") };
    QPointer<TimeClockLocationSettings> self(this);
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    // The section may be destroyed while the question is open, so no member may be touched before
    // this check. The list and the index stay usable, being kept in the coroutine itself.
    if (!self || !confirmed)
        co_return;
    // The entry comes out of the same copy that gave the question its name: from A, B, C with
    // index 1, the list sent is A, C.
    JsonList kept = places;
    kept.removeAt(index);
    QCoro::Task<void> saving = saveList(std::move(kept));
    co_await std::move(saving);
}

QCoro::Task<void> TimeClockLocationSettings::saveList(JsonList places)
{
    QPointer<TimeClockLocationSettings> self(this);
    setSaving(true);
    try {
        std::optional<QCoro::Task<JsonList>> saving;
        {
            // The guard covers only the making of the request: it ends with this block, before the
            // wait begins, and the optional carries the task out. The list is passed without a
            // move because the catch block needs it again.
            const WriteActionGuard keys(m_removeWrites.begin(places));
            saving.emplace(readProvider(timeClockApiProvider).saveTimeClockLocations(places));
        }
        JsonList stored = co_await std::move(*saving);
        if (!self)
            co_return;
        // No wait lies between these two calls, so the old list with its buttons enabled again is
        // replaced before the user can click on it.
        setSaving(false);
        storeList(std::move(stored));
        AppNotice::show(this, QStringLiteral("Local de ponto removido."));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The wait can also end in an error after the section is gone, and then m_removeWrites is
        // gone with it.
        if (!self)
            co_return;
        m_removeWrites.failed(places, error);
        // m_state was not touched by the failed save, so this render shows the place still in the
        // list, with its buttons enabled again.
        setSaving(false);
        AppNotice::show(this,
            timeClockWriteErrorText(error, QStringLiteral("Não foi possível salvar os locais. Tente novamente.")));
        // The list may be stored though its answer was lost: it is read again to show where it stands.
        if (isOutcomeUnknown(error))
            load();
    }
}

// The flag is set before render(), which builds the buttons from it; in the other order they would
// keep the previous state.
void TimeClockLocationSettings::setSaving(bool saving)
{
    m_saving = saving;
    m_progress->setVisible(saving);
    render();
}

} // namespace oravela

#include "moc_time_clock_location_settings.cpp"
