#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "domain/appointments/agenda_schedule.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;

namespace oravela {

class AppTabBar;
class AgendaGeneralTab;

// The agenda's settings dialog: the general tab stores the agenda's hours and closes it with them; every
// other tab is its own screen, built at its first visit and kept (with its edits) until the dialog closes.
class AgendaSettingsDialogView final : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the agenda's "agenda" settings map.
    static inline const QString dialogKey = QStringLiteral("agenda_settings");

    AgendaSettingsDialogView(QWidget* context, std::optional<AgendaScheduleSettings> stored, int initialTab);

    AppTabBar* tabs() const { return m_tabs; }
    // The content of the tab at the bar's index; null until that tab was shown.
    QWidget* tabContent(int index) const;
    AgendaGeneralTab* generalTab() const;

private:
    friend QCoro::Task<AgendaSettingsAnswer> showAgendaSettingsDialog(
        QWidget* context, std::optional<AgendaScheduleSettings> stored, int initialTab);

    struct Tab
    {
        QString label;
        std::function<QWidget*(QWidget*)> build;
    };
    static QList<Tab> tabsOffered(std::optional<AgendaScheduleSettings> stored, AgendaSettingsDialogView* dialog);
    void showTab(int index);

    // The general tab's lost-answer flag once it is built; read after the dialog is gone.
    std::shared_ptr<std::shared_ptr<const bool>> m_hoursLost = std::make_shared<std::shared_ptr<const bool>>();
    QList<Tab> m_offered;
    QList<QWidget*> m_built;
    AppTabBar* m_tabs;
    QStackedWidget* m_pages;
};

} // namespace oravela
