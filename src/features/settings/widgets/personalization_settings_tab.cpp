/*
 * Edits the clinic's welcome message and time zone, and offers the device's own theme and font
 * next to them. The two clinic values are loaded into m_state, edited in the fields and written by
 * save(), which needs an admin. Theme and font go straight to their notifiers and take no part in
 * loading or saving. redraw() derives the visible pages and what may be edited from m_state and
 * the signed-in user, so it has to run after either changes.
 */
#include "features/settings/widgets/personalization_settings_tab.h"

#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/state/font_family_notifier.h"
#include "core/theme/state/organization_branding_notifier.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/time/time_zone_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_link_card.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/unkept_preference_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_select_field.h"
#include "features/settings/models/settings_tab_routing.h"
#include "features/settings/services/organization_record.h"
#include "features/settings/widgets/saving_button.h"
#include "features/settings/widgets/settings_card.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Narrows the whole organization record to the two values held in m_state; a failed fetch passes
// through as an exception.
QCoro::Task<PersonalizationValues> fetchPersonalization(const UnitApi* units)
{
    const QJsonObject record = co_await fetchOrganizationRecord(units);
    co_return personalizationValuesOf(record);
}

// Reads the record again so that sections changed elsewhere meanwhile are kept, writes the two values and,
// when the zone changed, refreshes the session so the clinic's clock follows it.
QCoro::Task<> savePersonalization(
    const UnitApi* units, AuthNotifier* auth, PersonalizationValues opened, QString welcome, QString timezone)
{
    const QJsonObject fresh = co_await fetchOrganizationRecord(units);
    // Taken before the write, to tell afterwards whether the zone moved. With "America/Sao_Paulo"
    // stored and "America/Manaus" chosen the session is refreshed; when only the message changed
    // it is left alone.
    const QString storedZone = personalizationValuesOf(fresh).timezone;
    const QJsonObject sections = personalizationSections(fresh, opened, welcome, timezone);
    // Nothing changed: nothing is written.
    if (sections.isEmpty())
        co_return;
    co_await units->updateOrganizationSettings(sections);
    // Comes after the write, so that the refreshed session can carry the new zone.
    if (storedZone != timezone)
        co_await auth->refreshUser();
}

// Reads the user anew on each call, so a changed role counts from the next redraw or save.
bool personalizationByAdmin() { return isAdminRole(readProvider(authProvider).user()); }

} // namespace

PersonalizationSettingsTab::PersonalizationSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("personalizationSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);
    // The spinner must be page 0 and the scrolling content page 1, as redraw() picks them by
    // index.
    m_faces->addWidget(LoadingState::spinner(m_faces));
    auto* scroll = new QScrollArea(m_faces);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_faces->addWidget(scroll);

    auto* content = new QWidget;
    content->setContentsMargins(PageScaffold::paddingOf(this));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Personalização"), content);
    title->setProperty("textRole", QStringLiteral("title"));
    column->addWidget(title);
    auto* intro = new QLabel(
        QStringLiteral("Ajuste a experiência de boas-vindas da clínica. As opções abaixo aparecem para todos os "
                       "usuários logados: a mensagem de boas-vindas no topo do Dashboard e o fuso horário nos "
                       "agendamentos e lembretes."),
        content);
    intro->setWordWrap(true);
    intro->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(intro);
    column->addWidget(buildExperience(content));
    column->addWidget(buildAppearance(content));
    auto* link = new AppLinkCard(appIconName(AppIconKind::building), QStringLiteral("Dados cadastrais da clínica"),
        QStringLiteral("Nome, e-mail, telefone e documento"), content);
    link->setObjectName(QStringLiteral("personalizationClinicDataLink"));
    connect(link, &AppLinkCard::clicked, this,
        [] { readProvider(appRouterProvider).go(settingsTabPath(QStringLiteral("geral"))); });
    column->addWidget(link);
    m_saveButton = makeFilledButton(QStringLiteral("Salvar personalização"), content);
    m_saveButton->setObjectName(QStringLiteral("personalizationSave"));
    // Keeps the running state of the save, which save() reads to turn away a second click.
    m_saving = new SavingButton(m_saveButton);
    connect(m_saveButton, &QPushButton::clicked, this, &PersonalizationSettingsTab::save);
    column->addWidget(m_saveButton, 0, Qt::AlignLeft);
    column->addStretch(1);
    scroll->setWidget(content);

    // Connected once the whole page is built, because these handlers touch the fields, both bars
    // and the save button without null checks.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PersonalizationSettingsTab::redraw);
    connect(&readProvider(themeModeProvider), &Notifier::changed, this, &PersonalizationSettingsTab::showAppearance);
    connect(&readProvider(fontFamilyProvider), &Notifier::changed, this, &PersonalizationSettingsTab::showAppearance);
    load();
}

PersonalizationSettingsTab::~PersonalizationSettingsTab() = default;

// The card holds two pages, the fields and an error with a retry. A failed load thus takes away
// only the clinic's values, while the appearance card and the link below stay usable.
QWidget* PersonalizationSettingsTab::buildExperience(QWidget* parent)
{
    auto* card = new SettingsCard(QStringLiteral("Experiência"), parent);
    m_experienceFaces = new QStackedWidget(card);
    m_experienceFields = new QWidget(m_experienceFaces);
    auto* fields = new QVBoxLayout(m_experienceFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    m_welcome = new QPlainTextEdit;
    m_welcome->setObjectName(QStringLiteral("personalizationWelcome"));
    m_welcome->setPlaceholderText(QStringLiteral("Ex.: Bem-vindo à clínica — estamos prontos para cuidar de você."));
    keepTextAreaLines(m_welcome, 3, 3);
    auto* welcome = new AppFieldFrame(QStringLiteral("Mensagem de boas-vindas"), m_welcome, m_experienceFields);
    welcome->setHelperText(
        QStringLiteral("Exibida no topo do Dashboard, abaixo do título, para todos os usuários da clínica."), 3);
    fields->addWidget(welcome);
    m_timezoneField = new AppSelectField(QStringLiteral("Fuso horário"), m_experienceFields);
    m_timezoneField->setObjectName(QStringLiteral("personalizationTimezone"));
    QList<AppSelectOption> zones;
    // One instant serves all the labels, so that no two zones are described for different moments.
    const QDateTime now = readProvider(clinicClockProvider).now();
    for (const QString& zone : clinicTimezoneChoices()) {
        AppSelectOption option;
        option.value = zone;
        option.label = timeZoneText(zone, now);
        zones.append(option);
    }
    m_timezoneField->setOptions(zones);
    // m_timezone, not the field, is what save() sends; this keeps it in step with the user's
    // choice.
    connect(m_timezoneField, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_timezone = value.toString(); });
    fields->addWidget(m_timezoneField);
    m_experienceFaces->addWidget(m_experienceFields);
    m_experienceError = new ErrorState(QString(), m_experienceFaces);
    connect(m_experienceError, &ErrorState::retryRequested, this, &PersonalizationSettingsTab::load);
    m_experienceFaces->addWidget(m_experienceError);
    card->body()->addWidget(m_experienceFaces);
    return card;
}

QWidget* PersonalizationSettingsTab::buildAppearance(QWidget* parent)
{
    auto* card = new SettingsCard(QStringLiteral("Aparência"), parent);
    auto* note = new QLabel(
        QStringLiteral("Preferência deste dispositivo: vale só para você e é aplicada na hora, sem precisar salvar."),
        card);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("muted"));
    card->body()->addWidget(note);
    // Both bars start without items; showAppearance() fills them at the end of this method, so
    // both must exist by then.
    m_themeBar = new AppSegmentedBar({}, card);
    m_themeBar->setObjectName(QStringLiteral("personalizationTheme"));
    card->body()->addWidget(m_themeBar, 0, Qt::AlignLeft);
    auto* fontLabel = new QLabel(QStringLiteral("Fonte"), card);
    card->body()->addWidget(fontLabel);
    m_fontBar = new AppSegmentedBar({}, card);
    m_fontBar->setObjectName(QStringLiteral("personalizationFont"));
    card->body()->addWidget(m_fontBar, 0, Qt::AlignLeft);
    showAppearance();
    return card;
}

// Builds the items of both bars again from the notifiers. The selected mark is worked out rather
// than stored, so a theme or font changed elsewhere shows here as well.
void PersonalizationSettingsTab::showAppearance()
{
    ThemeModeNotifier& theme = readProvider(themeModeProvider);
    // `theme` is itself a reference, so capturing it by reference reaches the notifier and not the
    // local name, and the handler can run after this method returns. `value` is a parameter that
    // ends with the call and is copied.
    const auto mode = [this, &theme](const QString& label, ThemeMode value, AppIconKind icon) {
        return AppSegmentedItem { label, theme.mode() == value,
            [this, &theme, value] { warnUnlessPreferenceKept(this, theme.set(value)); }, icon };
    };
    m_themeBar->setItems({ mode(QStringLiteral("Claro"), ThemeMode::light, AppIconKind::lightMode),
        mode(QStringLiteral("Escuro"), ThemeMode::dark, AppIconKind::darkMode),
        mode(QStringLiteral("Sistema"), ThemeMode::system, AppIconKind::brightnessAuto) });
    FontFamilyNotifier& font = readProvider(fontFamilyProvider);
    // No value stands for the default font. With nothing set the first item is selected, with
    // "Calibri" the second, and with another family neither.
    const auto family = [this, &font](const QString& label, std::optional<QString> value) {
        return AppSegmentedItem { label, font.family() == value,
            [this, &font, value] { warnUnlessPreferenceKept(this, font.set(value)); }, AppIconKind::textFields };
    };
    m_fontBar->setItems({ family(QStringLiteral("Padrão"), std::nullopt),
        family(QStringLiteral("Calibri"), QStringLiteral("Calibri")) });
}

// Also serves the retry button of the error page. The redraw at the end shows the state the
// started load is in without waiting for the reply.
void PersonalizationSettingsTab::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, fetchPersonalization(&readProvider(unitApiProvider)),
        [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

void PersonalizationSettingsTab::loaded(std::exception_ptr error)
{
    if (error) {
        // The fields are left as they are, so a failed reload takes nothing the user has typed.
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar personalização"), error));
    } else {
        // A successful load replaces what is in both fields, edits not yet saved included.
        m_welcome->setPlainText(m_state.value()->welcomeMessage);
        // Set directly as well, so the zone to save doesn't hinge on the field reporting a value
        // set by code.
        m_timezone = m_state.value()->timezone;
        m_timezoneField->setValue(m_timezone);
    }
    redraw();
}

void PersonalizationSettingsTab::redraw()
{
    // The spinner covers only a load with nothing to show yet. A failed load without a value goes
    // to page 1 with the error inside the experience card, and a held value keeps page 1 during a
    // reload.
    const bool waiting = !m_state.hasValue() && m_state.status() != LoadStatus::failed;
    m_faces->setCurrentIndex(waiting ? 0 : 1);
    // The clinic-wide values only once they are held: a failed load offers a retry, never a blank save.
    const bool held = m_state.hasValue();
    m_experienceFaces->setCurrentWidget(held ? m_experienceFields : static_cast<QWidget*>(m_experienceError));
    if (!held)
        m_experienceError->setMessage(QStringLiteral("Erro ao carregar personalização: ") + m_state.error());
    // Others still see the clinic's values, but the fields are locked and the save button is
    // hidden. An admin gets the button only once the values are held.
    const bool admin = personalizationByAdmin();
    m_welcome->setReadOnly(!admin);
    m_welcome->setEnabled(admin);
    m_timezoneField->setEnabled(admin);
    m_saveButton->setVisible(admin && held);
}

void PersonalizationSettingsTab::save()
{
    // Repeats the button's conditions at the moment of the call, as the role may have changed
    // since, and lets only one save run at a time.
    if (!m_state.hasValue() || !personalizationByAdmin() || m_saving->isSaving())
        return;
    m_saving->setSaving(true);
    // Read once for both the write and the callback. Text typed while the save runs is then not
    // taken for saved, and the next save still finds it changed.
    const QString welcome = m_welcome->toPlainText();
    const RequestOwnerGuard owner(this);
    // The held values go in as the state the user started from, next to the new ones. The
    // coroutine takes them by value, so later changes to m_state don't reach a running save.
    whileAlive(
        this,
        savePersonalization(
            &readProvider(unitApiProvider), &readProvider(authProvider), *m_state.value(), welcome, m_timezone),
        [this, welcome, zone = m_timezone] {
            m_saving->setSaving(false);
            // What is saved is what the next save compares with.
            if (PersonalizationValues* held = m_state.edit())
                *held = PersonalizationValues { welcome, zone };
            // Hands the new message to the running app without another read. Only this copy is
            // trimmed; the text sent and the one kept in m_state are as typed.
            readProvider(accentPresetProvider).setWelcomeMessage(welcome.trimmed());
            AppNotice::show(this, QStringLiteral("Personalização salva"));
        },
        [this](std::exception_ptr error) {
            // The fields and m_state stay untouched, so pressing the button again tries the same
            // values against the same starting point.
            m_saving->setSaving(false);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar"), error));
        });
}

} // namespace oravela

#include "moc_personalization_settings_tab.cpp"
