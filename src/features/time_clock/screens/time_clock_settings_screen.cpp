/*
 * Shows the time-clock settings: location settings that stay in place, and below them a section
 * with members, file import and kiosk devices. load fetches members and kiosks into m_state, and
 * render throws that section away and builds it anew, for the wait as well as for the outcome.
 * Dialogs and writes started there end in another load when something may have changed. Because
 * rebuilding destroys the focused control, the screen notes its name in m_keyboardPlace beforehand
 * and gives the keyboard to the control with that name once the load is over.
 */
#include "features/time_clock/screens/time_clock_settings_screen.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/async/load_into.h"
#include "core/config/build_config.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/responsive_row.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_kiosks.h"
#include "features/time_clock/models/time_clock_members.h"
#include "features/time_clock/widgets/kiosk_create_dialog.h"
#include "features/time_clock/widgets/member_config_dialog.h"
#include "features/time_clock/widgets/rep_import_dialog.h"
#include "features/time_clock/widgets/time_clock_location_settings.h"
#include "features/time_clock/widgets/time_clock_member_row.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The property naming the control a keyboard user acted on, to find its new self after the page is drawn again.
constexpr char keyboardPlace[] = "keyboardPlace";

// An exception from either request leaves through co_await, so the screen gets both lists or
// neither.
QCoro::Task<TimeClockManagement> readManagement()
{
    const TimeClockApi& api = readProvider(timeClockApiProvider);
    // Both asked at once.
    QCoro::Task<JsonList> members = api.getTimeClockSettings();
    QCoro::Task<JsonList> kiosks = api.getTimeClockKiosks();
    TimeClockManagement read;
    auto awaitedMembers = co_await std::move(members);
    read.members = std::move(awaitedMembers);
    auto awaitedKiosks = co_await std::move(kiosks);
    read.kiosks = std::move(awaitedKiosks);
    co_return read;
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("title"));
    return title;
}

QWidget* emptyCard(const QString& title, const QString& hint, QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setContent(new EmptyState(title, hint));
    return card;
}

QString countText(int count)
{
    return CountBadge::countLabel(
        count, QStringLiteral("colaborador no ponto"), QStringLiteral("colaboradores no ponto"));
}

} // namespace

TimeClockSettingsScreen::TimeClockSettingsScreen(QWidget* parent)
    : QWidget(parent)
    , m_page(new PageScaffold(this))
    , m_count(new CountBadge(0, QStringLiteral("colaborador no ponto"), QStringLiteral("colaboradores no ponto"),
          BadgeTone::sage, themedIcon(u"punch_clock", appColors().sage600)))
{
    setObjectName(QStringLiteral("timeClockSettingsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    auto* header = new PageHeader(QStringLiteral("Configurações do ponto"));
    header->setSubtitle(QStringLiteral("Habilite colaboradores, defina jornada, selfie/localização e os dispositivos "
                                       "kiosk. Controle interno de jornada — não substitui REP homologado."));
    header->setTrailing(m_count);
    m_page->setHeader(header);
    auto* content = new QWidget;
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(24);
    m_locations = new TimeClockLocationSettings(content);
    m_sections->addWidget(m_locations);
    m_managementSlot = new QVBoxLayout;
    m_managementSlot->setContentsMargins(0, 0, 0, 0);
    m_sections->addLayout(m_managementSlot);
    m_sections->addStretch(1);
    m_page->setScrollable(true);
    m_page->setContent(content);
    // Fixed at data from the start: the wait and the error are drawn inside the management section
    // by buildManagement, so the location settings stay on the page through both.
    m_page->setStatus(PageStatus::data);
    load();
}

void TimeClockSettingsScreen::load()
{
    // The exception is not used here because buildManagement reads the error from m_state. The
    // callback draws the outcome, the render below draws the wait.
    loadInto(this, m_state, readManagement(), [this](std::exception_ptr) { render(); });
    render();
}

// The order matters: the focused control's name is read while the old section still stands, and
// the keyboard is given back last, when the new controls exist and are shown. A load renders for
// the wait and again for the outcome, so a noted name has to survive the first of the two.
void TimeClockSettingsScreen::render()
{
    m_count->setLabel(countText(m_state.hasValue() ? timeClockEnabledCount(m_state.value()->members) : 0));
    noteKeyboardPlace();
    // Let go before the section is hidden, or Qt hands the keyboard to whatever follows it.
    if (QWidget* focused = QApplication::focusWidget(); m_management && m_management->isAncestorOf(focused))
        focused->clearFocus();
    if (m_management) {
        // On a retry the old section is the very error card whose signal is running this, so it
        // must outlive the call; deleteLater sees to that, and hiding keeps it from showing beside
        // the new one.
        m_management->hide();
        m_management->deleteLater();
    }
    m_management = buildManagement();
    m_managementSlot->addWidget(m_management);
    m_management->show();
    putKeyboardBack();
}

// Stores the name of the control that has the keyboard, if it belongs to the section. When the
// keyboard is elsewhere an earlier name is kept, not cleared: that is how a name noted before a
// dialog lasts until the load that follows it.
void TimeClockSettingsScreen::noteKeyboardPlace()
{
    QWidget* focused = QApplication::focusWidget();
    if (!m_management || !focused || !m_management->isAncestorOf(focused))
        return;
    // Walks upwards because the focus may sit on an inner part of the named control; the nearest
    // name wins, and the search stops at the section.
    for (const QWidget* part = focused; part && part != m_management; part = part->parentWidget()) {
        if (part->property(keyboardPlace).isValid()) {
            m_keyboardPlace = part->property(keyboardPlace).toString();
            return;
        }
    }
}

void TimeClockSettingsScreen::putKeyboardBack()
{
    // While the answer is awaited the section has none of the named controls, so the name is kept
    // for the next render.
    if (m_keyboardPlace.isEmpty() || m_state.isLoading())
        return;
    // Emptied as it is read: a name serves one time, or a later render would pull the keyboard
    // back to an old spot.
    const QString place = std::exchange(m_keyboardPlace, QString());
    // Never taken from wherever the user went meanwhile.
    const QWidget* focused = QApplication::focusWidget();
    // No focused widget counts as free to take, since render itself clears the focus before it
    // hides the section.
    if (focused && focused != this && !isAncestorOf(focused))
        return;
    QWidget* fallback = nullptr;
    // Searches the new section by name. After "kiosk:remove:12" has done its work no control
    // carries that name, so the loop ends with the fallback; a control still there, such as
    // "member:7", is found and ends the search.
    for (QWidget* part : m_management->findChildren<QWidget*>()) {
        const QString held = part->property(keyboardPlace).toString();
        if (held == place) {
            part->setFocus(Qt::TabFocusReason);
            return;
        }
        // A removed device hands the keyboard to "Novo dispositivo".
        if (held == u"kiosk:new")
            fallback = part;
    }
    // A missing member or import control gets no replacement: the fallback is for names that start
    // with "kiosk:". The error card is given no name, so after a failed load the noted one is
    // simply lost.
    if (fallback && place.startsWith(u"kiosk:"))
        fallback->setFocus(Qt::TabFocusReason);
}

// Returns one of three sections: placeholder rows, an error card or the full content. Loading is
// asked first, so a reload shows the placeholder even if m_state still has an earlier value.
QWidget* TimeClockSettingsScreen::buildManagement()
{
    if (m_state.isLoading())
        return LoadingState::list(3, true, this);
    if (!m_state.error().isEmpty() || !m_state.hasValue()) {
        auto* error = new ErrorState(QStringLiteral("Não foi possível carregar as configurações do ponto."), this);
        connect(error, &ErrorState::retryRequested, this, &TimeClockSettingsScreen::load);
        return error;
    }
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(buildMembers(m_state.value()->members));
    column->addWidget(buildClockFile());
    column->addWidget(buildKiosks(m_state.value()->kiosks));
    return block;
}

QWidget* TimeClockSettingsScreen::buildMembers(const JsonList& members)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("timeClockMembersSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sectionTitle(QStringLiteral("Colaboradores"), section));
    if (members.isEmpty()) {
        column->addWidget(emptyCard(QStringLiteral("Nenhum colaborador ativo"),
            QStringLiteral("Convide colaboradores em Equipe para configurar o ponto."), section));
        return section;
    }
    auto* card = new AppSurfaceCard(section);
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    for (qsizetype index = 0; index < members.size(); ++index) {
        if (index > 0)
            list->addWidget(new DividerLine(rows));
        auto* row = new TimeClockMemberRow(members[index], rows);
        // Built from the record's id, not its position, so the name finds the same member after a
        // reload that changes the order: id 7 gives "member:7". Records without a readable id
        // share the bare "member:", and the first of them in the section gets the keyboard.
        const QString place
            = QStringLiteral("member:") + jsonIdAsString(members[index].value(u"user_id")).value_or(QString());
        row->configureButton()->setProperty(keyboardPlace, place);
        // The record is captured by value because the list it comes from belongs to m_state and
        // can be replaced before the click.
        connect(row, &TimeClockMemberRow::configureRequested, this,
            [this, member = members[index]] { openMemberConfig(member); });
        list->addWidget(row);
    }
    card->setContent(rows);
    column->addWidget(card);
    return section;
}

// Uses none of the loaded data, yet is built with the rest, so it is absent while loading and
// after an error.
QWidget* TimeClockSettingsScreen::buildClockFile()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sectionTitle(QStringLiteral("Relógio de ponto"), section));
    column->addWidget(
        makeWrappedLabel(QStringLiteral("Já tem relógio de ponto na parede? Traga as batidas dele para cá "
                                        "pelo arquivo AFD. O sistema reconhece cada colaborador pelo CPF "
                                        "do cadastro (ou pelo PIS, nos relógios antigos)."),
            section, "muted"));
    auto* import = makeOutlinedButton(QStringLiteral("Importar do relógio de ponto"), section);
    import->setIcon(themedIcon(u"upload", currentAccent().primary));
    import->setProperty(keyboardPlace, QStringLiteral("import"));
    connect(import, &QPushButton::clicked, this, [this] { importClockFile(); });
    column->addWidget(import, 0, Qt::AlignLeft);
    return section;
}

QCoro::Task<> TimeClockSettingsScreen::importClockFile()
{
    noteKeyboardPlace();
    QPointer<TimeClockSettingsScreen> self(this);
    QCoro::Task<std::optional<bool>> importing = showRepImportDialog(this);
    const std::optional<bool> added = co_await std::move(importing);
    if (!self)
        co_return;
    // An empty optional and false are handled alike: nothing to read again. The noted name is
    // dropped because no render follows here, and a leftover would move the keyboard at some
    // later, unrelated load.
    if (!added.value_or(false)) {
        m_keyboardPlace.clear();
        co_return;
    }
    load();
}

// The heading with its button is added before the empty check, so a clinic without devices can
// still create the first one.
QWidget* TimeClockSettingsScreen::buildKiosks(const JsonList& kiosks)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("timeClockKiosksSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* create = new AppCreateButton(
        QStringLiteral("Novo dispositivo"), AppIconKind::add, AppCreateButtonStyle::primary, true, section);
    create->setObjectName(QStringLiteral("timeClockNewKiosk"));
    // Besides being the button's own place, this name is what putKeyboardBack looks for when a
    // device's control is gone; the two texts must stay the same.
    create->setProperty(keyboardPlace, QStringLiteral("kiosk:new"));
    create->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(create, &QAbstractButton::clicked, this, [this] { createKiosk(); });
    // Title left and button right; on a narrow page the button goes under the title.
    auto* heading = new ResponsiveRow({ sectionTitle(QStringLiteral("Dispositivos kiosk"), section), create }, section);
    heading->setObjectName(QStringLiteral("timeClockKiosksHeading"));
    heading->setStackBelowWidth(600);
    column->addWidget(heading);
    column->addWidget(makeWrappedLabel(QStringLiteral("Abra o link do dispositivo em um tablet ou PC na clínica e "
                                                      "deixe em tela cheia. O colaborador toca o próprio nome e digita "
                                                      "o PIN para bater o ponto."),
        section, "muted"));
    if (kiosks.isEmpty()) {
        column->addWidget(emptyCard(QStringLiteral("Nenhum dispositivo criado"),
            QStringLiteral("Crie um dispositivo para usar um tablet como relógio de ponto."), section));
        return section;
    }
    auto* card = new AppSurfaceCard(section);
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    for (qsizetype index = 0; index < kiosks.size(); ++index) {
        if (index > 0)
            list->addWidget(new DividerLine(rows));
        list->addWidget(buildKiosk(kiosks[index], rows));
    }
    card->setContent(rows);
    column->addWidget(card);
    return section;
}

QWidget* TimeClockSettingsScreen::buildKiosk(const QJsonObject& kiosk, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("timeClockKioskLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    auto* icon = new QLabel(line);
    icon->setPixmap(iconPixmap(u"tablet", appColors().inkSoft, 24));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(readText(kiosk, u"name", QStringLiteral("Dispositivo")), line);
    // QLabel guesses the format by default, so a name that looks like rich text would be drawn as
    // markup instead of as written.
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textRole", QStringLiteral("subtitle"));
    texts->addWidget(name);
    auto* subtitle = new QLabel(timeClockKioskSubtitle(kiosk, readProvider(clinicClockProvider)), line);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar link do kiosk"), line);
    connect(copy, &QAbstractButton::clicked, this, [this, kiosk] { copyKioskLink(kiosk); });
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover dispositivo"), line);
    remove->setIconName(QStringLiteral("delete"));
    connect(remove, &QAbstractButton::clicked, this, [this, kiosk] { deleteKiosk(kiosk); });
    const QString id = readText(kiosk, u"id");
    // Two names per device, so the keyboard returns to the right button: id 12 gives
    // "kiosk:copy:12" and "kiosk:remove:12". Both begin with "kiosk:", which the fallback in
    // putKeyboardBack tests.
    copy->setProperty(keyboardPlace, QString(QStringLiteral("kiosk:copy:") + id));
    remove->setProperty(keyboardPlace, QString(QStringLiteral("kiosk:remove:") + id));
    row->addWidget(copy);
    row->addWidget(remove);
    return line;
}

QCoro::Task<> TimeClockSettingsScreen::openMemberConfig(QJsonObject member)
{
    // The dialog takes the keyboard; the page gives it back to the same control once it is drawn again.
    noteKeyboardPlace();
    QPointer<TimeClockSettingsScreen> self(this);
    QCoro::Task<FormDialogEnd> configuring = showMemberConfigDialog(this, member);
    const FormDialogEnd outcome = co_await std::move(configuring);
    if (!self)
        co_return;
    // Left means there is no change to fetch. Any other outcome reloads, but just a saved one is
    // announced: after an unconfirmed one the new read shows what the service holds.
    if (outcome == FormDialogEnd::left) {
        m_keyboardPlace.clear();
        co_return;
    }
    if (outcome == FormDialogEnd::saved)
        AppNotice::info(this, QStringLiteral("Configuração de ponto atualizada."));
    load();
}

QCoro::Task<> TimeClockSettingsScreen::createKiosk()
{
    noteKeyboardPlace();
    QPointer<TimeClockSettingsScreen> self(this);
    QCoro::Task<FormDialogEnd> creating = showKioskCreateDialog(this);
    const FormDialogEnd outcome = co_await std::move(creating);
    if (!self)
        co_return;
    // Clearing matters because no load follows that would use the name up.
    if (outcome == FormDialogEnd::left) {
        m_keyboardPlace.clear();
        co_return;
    }
    if (outcome == FormDialogEnd::saved)
        AppNotice::info(this, QStringLiteral("Dispositivo criado. Abra o link no tablet da clínica."));
    load();
}

void TimeClockSettingsScreen::deleteKiosk(const QJsonObject& kiosk)
{
    // Started from the remove button, this notes a name whose device is gone after a success, so
    // the keyboard ends on "Novo dispositivo".
    noteKeyboardPlace();
    const ConfirmOptions question { .title = QStringLiteral("Remover dispositivo?"),
        .message = QStringLiteral("O kiosk \"") + readText(kiosk, u"name")
            + QStringLiteral("\" deixará de funcionar imediatamente."),
        .confirmLabel = QStringLiteral("Remover"),
        .destructive = true };
    const QString id = readText(kiosk, u"id");
    // The request captures the id alone, while the callbacks after it use the screen. Success and
    // the last callback reload; a failure shows its message and leaves the list as drawn.
    confirmThenWriteOnce(this, m_deleting, id,
        { question, [id] { return readProvider(timeClockApiProvider).deleteTimeClockKiosk(id); },
            [this] {
                AppNotice::info(this, QStringLiteral("Dispositivo removido."));
                load();
            },
            [this](std::exception_ptr error) {
                AppNotice::info(
                    this, timeClockWriteErrorText(error, QStringLiteral("Não foi possível remover o dispositivo.")));
            },
            [this] { load(); } });
}

void TimeClockSettingsScreen::copyKioskLink(const QJsonObject& kiosk)
{
    // The notice depends on the result, so a failed copy is not announced as done. The link is
    // made at the click, from the record the row was drawn with.
    if (copyToClipboard(timeClockKioskUrl(BuildConfig::webOrigin(), kiosk), this))
        AppNotice::info(this, QStringLiteral("Link copiado."));
}

} // namespace oravela

#include "moc_time_clock_settings_screen.cpp"
