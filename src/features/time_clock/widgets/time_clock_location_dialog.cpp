/*
 * Edits one clock-in location: name, address, radius and a pin given by map, device position or
 * typed coordinates. The latitude and longitude texts are the single source for the pin; a map tap
 * and locate() write them through setPoint(), and redrawMap() reads them back. Saving and locating
 * exclude each other through m_saving and m_locating, from which setLocating() works out the
 * button states. save() validates, builds a record with a stable id and gives it to the caller's
 * callback through m_saveAction.
 */
#include "features/time_clock/widgets/time_clock_location_dialog.h"

#include "core/async/while_alive.h"
#include "core/geo/geolocation.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_locations.h"
#include "features/time_clock/widgets/time_clock_location_map.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

const QString locationSaveFallback
    = QStringLiteral("Não foi possível salvar o local. Seus dados foram mantidos; tente novamente.");

// Starts hidden, so an error that is not there takes no room; showLocationText() reveals it.
QLabel* locationErrorLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("danger"));
    label->hide();
    return label;
}

// Empty text hides the label, so passing {} is how a message is cleared.
void showLocationText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

TimeClockLocationDialog::TimeClockLocationDialog(QWidget* context, std::optional<QJsonObject> initial, OnSave onSave)
    : AppFormDialog(context,
        new AppDialogTitle(initial ? QStringLiteral("Editar local de ponto") : QStringLiteral("Novo local de ponto")),
        Sizing { .baseWidth = 760, .cap = 1100 })
    , m_initial(std::move(initial))
    , m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("timeClockLocationDialog"));
    m_title = dialogTitle();
    // Reads m_initial, because the constructor's parameter has already been moved from. Without a
    // location this gives the starting texts of a new one.
    const TimeClockLocationForm start = timeClockLocationFormOf(m_initial);
    m_saveError = locationErrorLabel(QStringLiteral("timeClockLocationSaveError"));
    fields()->addFullWidthField(m_saveError);
    m_name
        = addTextField(QStringLiteral("time-clock-location-name"), QStringLiteral("Nome do local"), start.name, false);
    m_name->setPlaceholderText(QStringLiteral("Ex.: Clínica Centro"));
    m_radius = addTextField(
        QStringLiteral("time-clock-location-radius"), QStringLiteral("Raio permitido (metros)"), start.radius, false);
    // This limits typing to five digits and also accepts an empty field. It lets 99999 through;
    // locationRadiusError judges the value when the form is validated.
    m_radius->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), m_radius));
    m_radius->setInputMethodHints(Qt::ImhDigitsOnly);
    m_address = addTextField(QStringLiteral("time-clock-location-address"),
        QStringLiteral("Endereço ou referência (opcional)"), start.address, true);
    addLocateRow();
    addMapBlock();
    m_latitude = addTextField(
        QStringLiteral("time-clock-location-latitude"), QStringLiteral("Latitude"), start.latitude, false);
    m_longitude = addTextField(
        QStringLiteral("time-clock-location-longitude"), QStringLiteral("Longitude"), start.longitude, false);
    for (QLineEdit* coordinate : { m_latitude, m_longitude })
        coordinate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Needs the five fields and the map to exist, as it looks up their frames and connects their
    // changes to redrawMap().
    addValidators();

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_cancel->setObjectName(QStringLiteral("timeClockLocationCancel"));
    m_saveButton = makeFilledButton(QStringLiteral("Salvar local"));
    m_saveButton->setObjectName(QStringLiteral("timeClockLocationSave"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &TimeClockLocationDialog::save);
    setActions({ m_cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar local"));
    // The failure text goes to m_saveError at the top of the form instead of a notice.
    m_saveAction->setFailureNoticeShown(false);
    m_saveAction->setSavingLabel(QStringLiteral("Salvando..."));
    m_saveAction->setFailureWording(
        [](std::exception_ptr error) { return timeClockErrorText(error, locationSaveFallback); });
    m_saveAction->lockWhileSaving({ m_cancel, m_locate, m_name, m_radius, m_address, m_latitude, m_longitude });
    connect(m_saveAction, &SaveAction::savingChanged, this, &TimeClockLocationDialog::setFormSaving);
    connect(m_saveAction, &SaveAction::failed, this,
        [this](const QString& reason) { showLocationText(m_saveError, reason); });
    // Puts an edited location's pin on the map; the texts were set before textChanged was
    // connected, so no signal has done it.
    redrawMap();
    // Focus is set once the event loop runs again, after the constructor. With m_name as context
    // the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

TimeClockLocationDialog::~TimeClockLocationDialog() = default;

// Makes a field in its labelled frame and returns the inner edit. addValidators() finds the frame
// through the edit's parentWidget(), so the edit must remain a direct child of it.
QLineEdit* TimeClockLocationDialog::addTextField(
    const QString& key, const QString& label, const QString& text, bool fullRow)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(key);
    auto* frame = new AppFieldFrame(label, edit);
    if (fullRow)
        fields()->addFullWidthField(frame);
    else
        fields()->addField(frame);
    return edit;
}

void TimeClockLocationDialog::addValidators()
{
    const auto validate = [](QLineEdit* edit, std::optional<QString> (*rule)(const QString&)) {
        // The rule receives the text at the time of validation, not the text present now.
        qobject_cast<AppFieldFrame*>(edit->parentWidget())->setValidator([edit, rule] { return rule(edit->text()); });
    };
    validate(m_name, &locationNameError);
    validate(m_radius, &locationRadiusError);
    validate(m_address, &locationAddressError);
    validate(m_latitude, &locationLatitudeError);
    validate(m_longitude, &locationLongitudeError);
    auto* radiusFrame = qobject_cast<AppFieldFrame*>(m_radius->parentWidget());
    radiusFrame->setHelperText(QStringLiteral("Distância a partir do alfinete: de 10 a 5.000 m."));
    qobject_cast<AppFieldFrame*>(m_address->parentWidget())
        ->setHelperText(QStringLiteral("O endereço é uma referência. Defina a posição pelo mapa ou pela localização "
                                       "atual."),
            2);
    // Typing a coordinate moves the pin and typing a radius resizes the circle at once, without
    // waiting for a save.
    for (QLineEdit* edit : { m_radius, m_latitude, m_longitude })
        connect(edit, &QLineEdit::textChanged, this, &TimeClockLocationDialog::redrawMap);
}

void TimeClockLocationDialog::addLocateRow()
{
    auto* row = new QWidget;
    auto* line = new QVBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    m_locate = makeOutlinedButton(QStringLiteral("Usar minha localização"), row);
    m_locate->setObjectName(QStringLiteral("timeClockLocationLocate"));
    m_locate->setIcon(themedIcon(QStringLiteral("my_location"), currentAccent().primary));
    // The spinner sits inside the button, at the left where the icon is; setLocating() removes the
    // icon while it turns.
    m_locateSpinner = new BusySpinner(18, currentAccent().primary, m_locate);
    m_locateSpinner->hide();
    auto* spinnerSlot = new QHBoxLayout(m_locate);
    spinnerSlot->setContentsMargins(12, 0, 0, 0);
    spinnerSlot->addWidget(m_locateSpinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* buttonLine = new QHBoxLayout;
    buttonLine->addWidget(m_locate);
    buttonLine->addStretch(1);
    line->addLayout(buttonLine);
    m_locationMessage = locationErrorLabel(QStringLiteral("timeClockLocationMessage"));
    line->addWidget(m_locationMessage);
    connect(m_locate, &QPushButton::clicked, this, &TimeClockLocationDialog::locate);
    fields()->addFullWidthField(row);
}

void TimeClockLocationDialog::addMapBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new QLabel(QStringLiteral("Toque no mapa para posicionar o alfinete."), block));
    m_map = new TimeClockLocationMap(block);
    m_map->setMapHeight(320);
    // setFormSaving() takes this handler away during a save and sets an equal one afterwards, so a
    // change to it belongs in both places.
    m_map->setOnTap([this](const TimeClockPoint& point) { setPoint(point); });
    column->addWidget(m_map);
    fields()->addFullWidthField(block);
}

// The raw texts, in the order name, address, latitude, longitude, radius. The initialiser goes by
// position, so it must follow the order of the struct's members.
TimeClockLocationForm TimeClockLocationDialog::form() const
{
    return { m_name->text(), m_address->text(), m_latitude->text(), m_longitude->text(), m_radius->text() };
}

void TimeClockLocationDialog::redrawMap()
{
    const TimeClockLocationForm typed = form();
    m_map->setView(timeClockPointFromTexts(typed.latitude, typed.longitude), locationMapRadius(typed.radius));
}

// Moves the pin by writing the two texts. Each changed text already triggers redrawMap(), the
// first time with the new latitude beside the old longitude; the call at the end draws the
// finished pair.
void TimeClockLocationDialog::setPoint(const TimeClockPoint& point)
{
    m_latitude->setText(timeClockCoordinateText(point.latitude));
    m_longitude->setText(timeClockCoordinateText(point.longitude));
    // A message asking to choose on the map no longer applies once a point is set.
    showLocationText(m_locationMessage, {});
    redrawMap();
}

QString TimeClockLocationDialog::saveError() const
{
    // isVisible() also requires the dialog to be on screen, so before it is shown this returns an
    // empty text even if the label has one.
    return m_saveError->isVisible() ? m_saveError->text() : QString();
}

QString TimeClockLocationDialog::locationMessage() const
{
    return m_locationMessage->isVisible() ? m_locationMessage->text() : QString();
}

// Stores the flag and recomputes what depends on it. The buttons need both flags to be down, so
// ending one activity does not enable them while the other lasts.
void TimeClockLocationDialog::setLocating(bool locating)
{
    m_locating = locating;
    m_locate->setText(locating ? QStringLiteral("Buscando localização...") : QStringLiteral("Usar minha localização"));
    m_locate->setIcon(locating ? QIcon() : themedIcon(QStringLiteral("my_location"), currentAccent().primary));
    m_locateSpinner->setVisible(locating);
    m_locate->setEnabled(!locating && !m_saving);
    m_saveButton->setEnabled(!locating && !m_saving);
    m_cancel->setEnabled(!locating && !m_saving);
}

// Asks the device for its position, with a limit of 15 seconds, and moves the pin there unless the
// user has changed the coordinates meanwhile. Neither failure touches the coordinates already
// typed.
void TimeClockLocationDialog::locate()
{
    if (m_locating || m_saving)
        return;
    setLocating(true);
    showLocationText(m_locationMessage, {});
    // A pin the user set while the device was asked is newer than the position it gives.
    const std::pair<QString, QString> asked { m_latitude->text(), m_longitude->text() };
    // The callbacks use members freely because whileAlive ties them to this dialog.
    whileAlive(
        this, getCurrentGeoPosition(true, std::chrono::seconds(15)),
        [this, asked](std::optional<GeoPosition> position) {
            // Both outcomes leave the locating state first; otherwise locate, save and cancel
            // would stay disabled.
            setLocating(false);
            // No position without an exception points the user to the device's permission; an
            // exception, below, is reported as the location being unavailable.
            if (!position) {
                showLocationText(m_locationMessage,
                    QStringLiteral("Libere a localização do aparelho e tente novamente, ou escolha o local no mapa."));
                return;
            }
            // If the latitude was empty at the start and a tap has filled it since, the pairs
            // differ and the device's position is dropped without a message.
            if (std::pair(m_latitude->text(), m_longitude->text()) == asked)
                setPoint({ position->latitude, position->longitude });
        },
        [this](std::exception_ptr) {
            setLocating(false);
            showLocationText(m_locationMessage,
                QStringLiteral("A localização não está disponível. Escolha o local no mapa ou tente novamente."));
        });
}

// Gives the form as a record under an id that is settled once per dialog. A save tried again after
// a failure thus carries the same id; a fresh one each time could store the location twice.
QJsonObject TimeClockLocationDialog::record()
{
    if (m_id.isEmpty()) {
        // An edited location keeps its own id, while a new one, or a record without an id text,
        // gets a random UUID without braces.
        const QString kept = m_initial ? m_initial->value(u"id").toString() : QString();
        m_id = kept.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : kept;
    }
    return timeClockLocationRecord(m_id, form());
}

// Follows the save action's state. Starting a save clears the last error, hides the title's close
// button and makes the map ignore taps, so the pin stays as it was sent.
void TimeClockLocationDialog::setFormSaving(bool saving)
{
    m_saving = saving;
    if (saving)
        showLocationText(m_saveError, {});
    m_title->setShowCloseButton(!saving);
    m_map->setOnTap(saving ? TimeClockLocationMap::OnTap() : [this](const TimeClockPoint& point) { setPoint(point); });
    // Passes the unchanged flag on purpose: the call is there to recompute the buttons now that
    // m_saving differs.
    setLocating(m_locating);
}

void TimeClockLocationDialog::save()
{
    // Validation comes last since it scrolls to the first error, which should not happen while a
    // save or a lookup is running.
    if (m_saving || m_locating || !validateAndScrollToFirstError(fields()))
        return;
    const QJsonObject stored = record();
    // The callback and the record are copied into the lambda, so the work does not read the form
    // again.
    m_saveAction->run([onSave = m_onSave, stored] { return onSave(stored); });
}

std::shared_ptr<const bool> TimeClockLocationDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showTimeClockLocationDialog(
    QWidget* context, std::optional<QJsonObject> initial, TimeClockLocationDialog::OnSave onSave)
{
    auto* dialog = new TimeClockLocationDialog(context, std::move(initial), std::move(onSave));
    // The flag is shared and taken before the dialog runs, so its end can be judged even when the
    // dialog no longer exists.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, TimeClockLocationDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_time_clock_location_dialog.cpp"
