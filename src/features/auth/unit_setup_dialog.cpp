/*
 * Builds a dialog of two tabs whose pages save on their own, and turns what they report into one
 * yes-or-no answer. The pages share the chosen source unit: a change in one is handed to the
 * other. A save in either page marks the dialog as changed, and while one runs the close button is
 * disabled and leaving is held back. The coroutine at the end runs the dialog and converts its
 * stored answer.
 */
#include "features/auth/unit_setup_dialog.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/auth/widgets/unit_duplicate_tab.h"
#include "features/auth/widgets/unit_team_tab.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

namespace oravela {

namespace {

QString unitSetupTitle(const UnitSetupSettings& settings)
{
    return QStringLiteral("Configurações de ") + unitSetupNameOf(settings.unit);
}

// With exactly one other unit there is nothing to choose.
QString unitSetupFirstSource(const UnitSetupSettings& settings)
{
    const JsonList others = settings.otherUnits();
    return others.size() == 1 ? unitSetupIdOf(others.first()) : QString();
}

// Measures the window the dialog will open over, because the tab captions are chosen before the
// dialog itself has been laid out. Without such a window the long caption is used.
bool unitSetupCompact(QWidget* context)
{
    const QWidget* window = dialogParentFor(context);
    return window && window->width() < AppBreakpoints::compactBelow;
}

} // namespace

UnitSetupDialog::UnitSetupDialog(QWidget* context, const UnitSetupSettings& settings)
    : AppFormDialog(context, unitSetupTitle(settings), Sizing { .requestedWidth = 720, .heightFraction = 0.72 })
{
    setObjectName(QStringLiteral("unitSetupDialog"));
    // Both tabs start from the same source: with units A and B and A open it is B, with three
    // units it is empty until the user chooses.
    const QString source = unitSetupFirstSource(settings);
    m_tabs = new AppTabBar(
        { { unitSetupCompact(context) ? QStringLiteral("Duplicar") : QStringLiteral("Duplicar de outra clínica"),
              AppIconKind::copy },
            { QStringLiteral("Equipe"), std::nullopt, nullptr } });
    m_tabs->setObjectName(QStringLiteral("unitSetupTabs"));
    m_tabs->tabBar()->setTabIcon(1, themedIcon(QStringLiteral("people"), appColors().inkSoft));
    fields()->addFullWidthField(m_tabs);
    m_pages = new QStackedWidget;
    fields()->addFullWidthField(m_pages);
    m_duplicateTab = new UnitDuplicateTab(settings, source, m_pages);
    m_teamTab = new UnitTeamTab(settings, source, m_pages);
    // Added in the order of the tabs, because the tab index is used directly as the page index: 0
    // is duplication, 1 is the team.
    m_pages->addWidget(m_duplicateTab);
    m_pages->addWidget(m_teamTab);
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // These two connections form a loop, so a setter that announced an unchanged value would send
    // it round again.
    connect(m_duplicateTab, &UnitDuplicateTab::sourceUnitChanged, m_teamTab, &UnitTeamTab::setSourceUnit);
    connect(m_teamTab, &UnitTeamTab::sourceUnitChanged, m_duplicateTab, &UnitDuplicateTab::setSourceUnit);
    connect(m_duplicateTab, &UnitDuplicateTab::saved, this, &UnitSetupDialog::markChanged);
    connect(m_teamTab, &UnitTeamTab::saved, this, &UnitSetupDialog::markChanged);
    connect(m_duplicateTab, &UnitDuplicateTab::savingChanged, this, &UnitSetupDialog::updateCloseButton);
    connect(m_teamTab, &UnitTeamTab::savingChanged, this, &UnitSetupDialog::updateCloseButton);
    // A duplication closes the dialog with true at once, whatever m_changed holds.
    connect(m_duplicateTab, &UnitDuplicateTab::duplicated, this, [this] { closeWith(true); });

    m_closeButton = makeTextButton(QStringLiteral("Fechar"));
    m_closeButton->setObjectName(QStringLiteral("unitSetupClose"));
    // With nothing saved the button answers false, while a dismissal in that case is left to the
    // base class.
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeWith(m_changed); });
    setActions({ m_closeButton });
    // Leaving mid-save would answer before the service did: the caller could miss a change.
    setLeaveGuard([this] { return !isSaving(); }, [] {});
    updateCloseButton();
}

// Asks both tabs, since a save started in one can still be running while the other is shown.
bool UnitSetupDialog::isSaving() const { return m_duplicateTab->isSaving() || m_teamTab->isSaving(); }

void UnitSetupDialog::updateCloseButton() { m_closeButton->setEnabled(!isSaving()); }

// Dismissing after a save still tells the caller to refresh.
void UnitSetupDialog::reject()
{
    // While a save runs, the base class handles the dismissal even if an earlier save succeeded.
    if (m_changed && !isSaving()) {
        closeWith(true);
        return;
    }
    AppFormDialog::reject();
}

// Both parameters are taken by value, so the coroutine does not depend on the caller's variables
// after it is suspended.
QCoro::Task<std::optional<bool>> showUnitSetupDialog(QPointer<QWidget> context, UnitSetupSettings settings)
{
    if (!context)
        co_return std::nullopt;
    auto* dialog = new UnitSetupDialog(context, settings);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, UnitSetupDialog::dialogKey);
    // A missing answer stays distinct from an answered false.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela

#include "moc_unit_setup_dialog.cpp"
