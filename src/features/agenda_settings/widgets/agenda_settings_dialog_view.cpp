/*
 * Builds a dialog of tabs whose pages are created on demand, and turns its closing into an awaited
 * answer. The constructor takes the list from tabsOffered() and gives each offered tab a label in
 * the bar, an empty holder in the page stack and a null entry in m_built, so one index serves all
 * of them. A change in the bar runs showTab(), which fills the holder on the first visit and then
 * raises it. showAgendaSettingsDialog() waits for the close and returns either the hours to store
 * or the lost-answer flag shared by the general tab.
 */
#include "features/agenda_settings/widgets/agenda_settings_dialog_view.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "domain/appointments/agenda_schedule_json.h"
#include "features/agenda_settings/agenda_settings_dialog.h"
#include "features/agenda_settings/widgets/agenda_general_tab.h"
#include "features/agenda_settings/widgets/agenda_professionals_tab.h"
#include "features/agenda_settings/widgets/online_booking_settings_tab.h"
#include "features/agenda_settings/widgets/procedure_guide_settings_tab.h"
#include "features/reminders/reminders_screens.h"
#include "features/settings/rooms_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Where each tab stands in the full list callers count by.
enum FullTab { general = 0, messages, professionals, rooms, onlineBooking, procedureGuide };

} // namespace

QList<AgendaSettingsDialogView::Tab> AgendaSettingsDialogView::tabsOffered(
    std::optional<AgendaScheduleSettings> stored, AgendaSettingsDialogView* dialog)
{
    // Sized by the last enum value, 5 + 1 = 6 entries, and filled by position: a tab added after
    // procedureGuide needs this size raised too, or its assignment runs past the end.
    QList<Tab> tabs(procedureGuide + 1);
    tabs[general] = { QStringLiteral("Geral"), [stored, dialog](QWidget* parent) -> QWidget* {
                         // Runs when the tab is first shown, not while the list is made. The flag
                         // goes into the holder that showAgendaSettingsDialog() shares, so it is
                         // seen there whether this tab is built before or after that function
                         // copies the pointer.
                         auto* tab = new AgendaGeneralTab(stored, dialog, parent);
                         *dialog->m_hoursLost = tab->answerLost();
                         return tab;
                     } };
    tabs[messages] = { QStringLiteral("Mensagens"), createReminderRulesTab };
    tabs[professionals] = { QStringLiteral("Profissionais"),
        [](QWidget* parent) -> QWidget* { return new AgendaProfessionalsSettingsTab(parent); } };
    tabs[rooms] = { QStringLiteral("Salas"), createEmbeddedRoomsSettings };
    tabs[onlineBooking] = { QStringLiteral("Agendamento online"),
        [](QWidget* parent) -> QWidget* { return new OnlineBookingSettingsTab(parent); } };
    tabs[procedureGuide] = { QStringLiteral("Guia de procedimento"),
        [](QWidget* parent) -> QWidget* { return new ProcedureGuideSettingsTab(parent); } };
    return tabs;
}

AgendaSettingsDialogView::AgendaSettingsDialogView(
    QWidget* context, std::optional<AgendaScheduleSettings> stored, int initialTab)
    : AppDialog(dialogParentFor(context))
    , m_tabs(new AppTabBar({}, this))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("agendaSettingsDialog"));
    setWindowTitle(QStringLiteral("Configurações da Agenda"));
    // Growing with a tab's content stops short of the window's edges.
    const QWidget* window = dialogParentFor(context);
    // Without a window to measure, the height limit is 720. The opening height is 600 or this
    // limit if smaller, so a limit of 500 opens the dialog at 500.
    const int tallest = window ? int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.94)) : 720;
    setMaximumHeight(tallest);
    resize(int(DialogMetrics::dialogWidth(context, 760)), std::min(600, tallest));
    const QList<Tab> all = tabsOffered(stored, this);
    int first = 0;
    // Callers count in the full list, and a number outside it is pulled to the nearest end: -1
    // opens tab 0 and 9 opens tab 5.
    const int wanted = std::clamp(initialTab, 0, int(procedureGuide));
    QList<AppTab> labels;
    for (int index = 0; index < all.size(); ++index) {
        if (!all[index].build)
            continue;
        // A tab left out gives way to the nearest offered one before it.
        if (index <= wanted)
            first = int(m_offered.size());
        m_offered.append(all[index]);
        labels.append({ all[index].label });
        // Appended in the same pass as the label and the holder below; an entry skipped in one of
        // them would shift the indexes showTab() uses for all three.
        m_built.append(nullptr);
        auto* holder = new QWidget(m_pages);
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(16, 16, 16, 16);
        m_pages->addWidget(holder);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("agendaSettingsMark"));
    mark->setPixmap(appIconPixmap(AppIconKind::settings, currentAccent().primary, 22));
    header->addWidget(mark);
    auto* title = new QLabel(QStringLiteral("Configurações da Agenda"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(title, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("agendaSettingsClose"));
    connect(close, &AppIconButton::clicked, this, &AgendaSettingsDialogView::reject);
    header->addWidget(close);
    column->addLayout(header);
    m_tabs->setTabs(labels);
    m_tabs->setShowDivider(true);
    m_tabs->setShowScrollArrows(true);
    column->addWidget(m_tabs);
    column->addWidget(m_pages, 1);
    connect(m_tabs, &AppTabBar::currentChanged, this, &AgendaSettingsDialogView::showTab);
    m_tabs->setCurrentIndex(first);
    // Called directly as well, because the bar need not report a change when the first tab is
    // already current. A second run for the same index builds nothing new.
    showTab(first);
}

void AgendaSettingsDialogView::showTab(int index)
{
    if (index < 0 || index >= m_offered.size())
        return;
    if (!m_built[index]) {
        QWidget* holder = m_pages->widget(index);
        m_built[index] = m_offered[index].build(holder);
        holder->layout()->addWidget(m_built[index]);
    }
    m_pages->setCurrentIndex(index);
}

QWidget* AgendaSettingsDialogView::tabContent(int index) const
{
    return index >= 0 && index < m_built.size() ? m_built[index] : nullptr;
}

AgendaGeneralTab* AgendaSettingsDialogView::generalTab() const
{
    // Null until the general tab was visited, and also if another kind of tab stood first in the
    // bar.
    return qobject_cast<AgendaGeneralTab*>(tabContent(0));
}

QCoro::Task<AgendaSettingsAnswer> showAgendaSettingsDialog(
    QWidget* context, std::optional<AgendaScheduleSettings> stored, int initialTab)
{
    auto* view = new AgendaSettingsDialogView(context, stored, initialTab);
    // Copied before the dialog runs, since the view may be gone once the wait ends.
    const auto hoursLost = view->m_hoursLost;
    auto dialog = runAppDialog(view, AgendaSettingsDialogView::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    // No answer, or one that is no settings map, counts as nothing stored. The inner pointer is
    // still null if the general tab was never opened, which is why it is tested before the flag is
    // read.
    if (!answer || !answer->canConvert<QJsonObject>())
        co_return AgendaSettingsAnswer { std::nullopt, *hoursLost && **hoursLost };
    co_return AgendaSettingsAnswer { agendaScheduleFromJson(answer->toJsonObject()), false };
}

} // namespace oravela

#include "moc_agenda_settings_dialog_view.cpp"
