/*
 * Builds the clinic data form, fills it from the organisation record and sends edits back, with a
 * marketing switch that is stored on its own. The constructor puts the form and an error page in
 * one stack and starts load(), whose end goes through loaded(): fill() on success, then showFace()
 * to pick the page, then the marketing status. Two snapshots link loading and saving: m_stored is
 * the record in the service's shape, m_opened is what body() gave right after filling. save()
 * compares the current body() with them to tell edited keys from untouched ones. The marketing
 * half keeps its own flags, and showMarketing() draws them after each change.
 */
#include "features/settings/widgets/clinic_data_tab.h"

#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/time_zone_text.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/settings/address_fields.h"
#include "features/settings/services/organization_record.h"
#include "features/settings/widgets/saving_button.h"
#include "features/settings/widgets/settings_pair.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* clinicDataTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setProperty("textRole", QStringLiteral("title"));
    return title;
}

// Gives back two widgets: the edit as the result, for reading and writing text, and its frame
// through the reference, which is what callers place in a layout. Neither gets a parent here.
QLineEdit* clinicDataField(const QString& label, const char* name, QWidget*& frame)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    frame = new AppFieldFrame(label, edit);
    return edit;
}

// Marketing terms answer {marketing: {opted_in, current_version_id}}; anything else leaves them unknown.
struct MarketingConsent
{
    bool optedIn = false;
    std::optional<QString> versionId;
};

// Opted in takes a real JSON true: {opted_in: true, current_version_id: "v3"} gives true and "v3",
// while "true" as text or the number 1 gives false. A missing version id leaves versionId empty,
// and the tab then treats the preference as unavailable, whatever opted_in says.
MarketingConsent marketingConsentOf(const QJsonObject& status)
{
    const QJsonValue marketing = status.value(u"marketing");
    if (!marketing.isObject())
        return {};
    const QJsonObject map = marketing.toObject();
    return { map.value(u"opted_in") == QJsonValue(true), readOptionalText(map, u"current_version_id") };
}

} // namespace

ClinicDataTab::ClinicDataTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("clinicDataTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);
    m_scroll = new QScrollArea(m_faces);
    m_scroll->setObjectName(QStringLiteral("clinicDataScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_faces->addWidget(m_scroll);
    // buildForm() parents the form to the scroll area's viewport, so m_scroll has to exist by now.
    m_scroll->setWidget(buildForm());
    m_error = new ErrorState(QString(), m_faces);
    m_faces->addWidget(m_error);
    connect(m_error, &ErrorState::retryRequested, this, &ClinicDataTab::load);
    applyPadding();
    // Comes last: the load's end writes into the fields, the stack and m_error, and applyPadding()
    // needs m_form.
    load();
}

ClinicDataTab::~ClinicDataTab() = default;

QWidget* ClinicDataTab::buildForm()
{
    // Built where it shows: moved there once styled, it would be styled all over again.
    m_form = new QWidget(m_scroll->viewport());
    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildIdentity(m_form));
    column->addSpacing(16);
    column->addWidget(buildAddressSection(m_form));
    column->addSpacing(16);
    column->addWidget(buildMarketingSection(m_form));
    column->addSpacing(24);
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"), m_form);
    m_saveButton->setObjectName(QStringLiteral("clinicDataSave"));
    m_saveButton->setMinimumWidth(120);
    // Holds the busy state of the button; save() asks it whether a request is already running.
    m_saving = new SavingButton(m_saveButton);
    connect(m_saveButton, &QPushButton::clicked, this, &ClinicDataTab::save);
    column->addWidget(m_saveButton, 0, Qt::AlignLeft);
    column->addStretch(1);
    return m_form;
}

QWidget* ClinicDataTab::buildIdentity(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(clinicDataTitle(QStringLiteral("Dados da clínica"), box));
    column->addSpacing(16);
    // Filled in by clinicDataField() below. The pairs lay out these frames, while the members keep
    // the edits inside them.
    QWidget* nameFrame = nullptr;
    QWidget* emailFrame = nullptr;
    QWidget* phoneFrame = nullptr;
    QWidget* documentFrame = nullptr;
    m_name = clinicDataField(QStringLiteral("Nome"), "clinicName", nameFrame);
    // The clinic's name heads its documents: a blank one is refused rather than saved.
    static_cast<AppFieldFrame*>(nameFrame)->setValidator(
        [name = m_name]() -> std::optional<QString> {
            if (name->text().trimmed().isEmpty())
                return QStringLiteral("Informe o nome da clínica.");
            return std::nullopt;
        },
        true);
    m_email = clinicDataField(QStringLiteral("E-mail"), "clinicEmail", emailFrame);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_phone = clinicDataField(QStringLiteral("Telefone"), "clinicPhone", phoneFrame);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // With a formatter installed, the shown text is not the plain value: fill() writes this field
    // and the document through setMaskedText(), and body() reads both through
    // formattedFieldValue(). Setting or reading the text directly would bypass that pairing.
    installInputFormatter(m_phone, AppMasks::phone());
    m_document = clinicDataField(QStringLiteral("CNPJ / CPF"), "clinicDocument", documentFrame);
    m_document->setInputMethodHints(Qt::ImhDigitsOnly);
    installInputFormatter(m_document, AppMasks::cpfCnpj());
    column->addWidget(new SettingsPair(nameFrame, emailFrame, box));
    column->addSpacing(8);
    column->addWidget(new SettingsPair(phoneFrame, documentFrame, box));

    m_timezoneBox = new QWidget(box);
    auto* zone = new QVBoxLayout(m_timezoneBox);
    zone->setContentsMargins(0, 12, 0, 0);
    m_timezone = new QLineEdit;
    m_timezone->setObjectName(QStringLiteral("clinicTimezone"));
    // Shown for information: the zone cannot be typed or focused, and body() does not send it.
    m_timezone->setReadOnly(true);
    m_timezone->setFocusPolicy(Qt::NoFocus);
    zone->addWidget(new AppFieldFrame(QStringLiteral("Fuso horário"), m_timezone, m_timezoneBox), 0, Qt::AlignLeft);
    // Stays hidden until fill() finds a time zone in the record's settings.
    m_timezoneBox->hide();
    // It follows the pairs above it, which decide by the width they are given.
    m_timezoneBox->installEventFilter(this);
    column->addWidget(m_timezoneBox);
    return box;
}

QWidget* ClinicDataTab::buildAddressSection(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(clinicDataTitle(QStringLiteral("Endereço"), box));
    column->addSpacing(4);
    auto* note = new QLabel(QStringLiteral("Usado em receituários e documentos (ex.: receita controlada)."), box);
    note->setProperty("textRole", QStringLiteral("caption"));
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(16);
    // An empty place with a layout of its own: fill() puts a new AddressFields in it for each
    // record, so replacing the address leaves the rest of the section alone.
    m_addressHolder = new QWidget(box);
    auto* holder = new QVBoxLayout(m_addressHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_addressHolder);
    return box;
}

QWidget* ClinicDataTab::buildMarketingSection(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(clinicDataTitle(QStringLiteral("Comunicações"), box));
    column->addSpacing(12);
    m_marketingProgress = new QProgressBar(box);
    // An equal minimum and maximum of 0 makes Qt draw a busy bar with no percentage, as the length
    // of the wait is unknown.
    m_marketingProgress->setRange(0, 0);
    m_marketingProgress->setTextVisible(false);
    m_marketingProgress->setMaximumHeight(4);
    column->addWidget(m_marketingProgress);
    m_marketingUnavailable = new QLabel(QStringLiteral("Preferências de marketing indisponíveis no momento."), box);
    m_marketingUnavailable->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_marketingUnavailable);
    auto* row = new AppSwitchRow(QStringLiteral("Receber novidades e comunicações de marketing"),
        QStringLiteral("Você pode alterar essa preferência a qualquer momento."), box);
    m_marketingRow = row;
    m_marketingSwitch = row->toggle();
    m_marketingSwitch->setObjectName(QStringLiteral("marketingConsentSwitch"));
    connect(m_marketingSwitch, &AppSwitch::clicked, this, &ClinicDataTab::updateMarketingConsent);
    column->addWidget(row);
    // m_marketingLoading starts out true, so this first call shows the busy bar and hides both the
    // row and the unavailable text. It needs the four marketing widgets above to exist.
    showMarketing();
    return box;
}

// Serves the first load and the retry button alike. The result lands in m_organization before
// loaded() looks at it; a null error there means success. The guard names this tab as the owner of
// requests started while it is in scope.
void ClinicDataTab::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_organization, fetchOrganizationRecord(&readProvider(unitApiProvider)),
        [this](std::exception_ptr error) { loaded(error); });
}

// Fills the form before showing it, so the page never turns to fields that still hold the previous
// values. The marketing status is asked for after a failure too, since it comes from the signed-in
// user and not from the record.
void ClinicDataTab::loaded(std::exception_ptr error)
{
    if (error)
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar"), error));
    else
        fill(*m_organization.value());
    showFace();
    if (!m_firstLoadFinished) {
        // Set before the signal, so a slot that asks hasFinishedFirstLoad() already gets true.
        // Later loads, retries included, do not emit again.
        m_firstLoadFinished = true;
        Q_EMIT firstLoadFinished();
    }
    loadMarketingConsent();
}

// Replaces whatever the fields hold with the record, unsaved typing included. The snapshots come
// last because body() reads the widgets: taken before the fields and address are in place,
// m_opened would describe the previous content and untouched keys would look edited.
void ClinicDataTab::fill(const QJsonObject& record)
{
    m_name->setText(readText(record, u"name"));
    m_email->setText(readText(record, u"email"));
    // A number stored with the country code shows as the national number the field masks.
    setMaskedText(m_phone, AppMasks::formatPhone(readText(record, u"phone")));
    setMaskedText(m_document, AppMasks::formatDocument(readText(record, u"document")));
    // The zone sits in the record's settings and not beside the name. Without one the box is
    // hidden, so the text made from an empty zone is not seen.
    const std::optional<QString> zone = readOptionalText(organizationSettingsOf(record), u"timezone");
    m_timezone->setText(timeZoneText(zone.value_or(QString()), readProvider(clinicClockProvider).now()));
    m_timezoneBox->setVisible(zone.has_value());
    // AddressFields takes its address when constructed, so a new record needs a new one. On the
    // first fill the pointer is null and delete does nothing; afterwards the QPointer clears
    // itself and Qt takes the old widget out of the layout.
    delete m_address;
    m_address = new AddressFields(record.value(u"address"), m_addressHolder);
    m_addressHolder->layout()->addWidget(m_address);
    // Qt leaves a child hidden when it is added to a parent that is already visible, which is the
    // case on a later load.
    m_address->show();
    applyPadding();
    m_stored = record;
    m_opened = body();
}

// The form only once the record is held: after a failed first load its reason and a retry instead.
void ClinicDataTab::showFace()
{
    if (m_organization.hasValue()) {
        m_faces->setCurrentWidget(m_scroll);
        return;
    }
    m_error->setMessage(QStringLiteral("Erro ao carregar: ") + m_organization.error());
    m_faces->setCurrentWidget(m_error);
}

// Both ways out clear m_marketingLoading before drawing; a path that left it set would keep the
// busy bar up for good.
void ClinicDataTab::loadMarketingConsent()
{
    m_marketingLoading = true;
    showMarketing();
    whileAlive(
        this, readProvider(authProvider).fetchLegalStatus(),
        [this](const QJsonObject& status) {
            const MarketingConsent consent = marketingConsentOf(status);
            m_optedIn = consent.optedIn;
            m_marketingVersion = consent.versionId;
            m_marketingLoading = false;
            showMarketing();
        },
        [this](std::exception_ptr) {
            // The preference then reads as unavailable; nothing more to tell.
            m_marketingVersion.reset();
            m_marketingLoading = false;
            showMarketing();
        });
}

// Shows one of three things: the busy bar while loading, the unavailable text when loaded without
// a version id, or the switch row when loaded with one. The switch is always set back to
// m_optedIn, so it shows the held value and not the last click. Call it after changing any of the
// four marketing members.
void ClinicDataTab::showMarketing()
{
    m_marketingProgress->setVisible(m_marketingLoading);
    m_marketingUnavailable->setVisible(!m_marketingLoading && !m_marketingVersion);
    m_marketingRow->setVisible(!m_marketingLoading && m_marketingVersion.has_value());
    m_marketingSwitch->setChecked(m_optedIn);
    m_marketingSwitch->setEnabled(!m_marketingUpdating);
}

void ClinicDataTab::updateMarketingConsent(bool optedIn)
{
    // A change is sent together with the version of the terms it refers to, so without one nothing
    // goes out and the switch returns to the held value.
    if (!m_marketingVersion) {
        AppNotice::show(this, QStringLiteral("Consentimento de marketing indisponível no momento."));
        showMarketing();
        return;
    }
    // From here to the answer the switch is disabled and shows the old value. Moving it from off
    // to on draws it off and disabled again, as m_optedIn is still false; it turns on once the
    // answer has updated m_optedIn.
    m_marketingUpdating = true;
    showMarketing();
    AuthNotifier& auth = readProvider(authProvider);
    whileAlive(this, auth.updateMarketingConsent(optedIn, *m_marketingVersion), [this, optedIn, &auth](bool done) {
        m_marketingUpdating = false;
        if (done) {
            // The user held by the notifier is preferred over the value asked for. If there is no
            // user or no legal object in it, the requested value is taken.
            const QJsonValue legal = auth.user() ? auth.user()->value(u"legal") : QJsonValue();
            m_optedIn = legal.isObject() ? legal.toObject().value(u"marketing_opted_in") == QJsonValue(true) : optedIn;
            AppNotice::show(this,
                optedIn ? QStringLiteral("Preferência de marketing atualizada.")
                        : QStringLiteral("Você não receberá comunicações de marketing."));
        } else {
            AppNotice::show(this,
                auth.error().isEmpty() ? QStringLiteral("Erro ao atualizar preferência de marketing.") : auth.error());
            // The change may have been stored: the switch then shows what the service holds.
            if (tellsOfLostAnswer(auth.error())) {
                // Draws the section itself, first as loading and then with the answer, so the
                // showMarketing() below is skipped. The updating flag is already cleared, which
                // leaves the switch usable afterwards.
                loadMarketingConsent();
                return;
            }
        }
        showMarketing();
    });
}

// The form in the shape the service takes, trimmed. It serves both as the snapshot in fill() and
// as the request in save(), so the two compare key by key. The address is an explicit null when
// there are no address fields yet or they build nothing; the key itself is never left out.
QJsonObject ClinicDataTab::body() const
{
    const std::optional<QJsonObject> address = m_address ? m_address->buildAddress() : std::nullopt;
    return QJsonObject {
        { "name", m_name->text().trimmed() },
        { "email", m_email->text().trimmed() },
        { "phone", formattedFieldValue(m_phone).trimmed() },
        { "document", formattedFieldValue(m_document).trimmed() },
        { "address", address ? QJsonValue(*address) : QJsonValue(QJsonValue::Null) },
    };
}

void ClinicDataTab::save()
{
    // Without a loaded record there are no snapshots to compare with, and a second call during a
    // running save would send the form twice.
    if (!m_organization.hasValue() || m_saving->isSaving())
        return;
    if (!validateAndScrollToFirstError(m_form))
        return;
    m_saving->setSaving(true);
    const RequestOwnerGuard owner(this);
    // What the user left alone goes back as the clinic's record holds it (an address is not rewritten).
    const QJsonObject typed = body();
    // If just the e-mail was edited, its value in typed differs from m_opened and goes out as
    // typed; name, phone, document and address go out from m_stored. A phone stored with its
    // country code thus keeps it, although the field shows the national number.
    const QJsonObject sent = untouchedKeysAsStored(typed, m_opened, m_stored);
    whileAlive(
        this, readProvider(unitApiProvider).updateOrganization(sent),
        [this, typed, sent](const QJsonObject&) {
            // Merged key by key and not assigned, because the record holds keys the form does not
            // send, such as the settings with the time zone.
            for (auto it = sent.begin(); it != sent.end(); ++it)
                m_stored.insert(it.key(), it.value());
            // Takes typed and not sent, since the snapshot must stay in the form's own shape. It
            // is also the body from when the request started: text changed while waiting still
            // differs from it and counts as edited at the next save.
            m_opened = typed;
            m_saving->setSaving(false);
            AppNotice::show(this, QStringLiteral("Configurações salvas"));
        },
        [this](std::exception_ptr error) {
            m_saving->setSaving(false);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar"), error));
        });
}

void ClinicDataTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyPadding();
}

// The margins go on the form inside the scroll area and not on the tab, so the padding scrolls
// with the content and the scroll bar keeps to the edge.
void ClinicDataTab::applyPadding() { m_form->setContentsMargins(PageScaffold::paddingOf(this)); }

// Watches the box and not the tab because the width that matters is the one the layout gives the
// box. The event is passed on in any case, so the box still handles its own resize.
bool ClinicDataTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_timezoneBox && event->type() == QEvent::Resize)
        applyTimezoneWidth();
    return QWidget::eventFilter(watched, event);
}

// From SettingsPair::defaultWideFrom upwards, that width included, the zone field is at least 320
// wide and keeps to the left. Below it the minimum drops to 0 and the empty alignment lets the
// frame fill the row, so a narrow window is not forced wider.
void ClinicDataTab::applyTimezoneWidth()
{
    const bool wide = m_timezoneBox->width() >= SettingsPair::defaultWideFrom;
    m_timezone->setMinimumWidth(wide ? 320 : 0);
    if (QLayoutItem* frame = m_timezoneBox->layout()->itemAt(0)) {
        frame->setAlignment(wide ? Qt::AlignLeft : Qt::Alignment());
        // Setting the alignment on the item does not tell the layout, which would go on using its
        // cached geometry.
        m_timezoneBox->layout()->invalidate();
    }
}

} // namespace oravela

#include "moc_clinic_data_tab.cpp"
