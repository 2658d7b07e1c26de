/*
 * Lets the user switch alert types on and off and saves each change. The dialog opens with a
 * spinner while load() reads the stored list; the answer leads either to the switches or to a
 * failure text. Once the switches stand, a click goes through toggle() to m_writer, and the
 * writer's callback sets the switches from the list it reports. The stored list names the types
 * that are off, so a checked switch means its type is absent from it.
 */
#include "features/dashboard/widgets/dashboard_alert_settings_dialog.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/dashboard/models/dashboard_alert_catalog.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

DashboardAlertSettingsDialog::DashboardAlertSettingsDialog(QWidget* context)
    : AppFormDialog(context,
        dialogTitleWithIcon(AppIconKind::tune, QStringLiteral("Configurar alertas"), appColors().gold600),
        Sizing { .baseWidth = 420, .cap = 420, .requestedWidth = 420 })
{
    setObjectName(QStringLiteral("dashboardAlertSettingsDialog"));
    m_body = new QWidget(fields());
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BusySpinner(24, appColors().sage600, m_body), 0, Qt::AlignCenter);
    fields()->addFullWidthField(m_body);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    // The answer is read at the click, not when the button is made, so it covers every toggle up
    // to then.
    connect(close, &QPushButton::clicked, this, [this] { closeWith(m_changed); });
    setActions({ close });
    // Comes last because both outcomes of the read begin by taking the spinner out of the body's
    // layout.
    load();
}

QCoro::Task<std::optional<bool>> DashboardAlertSettingsDialog::show(QWidget* context)
{
    auto task = runAppDialog(new DashboardAlertSettingsDialog(context), QString::fromLatin1(dialogKey));
    const std::optional<QVariant> answer = co_await std::move(task);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

void DashboardAlertSettingsDialog::load()
{
    whileAlive(
        this, readProvider(dashboardApiProvider).getDashboardAlertPreferences(),
        [this](const QStringList& disabled) { showSwitches(disabled); },
        [this](std::exception_ptr) { showReadFailure(); });
}

// Takes whatever stands first in the body, so it must run once, before anything else is added.
// takeAt() only detaches the item; the widget and its layout item are then deleted separately.
void DashboardAlertSettingsDialog::removeSpinner()
{
    QLayoutItem* spinner = m_body->layout()->takeAt(0);
    delete spinner->widget();
    delete spinner;
}

void DashboardAlertSettingsDialog::showReadFailure()
{
    removeSpinner();
    QLabel* text = dashboardMuted(
        QString::fromUtf8("Não foi possível ler os alertas escolhidos. Feche e abra de novo para tentar outra vez."),
        m_body);
    text->setObjectName(QStringLiteral("alertSettingsReadFailed"));
    m_body->layout()->addWidget(text);
}

void DashboardAlertSettingsDialog::showSwitches(const QStringList& disabled)
{
    // The cast holds because the constructor gave m_body a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    removeSpinner();
    layout->setSpacing(4);
    layout->addWidget(dashboardMuted(QString::fromUtf8("Escolha quais avisos aparecem no painel."), m_body));
    for (const DashboardAlertCatalog::Category& category : DashboardAlertCatalog::settingsCategories()) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(0, 12, 0, 0);
        header->setSpacing(8);
        header->addWidget(dashboardIcon(category.iconName, appColors().gold600, 16, m_body));
        QLabel* title = makeWrappedLabel(category.label, m_body);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        header->addWidget(title, 1);
        layout->addLayout(header);
        for (const DashboardAlertCatalog::Option& option : category.options) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(16, 0, 0, 0);
            row->addWidget(makeWrappedLabel(option.label, m_body), 1);
            auto* control = new AppSwitch(m_body);
            control->setObjectName(QStringLiteral("alertSwitch_") + option.type);
            control->setAccessibleName(option.label);
            m_switches.insert(option.type, control);
            // clicked reports the user's action and not setChecked(), so showDisabled() can set
            // the switches without starting another save. The type is copied into the lambda,
            // which outlives the loop.
            connect(
                control, &QAbstractButton::clicked, this, [this, type = option.type](bool on) { toggle(type, on); });
            row->addWidget(control);
            layout->addLayout(row);
        }
    }
    // Sorted here and again in toggle(), so the same set of types is the same list whatever order
    // it was built in.
    QStringList accepted = disabled;
    accepted.sort();
    m_writer = std::make_unique<LatestValueWriter<QStringList>>(
        this, accepted,
        [](QStringList next) { return readProvider(dashboardApiProvider).updateDashboardAlertPreferences(next); },
        [this](const QStringList& shown) { showDisabled(shown); },
        [this](std::exception_ptr error) {
            AppNotice::show(
                this, refusedOrUnconfirmed(std::move(error), QString::fromUtf8("Erro ao salvar preferência.")));
        });
    showDisabled(accepted);
    updateSizing();
}

// Types in the list without a switch are passed over here, yet they stay in the list that toggle()
// builds on and so are sent back with the next save.
void DashboardAlertSettingsDialog::showDisabled(const QStringList& disabled)
{
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it)
        it.value()->setChecked(!disabled.contains(it.key()));
}

void DashboardAlertSettingsDialog::toggle(const QString& type, bool on)
{
    // There is no writer until the stored list has been read and the switches are built.
    if (!m_writer)
        return;
    // Stays true even when the save fails or the switch is put back, so closing with the button
    // then still reports a change.
    m_changed = true;
    QStringList next = m_writer->shown();
    // Removing the type first serves both directions and prevents duplicates. With a and c off,
    // switching b off gives a, b, c; switching a on again leaves b, c.
    next.removeAll(type);
    if (!on)
        next << type;
    next.sort();
    m_writer->choose(next);
}

} // namespace oravela

#include "moc_dashboard_alert_settings_dialog.cpp"
